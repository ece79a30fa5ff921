/*
 * Rewrites media paths in page files and Flash references in widget start files by regular
 * expression. Each file is read whole as text, changed in memory and written back only if the
 * result differs. The folder checks pick the files by name and stop at the first one that fails;
 * files repaired before it stay repaired. Running the checks again does no harm, because a
 * repaired video or audio reference is replaced by itself and a repaired movie reference no longer
 * matches.
 */
#include "storage/OlvanePelorinTransition.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "documents/OvDocumentFolderNames.h"
#include "storage/OvDocumentFolderUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The whole file as text; false when it cannot be read, or when it is no
// UTF-8 text that would survive being written back.
bool readText(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A failed read can still return some bytes, so the error state is checked before the text is
    // used.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = QString::fromUtf8(bytes);
    // Invalid bytes decode to replacement characters and encode differently, so a file in another
    // encoding is refused here and not damaged by the rewrite.
    return text.toUtf8() == bytes;
}

// The patterns never leave the tag or the attribute value they start in, so
// that a reference without the folder cannot swallow the elements up to the
// next one that has it.
const QRegularExpression &moviePattern()
{
    static const QRegularExpression pattern(QStringLiteral("<param name=\"movie\" value=\"([^\"]*)\">"));
    return pattern;
}

} // namespace

OlvanePelorinTransition::OlvanePelorinTransition(QObject *parent)
    : QObject(parent)
{
}

bool OlvanePelorinTransition::checkDocumentDirectory(const QString &documentFolder)
{
    // Both checks run before their results are combined, so a bad page does not keep the widgets
    // from being repaired.
    const bool pages = checkPageFiles(documentFolder);
    const bool widgets = checkWidgets(documentFolder + QLatin1Char('/') + OvDocumentFolderNames::widgetsFolder);
    return pages && widgets;
}

bool OlvanePelorinTransition::checkPageFiles(const QString &folder)
{
    for (const QFileInfo &entry : OvFileSystemUtils::allElementsInDirectory(folder)) {
        if (entry.fileName().endsWith(QLatin1String("svg"))
            && !repairPageFile(entry.absolutePath() + QLatin1Char('/') + entry.fileName()))
            return false;
    }
    return true;
}

bool OlvanePelorinTransition::checkWidgets(const QString &widgetsFolder)
{
    // A widgets folder that is a link holds files of another place.
    if (QFileInfo(widgetsFolder).isSymLink())
        return true;
    for (const QFileInfo &entry : OvFileSystemUtils::allElementsInDirectory(widgetsFolder)) {
        if (!entry.fileName().endsWith(QLatin1String("wgt")))
            continue;
        // A widget may have either start file, both or none; a missing one is not a failure.
        for (const QString &startFile : {QStringLiteral("/index.html"), QStringLiteral("/index.htm")}) {
            const QString path = entry.absoluteFilePath() + startFile;
            if (QFile::exists(path) && !repairStartFile(path))
                return false;
        }
    }
    return true;
}

bool OlvanePelorinTransition::repairPageFile(const QString &path)
{
    QString text;
    if (QFileInfo(path).isSymLink() || !readText(path, text))
        return false;
    // The lazy prefix stops at the first "videos/" in the value: "/old/doc/videos/clip.mp4"
    // becomes "videos/clip.mp4". The second group includes the closing quote, so the replacement
    // adds none.
    static const QRegularExpression video(
        QStringLiteral("<video([^>]*?)xlink:href=\"[^\"]*?videos/([^\"]*\")([^>]*)/>"));
    static const QRegularExpression audio(
        QStringLiteral("<audio([^>]*?)xlink:href=\"[^\"]*?audios/([^\"]*\")([^>]*)/>"));
    QString repaired = text;
    repaired.replace(video, QStringLiteral("<video\\1xlink:href=\"videos/\\2\\3/>"));
    repaired.replace(audio, QStringLiteral("<audio\\1xlink:href=\"audios/\\2\\3/>"));
    return repaired == text || OvSaveFile::writeFile(path, repaired.toUtf8());
}

bool OlvanePelorinTransition::repairStartFile(const QString &path)
{
    QString text;
    if (QFileInfo(path).isSymLink() || !readText(path, text))
        return false;
    // Without a movie parameter this is empty. It is taken from the unchanged text because the
    // copy below needs the old location.
    const QString oldMovie = moviePattern().match(text).captured(1);
    // A movie fetched from the web has no file to carry over, so the start file is left as it is.
    if (oldMovie.contains(QLatin1String("http://")))
        return true;

    static const QRegularExpression object(QStringLiteral(
        "<object([^>]*?)data=\"[^\"]*?interactive content/Web/([^\"]*)\"([^>]*)>"));
    static const QRegularExpression movie(QStringLiteral(
        "<param name=\"movie\" value=\"[^\"]*?interactive content/Web/([^\"]*)\">"));
    QString repaired = text;
    repaired.replace(object, QStringLiteral("<object\\1data=\"\\2\">"));
    repaired.replace(movie, QStringLiteral("<param name=\"movie\" value=\"\\1\">"));
    // The same pattern on the repaired text gives the new name: "../interactive
    // content/Web/clock.swf" has become "clock.swf".
    const QString newMovie = moviePattern().match(repaired).captured(1);

    int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        slash = path.lastIndexOf(QLatin1Char('\\'));
    const QString widgetFolder = path.left(slash);
    const QString source = documentFilePath(widgetFolder, oldMovie);
    const QString target = documentFilePath(widgetFolder, newMovie);
    // An empty path on either side rules the copy out, and a file already at the target is kept.
    // When the reference did not change, both paths are the same and nothing is copied.
    if (!source.isEmpty() && !target.isEmpty() && QFileInfo(source).isFile() && !QFileInfo::exists(target))
        QFile::copy(source, target);

    // Written after the copy, so that the movie is already in place when the new reference
    // appears.
    return repaired == text || OvSaveFile::writeFile(path, repaired.toUtf8());
}
