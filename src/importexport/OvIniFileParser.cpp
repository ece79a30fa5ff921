/*
 * Reads a small INI-style file whole in the constructor and answers lookups from memory. Each line
 * goes through parseLine, which returns the section the next line belongs to. The sections are
 * owned through the pointers in mSections, so replacing one or destroying the parser has to delete
 * them.
 */
#include "importexport/OvIniFileParser.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"

#include <QDebug>
#include <QTextStream>

OvIniFileParser::OvIniFileParser(const QString &filePath)
{
    QByteArray bytes;
    QString error;
    if (!OvFileSystemUtils::readRegularFile(filePath, maximumFileBytes, bytes, &error)) {
        qCDebug(lcImportExport) << "INI file not read:" << filePath << error;
        return;
    }
    QTextStream stream(bytes);
    QString section;
    QString line;
    while (stream.readLineInto(&line))
        section = parseLine(line, section);
}

OvIniFileParser::~OvIniFileParser()
{
    qDeleteAll(mSections);
}

QString OvIniFileParser::getStringValue(const QString &section, const QString &key) const
{
    const Section *pairs = mSections.value(section);
    return pairs ? pairs->value(key) : QString();
}

QString OvIniFileParser::parseLine(const QString &line, const QString &currentSection)
{
    if (line.startsWith(QLatin1Char('['))) {
        const int end = line.indexOf(QLatin1Char(']'));
        // For "[abc]" end is 4, and three characters from position 1 give "abc"; without a closing
        // bracket the rest of the line is the name.
        const QString name = end < 0 ? line.mid(1) : line.mid(1, end - 1);
        // A header read again starts its section afresh.
        delete mSections.take(name);
        mSections.insert(name, new Section);
        return name;
    }
    const int equals = line.indexOf(QLatin1Char('='));
    Section *pairs = mSections.value(currentSection);
    // The first equals sign splits the line, so "a=b=c" stores "b=c" under "a". Lines with an
    // empty key are dropped, as are those before the first header, and a repeated key keeps its
    // last value.
    if (equals > 0 && pairs)
        pairs->insert(line.left(equals), line.mid(equals + 1));
    return currentSection;
}
