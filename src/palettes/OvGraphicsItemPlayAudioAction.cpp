#include "palettes/OvGraphicsItemPlayAudioAction.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

OvDocumentProxy *boardDocument()
{
    return OvBoardServices::instance()->selectedDocument();
}

} // namespace

OvGraphicsItemPlayAudioAction::OvGraphicsItemPlayAudioAction(const QString &audioFile, bool copyFile,
                                                             QObject *parent)
    : OvGraphicsItemAction(PlayAudio, parent)
    , mAudioPath(audioFile)
    , mFullPath(audioFile)
{
    OvDocumentProxy *document = copyFile ? boardDocument() : nullptr;
    // Without a document there is no folder to copy into: the action keeps
    // the file it was given.
    if (!document)
        return;
    const QString documentPath = document->persistencePath();
    const QString folder = documentPath + QLatin1Char('/') + OvDocumentFolderNames::audiosFolder;
    const QString target = folder + QLatin1Char('/') + QUuid::createUuid().toString() + QLatin1Char('.')
                           + QFileInfo(audioFile).completeSuffix();
    QDir().mkpath(folder);
    // A path relative to the document (a copied group's sound) is the second try.
    if (!QFile::copy(audioFile, target))
        QFile::copy(documentPath + QLatin1Char('/') + audioFile, target);
    mAudioPath = target;
    mFullPath = target;
}

QStringList OvGraphicsItemPlayAudioAction::save()
{
    // Not done yet: the documents screen's selected document, whose folder
    // is removed from the path when it holds the sound.
    const int at = mAudioPath.indexOf(QLatin1Char('/') + OvDocumentFolderNames::audiosFolder + QLatin1Char('/'));
    if (at >= 0)
        mAudioPath.remove(0, at + 1);
    return {QString::number(linkType()), mAudioPath};
}

void OvGraphicsItemPlayAudioAction::actionRemoved()
{
    // The saved path may have become relative to the document; the full
    // path still names the file itself, wherever the program runs from.
    QFile::remove(mFullPath);
}
