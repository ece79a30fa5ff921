/*
 * Holds the trash folder's items in a map by name, mirrored in a text file. The constructor fills
 * the map from the file through unescapeField, dropping lines that name nothing still in the
 * trash; registerUnknownItems adds the items the map lacks, asking the controller for their
 * category. After loading, changes touch the map alone: the file follows when save is called,
 * which rewrites it whole through escapeField. A caller that adds or removes entries must
 * therefore save, or the change is gone at the next start.
 */
#include "library/TrashRegister.h"

#include "library/OvFeaturesController.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"

#include <QDebug>
#include <QDir>

namespace {

const QLatin1Char fieldSeparator(';');
// Far beyond any register a user's trash makes; a larger file is not read.
constexpr qint64 maximumRegisterBytes = 16 * 1024 * 1024;

// A name that stands for one entry of the trash folder itself.
bool isPlainName(const QString &name)
{
    // The name is joined to the trash folder's path, so "..", "." or a "/" would lead to something
    // other than an item directly inside it.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/'));
}

} // namespace

// The controller is kept by reference and must outlive the register; loading does not call it,
// registerUnknownItems does.
TrashRegister::TrashRegister(OvFeaturesController &controller)
    : mFilePath(OvSettings::userDataDirectory() + QStringLiteral("/trashRegister"))
    , mController(controller)
{
    load();
}

// The percent sign must be escaped as well, or a name that really contains "%3B" would come back
// with a semicolon. The name "a;b%" becomes "a%3Bb%25".
QString TrashRegister::escapeField(const QString &field)
{
    QString escaped;
    escaped.reserve(field.size());
    for (const QChar c : field) {
        if (c == QLatin1Char('%'))
            escaped += QLatin1String("%25");
        else if (c == fieldSeparator)
            escaped += QLatin1String("%3B");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("%0A");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("%0D");
        else
            escaped += c;
    }
    return escaped;
}

QString TrashRegister::unescapeField(const QString &field)
{
    static const struct
    {
        QLatin1String code;
        QChar character;
    } codes[] = {{QLatin1String("%25"), QLatin1Char('%')},
                 {QLatin1String("%3B"), QLatin1Char(';')},
                 {QLatin1String("%0A"), QLatin1Char('\n')},
                 {QLatin1String("%0D"), QLatin1Char('\r')}};
    QString text;
    text.reserve(field.size());
    // One pass from left to right, so decoded text is not decoded again: "%253B" gives "%" from
    // its first three characters, then "3B" as it stands, which is the original "%3B".
    for (int i = 0; i < field.size(); ++i) {
        bool decoded = false;
        if (field.at(i) == QLatin1Char('%')) {
            for (const auto &code : codes) {
                // Near the end of the field midRef returns fewer than three characters, which
                // match no code, so a trailing "%" is kept literally.
                if (field.midRef(i, 3).compare(code.code, Qt::CaseInsensitive) == 0) {
                    text += code.character;
                    // Together with the loop's own increment this steps over the three characters
                    // of the code.
                    i += 2;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            text += field.at(i);
    }
    return text;
}

void TrashRegister::load()
{
    if (!QFileInfo::exists(mFilePath))
        return;
    QByteArray bytes;
    QString error;
    if (!OvFileSystemUtils::readRegularFile(mFilePath, maximumRegisterBytes, bytes, &error)) {
        qWarning().noquote() << "The library's trash register could not be read:" << mFilePath << error;
        return;
    }
    const QDir trash(OvSettings::userTrashDirPath());
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    int lineNumber = 0;
    for (QString line : lines) {
        // Counted before blank lines are skipped, so the number in a warning is the line's place
        // in the file.
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(fieldSeparator);
        // Fields beyond the third are ignored; a missing one makes the line unusable.
        if (fields.size() < 3) {
            qWarning().noquote() << QStringLiteral("The library's trash register has a broken line %1, skipped: %2")
                                        .arg(lineNumber)
                                        .arg(line);
            continue;
        }
        const QString name = unescapeField(fields.at(0));
        if (!isPlainName(name)) {
            qWarning().noquote() << QStringLiteral("The library's trash register names no item of the trash on "
                                                   "line %1, skipped: %2")
                                        .arg(lineNumber)
                                        .arg(line);
            continue;
        }
        // Only what is still in the trash can come back from it.
        if (!QFileInfo::exists(trash.filePath(name)))
            continue;
        // Of two lines with the same name the later one wins, since the map holds one entry per
        // name.
        addEntry(name, unescapeField(fields.at(1)), unescapeField(fields.at(2)));
    }
}

void TrashRegister::registerUnknownItems(const QString &trashFolder)
{
    const QDir folder(trashFolder);
    if (!QFileInfo(trashFolder).isDir())
        return;
    const QStringList names
        = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QString &name : names) {
        if (mEntries.contains(name))
            continue;
        // Its category's user folder: the folders installed with the program
        // are not the user's to write back to.
        const sFeatureCategory category = mController.destinationForUrl(QUrl(name));
        QString formerLocalPath;
        QString formerVirtualPath;
        // A name that fits no category still gets an entry, with both places empty, so the next
        // call finds it known and passes over it.
        if (!category.empty) {
            formerLocalPath = category.localFolder(sFeatureCategory::UserFolder);
            if (formerLocalPath.isEmpty())
                formerLocalPath = category.element.fullPath().toLocalFile();
            formerVirtualPath = category.element.fullVirtualPath();
        }
        addEntry(name, formerLocalPath, formerVirtualPath);
    }
}

void TrashRegister::addEntry(const QString &name, const QString &formerLocalPath, const QString &formerVirtualPath)
{
    mEntries.insert(name, RegisteryEntry{name, formerLocalPath, formerVirtualPath});
}

RegisteryEntry TrashRegister::entry(const QString &name) const
{
    return mEntries.value(name);
}

int TrashRegister::removeEntry(const QString &name)
{
    return mEntries.remove(name);
}

bool TrashRegister::save() const
{
    QByteArray bytes;
    // The map iterates in key order, which is what sorts the file by name.
    for (const RegisteryEntry &entry : mEntries) {
        bytes += escapeField(entry.name).toUtf8() + ';' + escapeField(entry.formerLocalPath).toUtf8() + ';'
            + escapeField(entry.formerVirtualPath).toUtf8() + '\n';
    }
    QString error;
    if (!OvSaveFile::writeFile(mFilePath, bytes, OvSaveFile::Access::Shared, &error)) {
        qWarning().noquote() << "The library's trash register could not be written:" << mFilePath << error;
        return false;
    }
    return true;
}
