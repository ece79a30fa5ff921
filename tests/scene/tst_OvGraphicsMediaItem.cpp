/*
 * Tests the page item that plays sounds and videos: its type and size, muting, copying, dragging,
 * and what becomes of its file. Tests that need a real file write a wav into a temporary folder;
 * the others use paths that need not exist. The file tests give the scene an OvDocumentProxy,
 * because the folder of the page's document decides how a relative path is resolved and which
 * files may be deleted. Mouse events are sent to the scene, which finds the item under the
 * position. Muting carries over between items, so init() clears it before each test.
 */
#include "OvContentTestSupport.h"

#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "scene/OvAudioPresentationWidget.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>

#include <phonon/MediaObject>

class tst_OvGraphicsMediaItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void mediaTypeFromUrl_data();
    void mediaTypeFromUrl();
    void soundItemSize();
    void muteCarriesToLaterItems();
    void hiddenFromDisplayMutes();
    void soundNotPlayedIsNotStarted();
    void copyHasNewUuid();
    void dragMovesBeyondStartDistance();
    void pressInsideAGroupMakesItCurrent();
    void clearSourceDeletesDocumentFile_data();
    void clearSourceDeletesDocumentFile();
    void clearSourceKeepsOutsideFiles_data();
    void clearSourceKeepsOutsideFiles();
    void relativeFileFollowsDocument();

private:
    OvTestEnvironment *mEnvironment = nullptr;
    // Removed with its contents when the test object goes. The tests write into separate document
    // folders below it.
    QTemporaryDir mDir;
};

void tst_OvGraphicsMediaItem::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
    // Fixes the distance that the drag test counts with, whatever the desktop has set.
    QApplication::setStartDragDistance(8);
}

void tst_OvGraphicsMediaItem::init()
{
    mEnvironment->reset();
    // The mute set on one item is what later items start with, so a throwaway item sets it back to
    // off; otherwise a test ending muted would change the next one.
    OvGraphicsMediaItem probe(QUrl::fromLocalFile(QStringLiteral("/nowhere/audios/x.wav")));
    probe.setMute(false);
}

void tst_OvGraphicsMediaItem::mediaTypeFromUrl_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("picture");
    QTest::newRow("video") << "/doc/videos/a.ogv" << int(OvGraphicsMediaItem::Video) << true;
    QTest::newRow("mixed-case video") << "/doc/ViDeOs/a.ogv" << int(OvGraphicsMediaItem::Video) << true;
    QTest::newRow("both names") << "/doc/audios/videos/a.ogv" << int(OvGraphicsMediaItem::Video) << true;
    QTest::newRow("sound") << "/doc/AUDIOS/a.wav" << int(OvGraphicsMediaItem::Audio) << false;
}

// The type comes from a folder name in the path, without regard to case, and video wins where both
// names occur. It settles the rest: a sound has no picture and is resized in width only.
void tst_OvGraphicsMediaItem::mediaTypeFromUrl()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(bool, picture);
    OvGraphicsMediaItem item(QUrl::fromLocalFile(path));
    QCOMPARE(item.mediaType(), type);
    QCOMPARE(item.hasVideoPicture(), picture);
    QCOMPARE(item.type(), int(QGraphicsItem::UserType + 5));
    QCOMPARE(item.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::ObjectScope));
    QCOMPARE(item.data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ObjectLayer));
    QVERIFY(item.delegate());
    QCOMPARE(item.delegate()->frame()->operationMode(),
             type == OvGraphicsMediaItem::Audio ? int(OvGraphicsDelegateFrame::ResizeWidthOnly)
                                                : int(OvGraphicsDelegateFrame::ResizeItem));
    QCOMPARE(item.mediaObject()->tickInterval(), qint32(50));
}

// A sound starts at 320 by 46. Its widget's minimum also limits the item: asked for 10 by 10, it
// ends at 150 by 36.
void tst_OvGraphicsMediaItem::soundItemSize()
{
    OvGraphicsMediaItem item(QUrl::fromLocalFile(QStringLiteral("/doc/audios/a.wav")));
    QVERIFY(dynamic_cast<OvAudioPresentationWidget *>(item.widget()));
    QCOMPARE(item.size(), QSizeF(320, 46));
    QCOMPARE(item.widget()->minimumSize(), QSize(150, 36));
    item.resize(10, 10);
    QCOMPARE(item.size(), QSizeF(150, 36));
}

// setMute and toggleMute also set what later items start with. First is muted, so second starts
// muted; second toggles to off, so third starts unmuted although first was never switched back.
void tst_OvGraphicsMediaItem::muteCarriesToLaterItems()
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/doc/audios/a.wav"));
    OvGraphicsMediaItem first(url);
    QVERIFY(!first.isMuted());
    first.setMute(true);
    OvGraphicsMediaItem second(url);
    QVERIFY(second.isMuted());
    std::unique_ptr<OvItem> copy(first.deepCopy());
    QVERIFY(static_cast<OvGraphicsMediaItem *>(copy.get())->isMuted());
    second.toggleMute();
    QVERIFY(!second.isMuted());
    OvGraphicsMediaItem third(url);
    QVERIFY(!third.isMuted());
}

// Hiding mutes the item and showing brings back what was there before: sound in the first case,
// mute in the second, where setMute came first.
void tst_OvGraphicsMediaItem::hiddenFromDisplayMutes()
{
    OvGraphicsMediaItem item(QUrl::fromLocalFile(QStringLiteral("/doc/audios/a.wav")));
    item.delegate()->showHide(false);
    QVERIFY(item.isMuted());
    item.delegate()->showHide(true);
    QVERIFY(!item.isMuted());
    item.setMute(true);
    item.showOnDisplayChanged(false);
    item.showOnDisplayChanged(true);
    QVERIFY(item.isMuted());
    // Hiding does not change what later items start with.
    item.setMute(false);
    item.showOnDisplayChanged(false);
    OvGraphicsMediaItem later(QUrl::fromLocalFile(QStringLiteral("/doc/audios/a.wav")));
    QVERIFY(!later.isMuted());
}

void tst_OvGraphicsMediaItem::soundNotPlayedIsNotStarted()
{
    // Put on a page, hidden and turned away from, a sound never played is
    // not started: the back-end starts a stopped media to pause it, and
    // stopping one while it starts could hang the back-end.
    const QString folder = mDir.path() + QStringLiteral("/doc-quiet");
    const QString file = folder + QStringLiteral("/audios/tone.wav");
    QVERIFY(writeWav(file));
    OvDocumentProxy document(folder);
    OvGraphicsScene scene(&document);
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(file));
    QList<Phonon::State> states;
    // Connected before the item joins the scene, so that a start caused by adding it is caught as
    // well.
    connect(item->mediaObject(), &Phonon::MediaObject::stateChanged, this,
            [&states](Phonon::State state) { states << state; });
    scene.addItem(item, true);
    item->hide();
    item->show();
    QVERIFY(mEnvironment->board.activeScene() != &scene);
    item->activeSceneChanged();
    // State changes can come in later through the event loop, so it has to run for a while before
    // the list is looked at.
    QTest::qWait(500);
    for (Phonon::State state : qAsConst(states))
        QVERIFY2(state == Phonon::LoadingState || state == Phonon::StoppedState, qPrintable(QString::number(state)));
    // Needed beside the loop, which would also pass with an empty list.
    QCOMPARE(item->mediaObject()->state(), Phonon::StoppedState);
    scene.setDocument(nullptr);
}

// The copy takes over address, size, position, transform and lock, but gets an id of its own,
// which is also written to its item data.
void tst_OvGraphicsMediaItem::copyHasNewUuid()
{
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("/doc/videos/a.ogv")));
    item->setUuid(QUuid::createUuid());
    item->setPos(12, 34);
    item->setTransform(QTransform::fromScale(2, 2));
    item->setData(OvGraphicsItemData::LockedKey, true);
    item->resize(400, 300);
    scene.addItem(item, true);
    std::unique_ptr<OvItem> copyItem(item->deepCopy());
    auto *copy = static_cast<OvGraphicsMediaItem *>(copyItem.get());
    QVERIFY(!copy->uuid().isNull());
    QVERIFY(copy->uuid() != item->uuid());
    QCOMPARE(OvGraphicsItem::ownUuid(copy), copy->uuid());
    QCOMPARE(copy->mediaFileUrl(), item->mediaFileUrl());
    QCOMPARE(copy->size(), QSizeF(400, 300));
    QCOMPARE(copy->pos(), QPointF(12, 34));
    QCOMPARE(copy->transform(), QTransform::fromScale(2, 2));
    QVERIFY(copy->data(OvGraphicsItemData::LockedKey).toBool());
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsSelectable);
    // disconnect returns true only if there was such a connection, which proves that the copy
    // follows changes of the active page.
    QVERIFY(QObject::disconnect(&mEnvironment->board, &OvBoardServices::activeSceneChanged, copy,
                                &OvGraphicsMediaItem::activeSceneChanged));
}

static void sendMouse(QGraphicsScene &scene, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButtonDownScenePos(Qt::LeftButton, pos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::MouseButton(int(buttons)));
    event.setButtons(buttons);
    QApplication::sendEvent(&scene, &event);
}

// The point (5, 23) lies near the left edge, halfway down the 46 high sound. Mapping it to the
// scene before and after each step shows how far the item has moved.
void tst_OvGraphicsMediaItem::dragMovesBeyondStartDistance()
{
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("/doc/audios/a.wav")));
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    scene.addItem(item, true);
    // On the item's border: its tool bar takes presses inside.
    const QPointF start = item->mapToScene(QPointF(5, 23));

    // A right-button press selects the item but does not move it.
    sendMouse(scene, QEvent::GraphicsSceneMousePress, start, Qt::RightButton);
    QVERIFY(item->isSelected());
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, start + QPointF(30, 0), Qt::RightButton);
    QCOMPARE(item->mapToScene(QPointF(5, 23)), start);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, start + QPointF(30, 0), Qt::NoButton);

    sendMouse(scene, QEvent::GraphicsSceneMousePress, start, Qt::LeftButton);
    // The Manhattan length of (4, 4) is 8, which is not beyond the start distance of 8, so nothing
    // moves.
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, start + QPointF(4, 4), Qt::LeftButton);
    QCOMPARE(item->mapToScene(QPointF(5, 23)), start);
    // Now the drag begins, but it counts from the last position and not from the press: 20 - 4 and
    // 5 - 4 give the move of (16, 1).
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, start + QPointF(20, 5), Qt::LeftButton);
    QCOMPARE(item->mapToScene(QPointF(5, 23)), start + QPointF(16, 1));
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, start + QPointF(20, 5), Qt::NoButton);
}

// Pressed inside a group, a sound becomes the group's current member in
// place of the text pressed before, whose tool bar goes; it is not dragged
// out of the group.
void tst_OvGraphicsMediaItem::pressInsideAGroupMakesItCurrent()
{
    OvGraphicsScene scene(nullptr);
    auto *text = new OvGraphicsTextItem;
    text->setPlainText("caption");
    scene.addItem(text, true);
    text->resize(200, 40);
    auto *media = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("/doc/audios/a.wav")));
    scene.addItem(media, true);
    // Puts the sound well below the text, which is 40 high, so each press hits just one of them.
    media->setPos(0, 100);
    OvGraphicsGroupContainerItem *group = scene.createGroup({text, media});
    QVERIFY(group);

    const QPointF onText = text->sceneBoundingRect().center();
    sendMouse(scene, QEvent::GraphicsSceneMousePress, onText, Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, onText, Qt::NoButton);
    QVERIFY(group->isSelected());
    QCOMPARE(group->currentItem(), text);
    OvGraphicsToolBarItem *toolBar = text->delegate()->toolBarItem();
    QVERIFY(toolBar->isVisible());

    // On the sound's border: its tool bar takes presses inside.
    const QPointF start = media->mapToScene(QPointF(5, 23));
    // Taken relative to the group, so the check at the end fails if the sound moves inside it but
    // would hold if the whole group moved.
    const QPointF inGroup = media->mapToItem(group, QPointF(0, 0));
    sendMouse(scene, QEvent::GraphicsSceneMousePress, start, Qt::LeftButton);
    QCOMPARE(group->currentItem(), media);
    QVERIFY(!toolBar->isVisible());
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, start + QPointF(40, 0), Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, start + QPointF(40, 0), Qt::NoButton);
    QCOMPARE(media->mapToItem(group, QPointF(0, 0)), inGroup);
}

void tst_OvGraphicsMediaItem::clearSourceDeletesDocumentFile_data()
{
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("forceRemoved");
    QTest::newRow("relative audios path") << true << false;
    QTest::newRow("absolute path in the document") << false << false;
    QTest::newRow("removed from the page for good") << true << true;
}

// A file inside the document folder goes when the item clears its source, whether its path is
// relative or absolute. Removing the item with true and deleting it has the same effect without a
// call to clearSource(); the item is off the scene by then, so the test deletes it.
void tst_OvGraphicsMediaItem::clearSourceDeletesDocumentFile()
{
    QFETCH(bool, relative);
    QFETCH(bool, forceRemoved);
    const QString folder = mDir.path() + QStringLiteral("/doc-inside");
    const QString file = folder + QStringLiteral("/audios/beep.wav");
    QVERIFY(writeWav(file));
    OvDocumentProxy document(folder);
    OvGraphicsScene scene(&document);
    auto *item = new OvGraphicsMediaItem(relative ? QUrl::fromLocalFile(QStringLiteral("audios/beep.wav")) : QUrl::fromLocalFile(file));
    scene.addItem(item, true);
    if (forceRemoved) {
        scene.removeItem(item, true);
        QVERIFY(!item->scene());
        delete item;
    } else {
        item->clearSource();
    }
    QVERIFY(!QFile::exists(file));
    scene.setDocument(nullptr);
}

void tst_OvGraphicsMediaItem::clearSourceKeepsOutsideFiles_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("inDocument");
    // Seen from the document folder this goes into audios, back up and up once more, which ends at
    // the outside.wav beside the folder.
    QTest::newRow("climbing out") << "audios/../../outside.wav" << true;
    // OUTSIDE and DOC-SUFFIX are placeholders that the test swaps for absolute paths in the
    // temporary folder.
    QTest::newRow("absolute path elsewhere") << "OUTSIDE" << true;
    QTest::newRow("path holding the folder's text") << "DOC-SUFFIX" << true;
    QTest::newRow("item of no document") << "OUTSIDE" << false;
}

void tst_OvGraphicsMediaItem::clearSourceKeepsOutsideFiles()
{
    QFETCH(QString, url);
    QFETCH(bool, inDocument);
    const QString folder = mDir.path() + QStringLiteral("/doc-outside");
    // The climbing path passes through audios, so that folder has to exist for the path to reach
    // outside.wav.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/audios")));
    const QString outside = mDir.path() + QStringLiteral("/outside.wav");
    // The folder doc-outside-x begins with the text of doc-outside but is another folder;
    // comparing only the start of the path would take its file for one of the document's.
    const QString lookalike = folder + QStringLiteral("-x/audios/b.wav");
    QVERIFY(writeWav(outside));
    QVERIFY(writeWav(lookalike));
    QUrl mediaUrl = QUrl::fromLocalFile(url);
    if (url == QLatin1String("OUTSIDE"))
        mediaUrl = QUrl::fromLocalFile(outside);
    else if (url == QLatin1String("DOC-SUFFIX"))
        mediaUrl = QUrl::fromLocalFile(lookalike);

    OvDocumentProxy document(folder);
    OvGraphicsScene scene(inDocument ? &document : nullptr);
    auto *item = new OvGraphicsMediaItem(mediaUrl);
    scene.addItem(item, true);
    item->clearSource();
    QVERIFY(QFile::exists(outside));
    QVERIFY(QFile::exists(lookalike));
    scene.setDocument(nullptr);
}

// A relative address is resolved against the document folder once the item is on the scene, so the
// media object gets the absolute path of the file.
void tst_OvGraphicsMediaItem::relativeFileFollowsDocument()
{
    const QString folder = mDir.path() + QStringLiteral("/doc-play");
    const QString file = folder + QStringLiteral("/audios/tone.wav");
    QVERIFY(writeWav(file));
    OvDocumentProxy document(folder);
    OvGraphicsScene scene(&document);
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("audios/tone.wav")));
    scene.addItem(item, true);
    QCOMPARE(item->mediaObject()->currentSource().url(), QUrl::fromLocalFile(file));
    scene.setDocument(nullptr);
}

QTEST_MAIN(tst_OvGraphicsMediaItem)
#include "tst_OvGraphicsMediaItem.moc"
