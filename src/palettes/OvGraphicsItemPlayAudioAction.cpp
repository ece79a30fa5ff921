#include "palettes/OvGraphicsItemPlayAudioAction.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <phonon/AudioOutput>
#include <phonon/MediaObject>

namespace {

QString boardDocumentFolder()
{
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    return document ? document->persistencePath() : QString();
}

const QString audiosPart = QLatin1Char('/') + OvDocumentFolderNames::audiosFolder + QLatin1Char('/');

} // namespace

bool OvGraphicsItemPlayAudioAction::isDocumentSound(const QString &documentFolder, const QString &file)
{
    if (documentFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(documentFolder + QLatin1Char('/') + OvDocumentFolderNames::audiosFolder);
    if (!QDir::cleanPath(file).startsWith(folder + QLatin1Char('/')))
        return false;
    // The folders as they are on disk: a link on the way may lead elsewhere.
    // Where a folder is missing, so is the file.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return true;
    if (canonicalFolder
        != QFileInfo(documentFolder).canonicalFilePath() + QLatin1Char('/') + OvDocumentFolderNames::audiosFolder)
        return false;
    const QString canonicalParent = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    return canonicalParent.isEmpty() || canonicalParent == canonicalFolder
        || canonicalParent.startsWith(canonicalFolder + QLatin1Char('/'));
}

OvGraphicsItemPlayAudioAction::OvGraphicsItemPlayAudioAction(const QString &audioFile, bool copyFile,
                                                             QObject *parent)
    : OvGraphicsItemAction(PlayAudio, parent)
    , mAudioPath(audioFile)
    , mFullPath(audioFile)
{
    const QString documentFolder = copyFile ? boardDocumentFolder() : QString();
    // Without a document there is no folder to copy into: the action keeps
    // the file it was given.
    if (documentFolder.isEmpty())
        return;
    const QString folder = documentFolder + QLatin1Char('/') + OvDocumentFolderNames::audiosFolder;
    const QString target = folder + QLatin1Char('/') + QUuid::createUuid().toString() + QLatin1Char('.')
                           + QFileInfo(audioFile).completeSuffix();
    QDir().mkpath(folder);
    if (QDir::isAbsolutePath(audioFile)) {
        QFile::copy(audioFile, target);
    } else {
        // A path relative to the document (a copied group's saved sound) is
        // taken from the document's own sounds only.
        const QString inDocument = QDir::cleanPath(documentFolder + QLatin1Char('/') + audioFile);
        if (isDocumentSound(documentFolder, inDocument))
            QFile::copy(inDocument, target);
        else
            qWarning() << "sound file outside the document" << audioFile;
    }
    mAudioPath = target;
    mFullPath = target;
}

OvGraphicsItemPlayAudioAction::~OvGraphicsItemPlayAudioAction()
{
    stop();
}

void OvGraphicsItemPlayAudioAction::play()
{
    if (!mMediaObject) {
        mAudioOutput = new Phonon::AudioOutput(Phonon::MusicCategory, this);
        mMediaObject = new Phonon::MediaObject(this);
        Phonon::createPath(mMediaObject, mAudioOutput);
        mMediaObject->setCurrentSource(Phonon::MediaSource(mFullPath));
    }
    stop();
    mMediaObject->seek(0);
    mMediaObject->play();
}

void OvGraphicsItemPlayAudioAction::stop()
{
    if (mMediaObject && mMediaObject->state() == Phonon::PlayingState)
        mMediaObject->stop();
}

void OvGraphicsItemPlayAudioAction::onSourceHide()
{
    stop();
}

QStringList OvGraphicsItemPlayAudioAction::save()
{
    // The sound is a file of its document's audios folder, whichever
    // document the screen shows: the page keeps it as "audios/<name>".
    const int at = mAudioPath.lastIndexOf(audiosPart);
    if (at >= 0)
        mAudioPath.remove(0, at + 1);
    return {QString::number(linkType()), mAudioPath};
}

void OvGraphicsItemPlayAudioAction::actionRemoved()
{
    // The saved path may have become relative to the document; the full
    // path still names the file itself, wherever the program runs from.
    if (isDocumentSound(boardDocumentFolder(), QDir::cleanPath(mFullPath)))
        QFile::remove(mFullPath);
    else
        qWarning() << "not deleting a sound outside the document" << mFullPath;
}
