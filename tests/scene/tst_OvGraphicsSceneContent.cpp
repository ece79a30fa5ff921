/*
 * Checks what a graphics scene does with each kind of content it takes in: pictures, SVG drawings,
 * audio, web widgets, texts and drawing tools. A typical test builds a scene on the stack, calls
 * one add method, then looks at the returned item, at the step pushed on the shared undo stack and
 * at the time stamp written to the scene's document. The tests share one environment, reset before
 * each of them, and one temporary directory in which they use folder names of their own. Counts on
 * the undo stack are therefore absolute and start from zero.
 */
#include "OvContentTestSupport.h"

#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsProxyWidget.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTextCursor>
#include <QPixmap>
#include <QRegularExpression>

#include <phonon/MediaObject>

// The size is 200 by 100 so that swapped width and height show up in the expected positions.
// Placement follows this size, not the smaller rectangle drawn inside it.
static const QByteArray svgFixture = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' "
                                     "viewBox='0 0 200 100'><rect x='10' y='10' width='80' height='60' "
                                     "fill='#3050c0'/></svg>";

// Qt Test calls the private slots in the order declared here. A slot ending in _data fills the
// rows for the test of the same name, which then runs once per row. Since the class has Q_OBJECT
// and lives in a .cpp file, its moc output is included at the very end.
class tst_OvGraphicsSceneContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addPixmapCentresScaledItem();
    void addPixmapInPresentationMode();
    void addPixmapRecordsReplacedItem();
    void addPixmapFadesIn();
    void addSvgPlacesByUnscaledSize();
    void addSvgFromFile();
    void addMediaMissingFile();
    void addAudioLeavesMediaPaused();
    void addW3CWidgetIsContent();
    void addProxyWidgetIsNoContent();
    void addEmbeddedVideo();
    void noUndoRecordingPushesNothing();
    void sceneWithoutDocumentIsNeverStamped();
    void itemForUuid();
    void relativeDependencies();
    void isEmpty();
    void toolsArePageContent_data();
    void toolsArePageContent();
    void addFormattedText_data();
    void addFormattedText();
    void addHtmlText_data();
    void addHtmlText();
    void textEditsBecomeUndoSteps_data();
    void textEditsBecomeUndoSteps();
    void findOrAddNamedText();

private:
    static QPixmap picture(int width, int height);

    // Null until initTestCase() has run. Tests read its undo stack and change its board settings
    // directly.
    OvTestEnvironment *mEnvironment = nullptr;
    // One directory serves the whole run and is deleted with the test object. Files written by one
    // test are still there for the next, so a new test needs its own folder name.
    QTemporaryDir mDir;
};

QPixmap tst_OvGraphicsSceneContent::picture(int width, int height)
{
    // A new QPixmap has undefined contents until it is filled.
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::red);
    return pixmap;
}

void tst_OvGraphicsSceneContent::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsSceneContent::init()
{
    // Runs before each test and each data row. Tests rely on it for an empty stack, as they
    // compare counts with 1 and read command(0). Two tests also leave the scale factor at 2, while
    // addSvgFromFile(), which follows one of them, expects an unscaled drawing.
    mEnvironment->reset();
}

void tst_OvGraphicsSceneContent::addPixmapCentresScaledItem()
{
    OvDocumentProxy document(mDir.path() + QStringLiteral("/pixmap"));
    OvGraphicsScene scene(&document);
    // The point is where the centre goes, and the scale counts: 100 by 50 doubled is 200 by 100,
    // so the top left corner lands at (0 - 200 / 2, 0 - 100 / 2) = (-100, -50).
    OvGraphicsPixmapItem *item = scene.addPixmap(picture(100, 50), nullptr, QPointF(0, 0), 2.0);
    QVERIFY(item);
    QCOMPARE(item->scene(), &scene);
    QCOMPARE(item->pos(), QPointF(-100, -50));
    QCOMPARE(item->transform(), QTransform::fromScale(2, 2));
    // The picture covers (-100, -50, 200, 100); a selectable pixmap item adds
    // half a pixel around it, so its scene rectangle is centred on the origin.
    QCOMPARE(item->mapRectToScene(QRectF(QPointF(0, 0), item->pixmap().size())), QRectF(-100, -50, 200, 100));
    QCOMPARE(item->sceneBoundingRect().center(), QPointF(0, 0));
    QVERIFY(item->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item->isVisible());
    QCOMPARE(item->zValue(), OvGraphicsItem::ownZValue(item));

    QCOMPARE(mEnvironment->stack.count(), 1);
    // The cast is not checked at run time. The count compared just before ends the test if nothing
    // was pushed, so command(0) is there to be read.
    const auto *command = static_cast<const OvGraphicsItemUndoCommand *>(mEnvironment->stack.command(0));
    QCOMPARE(command->addedItems(), QSet<QGraphicsItem *>{item});
    QVERIFY(command->removedItems().isEmpty());

    // The anchored pattern wants UTC to the second: fractions of a second or an offset such as
    // +02:00 in place of the Z would fail.
    const QString stamp = document.metaData(OvDocumentProxy::updatedAtKey).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$"))
                 .match(stamp)
                 .hasMatch(),
             qPrintable(stamp));

    // Undo takes the picture off the page, redo puts it back.
    mEnvironment->stack.undo();
    // The item is used after leaving the scene, so the undo step must keep it alive rather than
    // delete it; redo has to bring back the same object.
    QVERIFY(!item->scene());
    mEnvironment->stack.redo();
    QCOMPARE(item->scene(), &scene);
    // Detaches the scene while the document still exists. Locals are destroyed in reverse order,
    // so the scene goes first and then no longer refers to the document.
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::addPixmapInPresentationMode()
{
    // The application in presentation mode.
    mEnvironment->board.presentation = true;
    {
        // The inner block destroys the scene and the strokes group before the mode is switched
        // back, so both live wholly in presentation mode.
        OvGraphicsScene scene(nullptr);
        OvGraphicsPixmapItem *item = scene.addPixmap(picture(10, 10), nullptr);
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
        // Ink drawn during the presentation cannot be moved either.
        OvGraphicsStrokesGroup strokes;
        // The group was only constructed and never added to a scene, so its flags must come from
        // the constructor reading the mode.
        QVERIFY(!(strokes.flags() & QGraphicsItem::ItemIsMovable));
        QVERIFY(!(strokes.flags() & QGraphicsItem::ItemIsSelectable));
    }
    mEnvironment->board.presentation = false;
}

void tst_OvGraphicsSceneContent::addPixmapRecordsReplacedItem()
{
    OvGraphicsScene scene(nullptr);
    OvGraphicsPixmapItem *old = scene.addPixmap(picture(10, 10), nullptr);
    // Drops the step of the first add, so that the count of 1 and command(0) below belong to the
    // second. The old picture must survive this, as it is still on the page.
    mEnvironment->stack.clear();
    OvGraphicsPixmapItem *item = scene.addPixmap(picture(20, 10), old, QPointF(5, 5));
    // The replaced item is only recorded in the step; addPixmap() does not take it out of the
    // scene itself.
    QCOMPARE(old->scene(), &scene);
    QCOMPARE(mEnvironment->stack.count(), 1);
    const auto *command = static_cast<const OvGraphicsItemUndoCommand *>(mEnvironment->stack.command(0));
    QCOMPARE(command->removedItems(), QSet<QGraphicsItem *>{old});
    QCOMPARE(command->addedItems(), QSet<QGraphicsItem *>{item});
}

void tst_OvGraphicsSceneContent::addPixmapFadesIn()
{
    OvGraphicsScene scene(nullptr);
    OvGraphicsPixmapItem *item = scene.addPixmap(picture(10, 10), nullptr, QPointF(), 1.0, true);
    // The item is fully transparent when addPixmap() returns. The fade needs the event loop, which
    // the next check keeps running for up to five seconds until the opacity reaches 1.
    QCOMPARE(item->opacity(), 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(item->opacity(), 1.0, 5000);
}

void tst_OvGraphicsSceneContent::addSvgPlacesByUnscaledSize()
{
    // Has to be set before the drawing is added; a factor of 2 shows the item at half its size.
    mEnvironment->board.setSystemScaleFactor(2);
    OvDocumentProxy document(mDir.path() + QStringLiteral("/svg"));
    OvGraphicsScene scene(&document);
    // With an empty address the drawing comes from the bytes passed in; addSvgFromFile() covers
    // the other way.
    OvGraphicsSvgItem *item = scene.addSvg(QUrl(), QPointF(100, 100), svgFixture);
    QVERIFY(item);
    QCOMPARE(item->fileData(), svgFixture);
    // The bounding rectangle is in item coordinates, so the scale does not touch it.
    QCOMPARE(item->boundingRect().size(), QSizeF(200, 100));
    // Halved by the scale but placed by half of the unscaled size.
    QCOMPARE(item->pos(), QPointF(0, 50));
    // Half of the unscaled size gives the corner (100 - 100, 100 - 50) = (0, 50). The shown size
    // is 100 by 50, so the centre is (50, 75), a quarter of the full size left of and above the
    // requested point.
    QCOMPARE(item->sceneBoundingRect(), QRectF(0, 50, 100, 50));
    QCOMPARE(item->sceneBoundingRect().center(), QPointF(100 - 200 / 4.0, 100 - 100 / 4.0));
    QVERIFY(item->flags() & QGraphicsItem::ItemIsMovable);
    QCOMPARE(mEnvironment->stack.count(), 1);
    QVERIFY(document.metaData(OvDocumentProxy::updatedAtKey).toString().endsWith(QLatin1Char('Z')));
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::addSvgFromFile()
{
    const QString path = mDir.path() + QStringLiteral("/drawing.svg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(svgFixture);
    // Closing flushes the buffered bytes, without which the scene could read an incomplete file.
    file.close();
    OvGraphicsScene scene(nullptr);
    OvGraphicsSvgItem *item = scene.addSvg(QUrl::fromLocalFile(path), QPointF(0, 0));
    QCOMPARE(item->fileData(), svgFixture);
    // At scale 1 the unscaled and shown sizes agree, so here the drawing is centred exactly on the
    // given point.
    QCOMPARE(item->sceneBoundingRect(), QRectF(-100, -50, 200, 100));
}

void tst_OvGraphicsSceneContent::addMediaMissingFile()
{
    OvDocumentProxy document(mDir.path() + QStringLiteral("/missing"));
    OvGraphicsScene scene(&document);
    // Counted beforehand so that the check holds whatever items a new scene brings along.
    const int itemCount = scene.items().size();
    // A missing file gives null and must leave no trace: no item, no undo step and no time stamp.
    QVERIFY(!scene.addMedia(QUrl::fromLocalFile(mDir.path() + QStringLiteral("/audios/none.wav")), false, QPointF()));
    QCOMPARE(scene.items().size(), itemCount);
    QCOMPARE(mEnvironment->stack.count(), 0);
    QVERIFY(document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    scene.setDocument(nullptr);
}

// Needs sox and ffprobe to run. The last check uses the result of QObject::disconnect(), which is
// true only if the connection existed, to prove that the item listens for page changes. It also
// removes that connection, so checks that depend on it must come earlier.
void tst_OvGraphicsSceneContent::addAudioLeavesMediaPaused()
{
    const QString folder = mDir.path() + QStringLiteral("/media");
    const QString file = folder + QStringLiteral("/audios/beep.wav");
    // The fixture comes from sox, the check that it is a sound from ffprobe.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/audios")));
    // Makes half a second of a 440 Hz tone at 8000 samples per second, from no input file.
    QVERIFY(runTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000"), file,
                                            QStringLiteral("synth"), QStringLiteral("0.5"), QStringLiteral("sine"),
                                            QStringLiteral("440")}));
    QByteArray probe;
    QVERIFY(runTool(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                QStringLiteral("-show_entries"), QStringLiteral("stream=codec_type"),
                                                QStringLiteral("-of"), QStringLiteral("csv=p=0"), file},
                    &probe));
    // ffprobe prints one line for each stream and ends it with a line break, hence the trimming. A
    // single "audio" also shows that there is no other stream.
    QCOMPARE(probe.trimmed(), QByteArray("audio"));

    OvDocumentProxy document(folder);
    OvGraphicsScene scene(&document);
    OvGraphicsMediaItem *item = scene.addAudio(QUrl::fromLocalFile(file), false, QPointF(30, 40));
    QVERIFY(item);
    // Unlike a picture, the player is placed with its origin at the given point, not centred on
    // it.
    QCOMPARE(item->pos(), QPointF(30, 40));
    QCOMPARE(item->size(), QSizeF(320, 46));
    QVERIFY(item->flags() & QGraphicsItem::ItemIsMovable);
    QCOMPARE(mEnvironment->stack.count(), 1);
    QVERIFY(!document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    // Only playing is ruled out, because the media object may still be loading or stopped at this
    // moment.
    QVERIFY(item->mediaObject()->state() != Phonon::PlayingState);
    QCOMPARE(item->mediaObject()->currentTime(), qint64(0));
    // The board turning to another page pauses it.
    QVERIFY(QObject::disconnect(&mEnvironment->board, &OvBoardServices::activeSceneChanged, item,
                                &OvGraphicsMediaItem::activeSceneChanged));
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::addW3CWidgetIsContent()
{
    mEnvironment->board.setSystemScaleFactor(2);
    OvDocumentProxy document(mDir.path() + QStringLiteral("/widget"));
    OvGraphicsScene scene(&document);
    // A package whose configuration leaves the roles at "content tool".
    const QString package = mDir.path() + "/w.wgt";
    // The package is a folder whose name ends in .wgt, not an archive.
    QVERIFY(QDir().mkpath(package));
    QFile config(package + "/config.xml");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<widget xmlns=\"http://www.w3.org/ns/widgets\"/>");
    config.close();
    OvGraphicsW3CWidgetItem *item = scene.addW3CWidget(QUrl::fromLocalFile(package), QPointF(0, 0));
    QVERIFY(item);
    // Pins the type as a number, so that renumbering the item types is noticed here.
    QCOMPARE(item->type(), int(QGraphicsItem::UserType + 19));
    QCOMPARE(item->scene(), &scene);
    QVERIFY(item->isSelected());
    QCOMPARE(item->transform(), QTransform::fromScale(0.5, 0.5));
    QCOMPARE(mEnvironment->stack.count(), 1);
    QVERIFY(!document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    QVERIFY(OvGraphicsItem::delegateOf(item));
    // The flag is cleared before each change so that each check sees the effect of one call. An
    // empty name is ignored, a new value marks the scene modified, and setting the same value
    // again does not.
    scene.setModified(false);
    item->setPreference(QString(), QStringLiteral("ignored"));
    QVERIFY(!scene.isModified());
    item->setPreference(QStringLiteral("oembedUrl"), QStringLiteral("https://example.org/v"));
    QVERIFY(scene.isModified());
    scene.setModified(false);
    item->setPreference(QStringLiteral("oembedUrl"), QStringLiteral("https://example.org/v"));
    QVERIFY(!scene.isModified());
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::addEmbeddedVideo()
{
    const QString library = mDir.path() + QStringLiteral("/library-applications");
    // The setting must point to the test's own folder before the first call, which reads the
    // library from there.
    OvSettings::settings()->setValue(QStringLiteral("Library/ApplicationsDirectory"), library);
    OvDocumentProxy document(mDir.path() + QStringLiteral("/embedded"));
    OvGraphicsScene scene(&document);
    const QUrl page(QStringLiteral("https://video.example.org/watch?v=42"));

    // The folder is made when missing; an empty library has no such widget.
    QVERIFY(!scene.addEmbeddedVideo(page, QPointF()));
    QVERIFY(QFileInfo(library).isDir());
    // Near misses surround the wanted package: one differs only in case, one has the words later
    // in its name, and one sorts first but is unrelated. The two spellings are separate folders
    // only on a file system that tells case apart.
    for (const char *name : {"Alpha.wgt", "sel video.wgt", "Sel video.wgt", "Zulu Sel video.wgt"}) {
        QVERIFY(QDir(library).mkpath(QString::fromLatin1(name)));
        QFile config(library + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral("/config.xml"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<widget xmlns=\"http://www.w3.org/ns/widgets\"/>");
    }
    // A plain file with a matching beginning must not be taken for a package. The temporary QFile
    // creates it empty and closes it at the end of the statement.
    QFile(library + QStringLiteral("/Sel video file")).open(QIODevice::WriteOnly);

    OvGraphicsW3CWidgetItem *item = scene.addEmbeddedVideo(page, QPointF(10, 10));
    QVERIFY(item);
    QCOMPARE(item->widgetUrl(), QUrl::fromLocalFile(library + QStringLiteral("/Sel video.wgt")));
    QCOMPARE(item->preference(QStringLiteral("oembedUrl")), page.toString());
    QCOMPARE(item->scene(), &scene);
    // One step in all: the failed first call pushed nothing, and storing the page address as a
    // preference adds no step of its own.
    QCOMPARE(mEnvironment->stack.count(), 1);
    QVERIFY(!document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    scene.setDocument(nullptr);
}

// A palette embedded in the scene is the counterpart to content: adding it pushes no undo step,
// writes no time stamp and leaves the page empty.
void tst_OvGraphicsSceneContent::addProxyWidgetIsNoContent()
{
    OvDocumentProxy document(mDir.path() + QStringLiteral("/proxy"));
    OvGraphicsScene scene(&document);
    QVERIFY(scene.isEmpty());
    // Has no parent because a graphics proxy owns the widget it embeds; deleting the proxy below
    // deletes the label too.
    auto *label = new QLabel(QStringLiteral("palette"));
    OvGraphicsProxyWidget *proxy = scene.addProxyWidget(label, Qt::Tool);
    QCOMPARE(proxy->widget(), label);
    QCOMPARE(proxy->scene(), &scene);
    QVERIFY(proxy->windowFlags() & Qt::Tool);
    QCOMPARE(proxy->zValue(), 0.0);
    QCOMPARE(mEnvironment->stack.count(), 0);
    QVERIFY(document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    QVERIFY(scene.isEmpty());
    // Not owned: the scene would not delete it, so the test does.
    scene.removeItem(proxy);
    delete proxy;
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::noUndoRecordingPushesNothing()
{
    // The second argument switches undo recording off for this scene. Two different add methods
    // are tried, since each could push a step by itself.
    OvGraphicsScene scene(nullptr, false);
    scene.addPixmap(picture(10, 10), nullptr);
    scene.addSvg(QUrl(), QPointF(), svgFixture);
    QCOMPARE(mEnvironment->stack.count(), 0);
}

void tst_OvGraphicsSceneContent::sceneWithoutDocumentIsNeverStamped()
{
    // This document is deliberately not handed to the scene; its stamp would reveal a scene that
    // writes to a document it was not given.
    OvDocumentProxy document(mDir.path() + QStringLiteral("/unbound"));
    OvGraphicsScene scene(nullptr);
    scene.addPixmap(picture(10, 10), nullptr);
    QVERIFY(!scene.document());
    QVERIFY(document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
}

void tst_OvGraphicsSceneContent::itemForUuid()
{
    OvGraphicsScene scene(nullptr);
    OvGraphicsPixmapItem *first = scene.addPixmap(picture(10, 10), nullptr);
    OvGraphicsPixmapItem *second = scene.addPixmap(picture(10, 10), nullptr);
    QCOMPARE(scene.itemForUuid(first->uuid()), first);
    QCOMPARE(scene.itemForUuid(second->uuid()), second);
    QVERIFY(!scene.itemForUuid(QUuid::createUuid()));
    // Now an item in the scene really carries the null uuid, so the lookup below must refuse null
    // itself rather than just find no match.
    second->setUuid(QUuid());
    QVERIFY(!scene.itemForUuid(QUuid()));
    // Of two items with one uuid, the last the scene lists: the lower one.
    second->setUuid(first->uuid());
    // QGraphicsScene lists items from the top down, so the one added first, lying lowest, comes
    // last. This confirms the order that the next check depends on.
    QCOMPARE(scene.items().last(), first);
    QCOMPARE(scene.itemForUuid(first->uuid()), first);
}

void tst_OvGraphicsSceneContent::relativeDependencies()
{
    const QString folder = mDir.path() + QStringLiteral("/deps");
    OvDocumentProxy document(folder);
    OvGraphicsScene scene(&document);
    // The braces in the name stand for the item's uuid: the expected path is videos/ followed by
    // that uuid, in braces as QUuid::toString() writes it, and .ogv.
    auto *media = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("videos/{x}.ogv")));
    const QUuid uuid = QUuid::createUuid();
    media->setUuid(uuid);
    scene.addItem(media, true);
    OvGraphicsPixmapItem *sounding = scene.addPixmap(picture(10, 10), nullptr);
    // This path is absolute inside the document folder. The result drops the folder and keeps the
    // slash after it: /audios/a.wav.
    sounding->delegate()->setAction(new OvGraphicsItemPlayAudioAction(folder + QStringLiteral("/audios/a.wav"), false));
    OvGraphicsPixmapItem *silent = scene.addPixmap(picture(10, 10), nullptr);
    // A web link is an action without a file, so this item must add nothing to the list.
    silent->delegate()->setAction(new OvGraphicsItemLinkToWebPageAction(QStringLiteral("example.org")));

    QList<QString> paths;
    const QList<QUrl> urls = scene.relativeDependencies();
    for (const QUrl &url : urls)
        paths.append(url.toLocalFile());
    // Sorting makes the check independent of the order in which the scene lists its items. The
    // slash sorts before the letter v, so the audio path comes first.
    std::sort(paths.begin(), paths.end());
    QCOMPARE(paths, (QList<QString>{QStringLiteral("/audios/a.wav"), QStringLiteral("videos/") + uuid.toString()
                                                                         + QStringLiteral(".ogv")}));
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::isEmpty()
{
    OvGraphicsScene scene(nullptr);
    QVERIFY(scene.isEmpty());
    // Showing the eraser and the pointer must not make the page count as used.
    scene.drawEraser(QPointF(10, 10), 0, 0, true);
    scene.drawPointer(QPointF(10, 10), 0, true);
    QVERIFY(scene.isEmpty());

    // A control never counts as content.
    auto *control = new QGraphicsRectItem(0, 0, 5, 5);
    // The layer type stored as item data is what marks this plain rectangle as a control; it is
    // set before the scene receives the item.
    control->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    scene.addItem(control, true);
    QVERIFY(scene.isEmpty());

    OvGraphicsPixmapItem *item = scene.addPixmap(picture(10, 10), nullptr);
    QVERIFY(!scene.isEmpty());
    // Emptiness must follow the items now on the page, not a flag set once by adding: with the
    // only picture undone, the page is empty again.
    mEnvironment->stack.undo();
    QVERIFY(!item->scene());
    QVERIFY(scene.isEmpty());
}

void tst_OvGraphicsSceneContent::toolsArePageContent_data()
{
    // The number selects a branch of the switch in toolsArePageContent(). The cache, 5, is reached
    // through the default branch, so a new tool needs its own case there or its row would test the
    // cache again.
    QTest::addColumn<int>("tool");
    QTest::newRow("ruler") << 0;
    QTest::newRow("protractor") << 1;
    QTest::newRow("set square") << 2;
    QTest::newRow("compass") << 3;
    QTest::newRow("curtain") << 4;
    QTest::newRow("cache") << 5;
}

// A page that holds only a tool the user placed is stored and kept: it is
// not empty.
void tst_OvGraphicsSceneContent::toolsArePageContent()
{
    QFETCH(int, tool);
    OvGraphicsScene scene(nullptr);
    const QPointF place(20, 20);
    switch (tool) {
    case 0: scene.addRuler(place); break;
    case 1: scene.addProtractor(place); break;
    case 2: scene.addTriangle(place); break;
    case 3: scene.addCompass(place); break;
    case 4: scene.addMask(place); break;
    default: scene.addCache(); break;
    }
    QVERIFY(!scene.isEmpty());
}

// Expands to main(), which creates the application object that pixmaps and fonts need, then the
// test object. It needs only the class declaration above it, so test bodies may follow.
QTEST_MAIN(tst_OvGraphicsSceneContent)
void tst_OvGraphicsSceneContent::addFormattedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("family");
    // A size of 0 and an empty family ask for the board's settings instead of given values.
    QTest::newRow("empty text, board defaults") << QString() << 0 << QString();
    QTest::newRow("given size and family") << QString("Hello") << 20 << QString("Serif");
    QTest::newRow("wider than the minimum") << QString("A line of text far wider than the least width") << 20
                                            << QString("Serif");
}

void tst_OvGraphicsSceneContent::addFormattedText()
{
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QFETCH(QString, family);
    OvDocumentProxy document(mDir.path() + QStringLiteral("/formatted"));
    OvGraphicsScene scene(&document);
    OvGraphicsTextItem *item = scene.addFormattedText(text, QPointF(30, 40), pointSize, family, true, true);
    QCOMPARE(item->scene(), &scene);
    QCOMPARE(item->pos(), QPointF(30, 40));
    QCOMPARE(item->toPlainText(), text);
    const QFont font = item->font();
    QCOMPARE(font.family(), family.isEmpty() ? OvSettings::settings()->fontFamily() : family);
    // The fallback is in pixels, not points. A QFont holds only one of the two, and pointSize() is
    // -1 when the size was set in pixels.
    if (pointSize > 0)
        QCOMPARE(font.pointSize(), pointSize);
    else
        QCOMPARE(font.pixelSize(), OvSettings::settings()->fontPixelSize());
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    // The item is as wide as its text plus 50, but at least 200. An empty text gives 0 + 50, so
    // 200 applies; a text 180 wide would give 230.
    const int width = QFontMetrics(font).boundingRect(text).width();
    QCOMPARE(item->textWidth(), qreal(qMax(width + 50, 200)));
    // The long text is wide enough that the margin shows beyond the least width.
    if (text.size() > 20)
        QVERIFY(width + 50 > 200);
    // Selected, it is shown above the others and keeps its object z.
    QVERIFY(item->isSelected());
    QCOMPARE(OvGraphicsItem::ownZValue(item), -9999999.0);
    // Filling in text and font at creation must not be recorded as edits of their own, though
    // later typing is, as textEditsBecomeUndoSteps() shows.
    QCOMPARE(mEnvironment->stack.count(), 1);
    QVERIFY(!document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneContent::addHtmlText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plainText");
    // The title in the head must not appear in the text; only the body counts.
    QTest::newRow("page with a body") << QString("<html><head><title>T</title></head><body><p>Inside</p></body></html>")
                                      << QString("Inside");
    QTest::newRow("fragment without body") << QString("<b>Bare</b>") << QString("Bare");
    QTest::newRow("nothing") << QString() << QString();
}

void tst_OvGraphicsSceneContent::addHtmlText()
{
    QFETCH(QString, html);
    QFETCH(QString, plainText);
    // Must be announced before the call that logs it. Qt Test also fails the row if the message
    // never arrives, so this checks the message as well.
    if (html.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, "Cleaning the string leads to an empty string");
    OvGraphicsScene scene(nullptr);
    OvGraphicsTextItem *item = scene.addHtmlText(html, QPointF(5, 6));
    QCOMPARE(item->scene(), &scene);
    QCOMPARE(item->pos(), QPointF(5, 6));
    QCOMPARE(item->toPlainText(), plainText);
    // Holds for the empty row too: an item without text is still added and recorded.
    QCOMPARE(mEnvironment->stack.count(), 1);
}

void tst_OvGraphicsSceneContent::textEditsBecomeUndoSteps_data()
{
    QTest::addColumn<bool>("recording");
    QTest::newRow("recording scene") << true;
    QTest::newRow("scene without undo") << false;
}

void tst_OvGraphicsSceneContent::textEditsBecomeUndoSteps()
{
    QFETCH(bool, recording);
    OvGraphicsScene scene(nullptr, recording);
    OvGraphicsTextItem *item = scene.addFormattedText(QStringLiteral("abc"), QPointF());
    // On the recording scene the add itself was a step, so this is 1 and the typing has to appear
    // as command(1). Without recording it stays 0.
    const int before = mEnvironment->stack.count();
    // Editing through a cursor on the item's document needs neither focus nor key events.
    QTextCursor cursor(item->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("def"));
    QCOMPARE(mEnvironment->stack.count(), before + (recording ? 1 : 0));
    // Without recording there is no command at this index to look at.
    if (!recording)
        return;
    const auto *command = static_cast<const OvAbstractUndoCommand *>(mEnvironment->stack.command(before));
    QCOMPARE(command->getType(), 4);
    // Pushing changed nothing; undo takes the typing back.
    QCOMPARE(item->toPlainText(), QStringLiteral("abcdef"));
    mEnvironment->stack.undo();
    QCOMPARE(item->toPlainText(), QStringLiteral("abc"));
}

void tst_OvGraphicsSceneContent::findOrAddNamedText()
{
    OvGraphicsScene scene(nullptr);
    // The named text can be selected and copied but not typed into.
    const Qt::TextInteractionFlags selectableOnly = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

    OvGraphicsTextItem *title = scene.findOrAddNamedText(QStringLiteral("Title"), QStringLiteral("title"));
    QCOMPARE(title->objectName(), QStringLiteral("title"));
    QCOMPARE(title->toPlainText(), QStringLiteral("Title"));
    QCOMPARE(title->font().pointSize(), 72);
    QVERIFY(title->font().bold());
    QCOMPARE(title->data(OvGraphicsItemData::EditableKey).toBool(), false);
    QCOMPARE(title->textInteractionFlags(), selectableOnly);
    QVERIFY(!title->hasFocus());

    // Found by its text, it takes the name and keeps everything else.
    title->setTextInteractionFlags(Qt::TextEditorInteraction);
    const qreal z = title->zValue();
    QCOMPARE(scene.findOrAddNamedText(QStringLiteral("Title"), QStringLiteral("renamed")), title);
    QCOMPARE(title->objectName(), QStringLiteral("renamed"));
    // The interaction flags are the exception: switched to editing above, they are put back by the
    // lookup.
    QCOMPARE(title->textInteractionFlags(), selectableOnly);
    QCOMPARE(title->zValue(), z);

    // Found by its name, it gets the new text in its font.
    QCOMPARE(scene.findOrAddNamedText(QStringLiteral("New title"), QStringLiteral("renamed")), title);
    QCOMPARE(title->toPlainText(), QStringLiteral("New title"));
    // Replacing the text must not fall back to a default font, so the size from the first call is
    // checked again.
    QCOMPARE(title->font().pointSize(), 72);
    int texts = 0;
    const QList<QGraphicsItem *> all = scene.items();
    // The scene may list other items as well, so only texts are counted. One text after three
    // calls shows that the later two reused the first.
    for (const QGraphicsItem *item : all)
        texts += item->type() == OvGraphicsItemType::TextItemType ? 1 : 0;
    QCOMPARE(texts, 1);
}

#include "tst_OvGraphicsSceneContent.moc"
