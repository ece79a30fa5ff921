/*
 * Plays a video or sound file through Phonon inside a board item. The folder named in the URL
 * picks the kind of player, and the constructor wires media object, outputs, widget and delegate
 * together. Entering a scene resolves the file against that scene's document and loads it again;
 * leaving the scene stops it. Sound follows two states, what is heard now and what the user chose,
 * so hiding an item from the display does not lose the choice.
 */
#include "scene/OvGraphicsMediaItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsMediaItemDelegate.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvAudioPresentationWidget.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsScene.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>

#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/Path>
#include <phonon/VideoWidget>

bool OvGraphicsMediaItem::sMutedByDefault = false;

OvGraphicsMediaItem::OvGraphicsMediaItem(const QUrl &mediaFileUrl, QGraphicsItem *parent)
    : OvAbstractGraphicsProxyWidget(parent)
    , mMuted(sMutedByDefault)
    , mMutedByUser(sMutedByDefault)
    , mMediaFileUrl(mediaFileUrl)
{
    update();

    mMediaObject = new Phonon::MediaObject(this);

    // The text is in lower case, so only folder names in lower case can match, and a URL naming
    // both folders counts as a video.
    const QString urlText = mediaFileUrl.toString().toLower();
    if (urlText.contains(OvDocumentFolderNames::videosFolder)) {
        mMediaType = Video;
        mAudioOutput = new Phonon::AudioOutput(Phonon::VideoCategory, this);
        // In milliseconds: a video reports its position about 20 times a second, a sound once.
        mMediaObject->setTickInterval(50);
        mVideoWidget = new Phonon::VideoWidget;
        Phonon::createPath(mMediaObject, mVideoWidget);
        if (mVideoWidget->sizeHint() == QSize(1, 1))
            mVideoWidget->resize(320, 240);
        mVideoWidget->setMinimumSize(140, 26);
        mShowsVideoPicture = true;
    } else if (urlText.contains(OvDocumentFolderNames::audiosFolder)) {
        mMediaType = Audio;
        mAudioOutput = new Phonon::AudioOutput(Phonon::MusicCategory, this);
        mMediaObject->setTickInterval(1000);
        mAudioWidget = new OvAudioPresentationWidget;
        const int border = mAudioWidget->borderSize();
        mAudioWidget->resize(320, 2 * border + 26);
        mAudioWidget->setMinimumSize(150, border + 26);
        mShowsVideoPicture = false;
    }
    // A URL naming neither folder gives an item that plays nothing.
    if (mAudioOutput)
        Phonon::createPath(mMediaObject, mAudioOutput);

    mSource = Phonon::MediaSource(mediaFileUrl);
    mMediaObject->setCurrentSource(mSource);

    auto *delegate = new OvGraphicsMediaItemDelegate(this, mMediaObject);
    setDelegate(delegate);

    // The widgets were made without a parent because a proxy only embeds a top-level widget; it
    // then owns the widget.
    if (mVideoWidget)
        setWidget(mVideoWidget);
    else if (mAudioWidget)
        setWidget(mAudioWidget);

    delegate->createControls();
    delegate->frame()->setOperationMode(mMediaType == Audio ? OvGraphicsDelegateFrame::ResizeWidthOnly
                                                            : OvGraphicsDelegateFrame::ResizeItem);

    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);

    connect(delegate, &OvGraphicsItemDelegate::showOnDisplayChanged, this, &OvGraphicsMediaItem::showOnDisplayChanged);
    connect(mMediaObject, &Phonon::MediaObject::hasVideoChanged, this, &OvGraphicsMediaItem::hasMediaChanged);
}

OvGraphicsMediaItem::~OvGraphicsMediaItem()
{
    if (mMediaObject)
        mMediaObject->stop();
}

OvGraphicsScene *OvGraphicsMediaItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsProxyWidget::scene());
}

void OvGraphicsMediaItem::setMute(bool muted)
{
    mMuted = muted;
    if (mAudioOutput)
        mAudioOutput->setMuted(muted);
    // The new state is also the user's choice and the start value of media items made from now on;
    // items already there keep theirs.
    mMutedByUser = muted;
    sMutedByDefault = muted;
}

void OvGraphicsMediaItem::toggleMute()
{
    setMute(!mMuted);
}

// Mutes a hidden item without touching mMutedByUser. Shown again, an item the user had left
// audible sounds again, and one the user muted stays silent.
void OvGraphicsMediaItem::showOnDisplayChanged(bool shown)
{
    if (!shown) {
        mMuted = true;
        if (mAudioOutput)
            mAudioOutput->setMuted(true);
    } else if (!mMutedByUser) {
        mMuted = false;
        if (mAudioOutput)
            mAudioOutput->setMuted(false);
    }
}

void OvGraphicsMediaItem::hasMediaChanged(bool hasMedia)
{
    if (!hasMedia || !mMediaObject->isSeekable())
        return;
    // The start position waits for the back-end to report video in seekable media; the ticker is
    // then moved along so that it shows the same position.
    mMediaObject->seek(mInitialPosition);
    if (auto *mediaDelegate = qobject_cast<OvGraphicsMediaItemDelegate *>(delegate()))
        mediaDelegate->updateTicker(mInitialPosition);
}

void OvGraphicsMediaItem::activeSceneChanged()
{
    if (OvBoardServices::instance()->activeScene() != scene())
        pausePlaying();
}

void OvGraphicsMediaItem::pausePlaying()
{
    // The back-end pauses a stopped media by starting it paused: that would
    // load every item put on a page or turned away from, and stopping one
    // while it loads can hang the back-end for good (its loading thread
    // waits for the lock the stop holds).
    const Phonon::State state = mMediaObject->state();
    if (state == Phonon::PlayingState || state == Phonon::BufferingState)
        mMediaObject->pause();
}

OvItem *OvGraphicsMediaItem::deepCopy() const
{
    // The copy plays the same media URL and gets the same parent, so the copy of a group member
    // starts out as a child of that group.
    auto *copy = new OvGraphicsMediaItem(mediaFileUrl(), parentItem());
    // Unlike pictures, a media copy is a new piece of content.
    copy->setUuid(QUuid::createUuid());
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsMediaItem::copyItemParameters(OvItem *copy) const
{
    auto *item = dynamic_cast<OvGraphicsMediaItem *>(copy);
    if (!item)
        return;
    copyCommonParameters(this, item, true);
    item->resize(size());
    // With the copy as receiver, Qt drops the connection when the copy is destroyed.
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, item,
            &OvGraphicsMediaItem::activeSceneChanged);
}

QString OvGraphicsMediaItem::resolvedMediaFile() const
{
    const QString path = mMediaFileUrl.toLocalFile();
    if (path.startsWith(OvDocumentFolderNames::audiosFolder + QLatin1Char('/'))
        || path.startsWith(OvDocumentFolderNames::videosFolder + QLatin1Char('/'))) {
        auto *self = const_cast<OvGraphicsMediaItem *>(this);
        const OvGraphicsScene *boardScene = self->scene();
        const OvDocumentProxy *document = boardScene ? boardScene->document() : nullptr;
        return (document ? document->persistencePath() : QString()) + QLatin1Char('/') + path;
    }
    return path;
}

void OvGraphicsMediaItem::clearSource()
{
    // The document is found through the item's scene, so this must run while the item is still on
    // its page; off it nothing is deleted.
    const QString path = deletableDocumentPath(this, mMediaFileUrl);
    if (!path.isEmpty() && !OvFileSystemUtils::deleteFile(path))
        qCDebug(lcScene) << "cannot delete file: " << path;
}

QVariant OvGraphicsMediaItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == QGraphicsItem::ItemVisibleChange || change == QGraphicsItem::ItemEnabledChange
        || change == QGraphicsItem::ItemSceneChange) {
        if (mMediaObject && (!isEnabled() || !isVisible() || !scene()))
            pausePlaying();
    } else if (change == QGraphicsItem::ItemSceneHasChanged) {
        if (!scene()) {
            mMediaObject->stop();
        } else {
            // The constructor may have loaded a relative path; the document folder to put before
            // it is known only on a scene. An empty path, from a URL that is no local file, leaves
            // the source as it was.
            const QString file = resolvedMediaFile();
            if (!file.isEmpty()) {
                mSource = Phonon::MediaSource(QUrl::fromLocalFile(file));
                mMediaObject->setCurrentSource(mSource);
            }
        }
    }
    return OvAbstractGraphicsProxyWidget::itemChange(change, value);
}

void OvGraphicsMediaItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (delegate())
        delegate()->mousePressEvent(event);
    if (OvGraphicsGroupContainerItem *group = OvGraphicsGroupContainerItem::containerOf(this)) {
        group->makeCurrentItem(this);
        // A group member does not move by itself: with this off, mouseMoveEvent only accepts the
        // event.
        mShouldMove = false;
        if (!delegateTakesMousePress(event))
            event->accept();
        return;
    }
    mShouldMove = event->buttons() & Qt::LeftButton;
    mMousePressPos = event->scenePos();
    mMouseMovePos = mMousePressPos;
    event->accept();
    setSelected(true);
}

void OvGraphicsMediaItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (mShouldMove && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = (event->scenePos() - mMousePressPos).toPoint();
        if (moved.manhattanLength() > QApplication::startDragDistance()) {
            // setTransform combines the step in front of the item's own transform, so it is
            // measured in item coordinates: at a scale of 2, a step of 8 on the scene is 4 here.
            const QPointF delta = mapFromScene(event->scenePos()) - mapFromScene(mMouseMovePos);
            setTransform(QTransform::fromTranslate(delta.x(), delta.y()), true);
        }
        // Updated even below the drag distance, so the item does not jump. With a distance of 10,
        // a press at x 100 and moves to 104 and 112 shift it by 8, not 12.
        mMouseMovePos = event->scenePos();
    }
    event->accept();
}
