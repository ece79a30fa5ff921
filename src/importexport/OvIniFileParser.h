#pragma once

#include <QHash>
#include <QString>

// A small INI-style text file read into memory for lookups: "[name]" lines
// start a section, "key=value" lines fill it. Names are compared exactly
// and nothing is trimmed. It has nothing to do with the settings files,
// which the toolkit reads.
class OvIniFileParser
{
public:
    // Far more than any such file holds; a larger file is not read.
    static constexpr qint64 maximumFileBytes = 1024 * 1024;

    // A file that cannot be opened leaves the parser empty, and so does
    // anything but a regular file of at most maximumFileBytes (a FIFO or a
    // device would keep the reader waiting or reading for ever).
    explicit OvIniFileParser(const QString &filePath);
    virtual ~OvIniFileParser();
    OvIniFileParser(const OvIniFileParser &) = delete;
    OvIniFileParser &operator=(const OvIniFileParser &) = delete;

    // "" when the section was not read or holds no such key.
    QString getStringValue(const QString &section, const QString &key) const;

private:
    // The section current after the line.
    QString parseLine(const QString &line, const QString &currentSection);

    using Section = QHash<QString, QString>;
    QHash<QString, Section *> mSections;
};
