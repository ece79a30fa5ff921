/*
 * Hands addresses and bytes to the board and checks what ends up on the page, in the document's
 * folders, on the undo stack and in the message shown. downloadURL() is the entry for addresses:
 * it places content at once, refuses it or puts it in the download manager's queue, and queued
 * content arrives only once the event loop runs. Calling downloadFinished() directly tests the
 * placing step with bytes made in code and no network. The fixture server, the recording importer
 * and two temporary folders last for the whole run, while board and download manager are renewed
 * for each test.
 */
#include "BoardFixture.h"
#include "ContentFiles.h"
#include "RecordingPdfImporter.h"

#include "../support/OvFixtureServer.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "browser/OvDownloadManager.h"
#include "importexport/OvDocumentManager.h"
#include "palettes/OvMagnifier.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsSvgItem.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace ContentFiles;

namespace {

// A complete drawing, shared by the rows that expect an SVG item: one is recognised by its type,
// the other by its file name.
const QByteArray svgDrawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                              "<rect width=\"40\" height=\"30\" fill=\"red\"/></svg>";

// The text of a file of a widget's package.
QString packageText(const OvGraphicsWidgetItem *widget, const QString &file)
{
    // readFile() gives no bytes for a file it cannot open, so a missing file reads as empty text.
    // A check that something is absent therefore needs a second one that something is present.
    return QString::fromUtf8(readFile(widget->widgetUrl().toLocalFile() + "/" + file));
}

QList<OvGraphicsW3CWidgetItem *> w3cWidgets(const QGraphicsScene *scene)
{
    QList<OvGraphicsW3CWidgetItem *> widgets;
    // Follows the scene's stacking order, not the order of adding, so callers with several widgets
    // look for one by its content.
    for (QGraphicsItem *item : itemsOfType(scene, OvGraphicsItemType::W3CWidgetItemType)) {
        // The type number is only a number; the cast makes sure of the class before the pointer is
        // used as a widget.
        if (auto *widget = dynamic_cast<OvGraphicsW3CWidgetItem *>(item))
            widgets << widget;
    }
    return widgets;
}

// Every file below the folder whose name is that.
QStringList filesNamed(const QString &folder, const QString &name)
{
    QStringList found;
    // Hidden files are included, so that a stray file is found whatever its attributes. The name
    // is a wildcard filter, and a folder that does not exist gives an empty list.
    QDirIterator it(folder, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

// Content that reaches the board from outside the page: the road of each
// kind of address, and what the board places for each kind of content.
class tst_OvBoardControllerIntake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addressRoads_data();
    void addressRoads();
    void remoteContentThroughTheQueue_data();
    void remoteContentThroughTheQueue();
    void contentKindByTypeAndName_data();
    void contentKindByTypeAndName();
    void statusMessages_data();
    void statusMessages();
    void picturesFitThePage_data();
    void picturesFitThePage();
    void mosaicBackground();
    void localBackgroundIsOneUndoStep();
    void linkWidgets();
    void linkAddressesCannotLeaveTheirAttribute();
    void tools_data();
    void tools();
    void zippedWidgets();
    void hostileOrDamagedWidgetArchives_data();
    void hostileOrDamagedWidgetArchives();
    void localVideoGoesThroughTheQueue();
    void mediaSlots();
    void flashWrappers();
    void simulationPackages();
    void pdfPages();
    void cleanupTestCase();

private:
    // Asked anew each time instead of being kept, because an import makes another page the active
    // one. Valid once init() has shown a document.
    OvGraphicsScene *scene() const { return mBoard->board.activeScene(); }

    std::unique_ptr<BoardFixture> mBoard;
    std::unique_ptr<OvFixtureServer> mServer;
    // Served by the fixture server under /static/.
    QTemporaryDir mStatic;
    // Local files for the tests. The folder lasts for the whole run, so each test uses names of
    // its own, and a name that is never written stands for a missing file.
    QTemporaryDir mFiles;
    // Kept to read back the paths and contents it was given; it outlives the single test, so
    // init() empties its lists.
    RecordingPdfImporter *mPdfImporter = nullptr;
};

void tst_OvBoardControllerIntake::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // The document manager is created here with this importer alone, so PDF files reach the
    // recorder instead of a real converter. The comparison below makes sure that the board will
    // find this manager as the instance.
    mPdfImporter = new RecordingPdfImporter;
    auto *documents = new OvDocumentManager({mPdfImporter}, {}, this);
    QCOMPARE(OvDocumentManager::instance(), documents);

    QVERIFY(writeFile(mStatic.filePath("large.png"), png(QSize(3000, 2000))));
    const QByteArray whole = png(QSize(50, 50));
    // Half the bytes: the fetch itself succeeds and the failure appears only when the picture is
    // decoded.
    QVERIFY(writeFile(mStatic.filePath("truncated.png"), whole.left(whole.size() / 2)));
    // Three bytes without a known kind, for the case where a download works but nothing can be
    // placed.
    QVERIFY(writeFile(mStatic.filePath("data.bin"), "\x01\x02\x03"));
    QVERIFY(writeFile(mStatic.filePath("paper.pdf"), "%PDF-1.4 fixture"));
    OvFixtureServer::Options options;
    options.staticDir = mStatic.path();
    mServer = std::make_unique<OvFixtureServer>(options);
    // A failure in initTestCase() makes Qt Test skip the tests, so a server that did not start is
    // reported once, with its reason.
    QVERIFY2(mServer->start(), qPrintable(mServer->errorString()));
}

void tst_OvBoardControllerIntake::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(1);
    // Fixes the page at 1280 x 960. The expected scales, the number of mosaic tiles and the size
    // of Flash widgets are all worked out from these numbers.
    scene()->setNominalSize(1280, 960);
    // Starts with the pen, so that finding the selector later proves the board switched to it.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
    mPdfImporter->paths.clear();
    mPdfImporter->contents.clear();
}

void tst_OvBoardControllerIntake::cleanup()
{
    // addressRoads() leaves requests in the queue. They are cancelled first, then the manager
    // goes, and the board last, so no download can finish into a board that no longer exists. The
    // next use of the manager starts with an empty queue.
    OvDownloadManager::downloadManager()->cancelDownloads();
    OvDownloadManager::destroy();
    mBoard.reset();
}

void tst_OvBoardControllerIntake::addressRoads_data()
{
    QTest::addColumn<QString>("address");
    // One of tool, placed, queued or refused. Only queued rows fill the two columns that follow.
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("queuedSource");
    QTest::addColumn<QString>("queuedName");
    QTest::addColumn<bool>("modal");
    // A real picture, because the placed rows need it to decode; the film below is only queued in
    // this test and can hold any text.
    const QString picture = mFiles.filePath("dropped.png");
    QVERIFY(writeFile(picture, png(QSize(20, 10))));
    QVERIFY(writeFile(mFiles.filePath("x.avi"), "not a film"));

    QTest::newRow("tool") << "olvaneTool://olvane/ruler" << "tool" << "" << "" << false;
    // An address holds its scheme in lower case: written in capitals it is the same tool.
    QTest::newRow("tool scheme in capitals") << "OLVANETOOL://olvane/ruler" << "tool" << "" << "" << false;
    QTest::newRow("local picture path") << picture << "placed" << "" << "" << false;
    QTest::newRow("local picture file URL") << QUrl::fromLocalFile(picture).toString() << "placed" << "" << ""
                                            << false;
    // A plain path has no scheme, yet it is taken as a local file and waits in the queue like a
    // web address, only not modal.
    QTest::newRow("local video") << mFiles.filePath("x.avi") << "queued" << mFiles.filePath("x.avi") << "x.avi"
                                 << false;
    // The part after the question mark goes from both the address and the name, so the name keeps
    // its .png ending.
    QTest::newRow("web picture loses its query")
        << "http://127.0.0.1:9/p/a.png?q=1" << "queued" << "http://127.0.0.1:9/p/a.png" << "a.png" << true;
    // Here the query says which picture is meant, so it stays and even becomes part of the name.
    // The host is the local machine, so the match is made on the text of the address and not on
    // its host.
    QTest::newRow("image search keeps its query")
        << "http://127.0.0.1:9/gstatic.com/images?q=tbn:abc" << "queued"
        << "http://127.0.0.1:9/gstatic.com/images?q=tbn:abc" << "images?q=tbn:abc" << true;
    QTest::newRow("https") << "https://127.0.0.1:9/b.svg" << "queued" << "https://127.0.0.1:9/b.svg" << "b.svg"
                           << true;
    // Refused for its scheme, although the name ends like a picture's. The script and data
    // addresses after it meet the same rule.
    QTest::newRow("ftp") << "ftp://127.0.0.1/x.png" << "refused" << "" << "" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << "refused" << "" << "" << false;
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << "refused" << "" << "" << false;
}

void tst_OvBoardControllerIntake::addressRoads()
{
    QFETCH(QString, address);
    QFETCH(QString, road);
    QFETCH(QString, queuedSource);
    QFETCH(QString, queuedName);
    QFETCH(bool, modal);
    OvDownloadManager *downloads = OvDownloadManager::downloadManager();
    // Attached before the call, because the request is announced while downloadURL() runs; the
    // count is read straight after it, without an event loop.
    QSignalSpy queued(downloads, &OvDownloadManager::fileAddedToDownload);
    mBoard->board.downloadURL(QUrl(address), QStringLiteral("http://origin/x.avi"), QPointF(5, 5));

    QCOMPARE(queued.count(), road == "queued" ? 1 : 0);
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::RulerItemType).size(), road == "tool" ? 1 : 0);
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::PixmapItemType).size(), road == "placed" ? 1 : 0);
    if (road == "refused") {
        // The message shows the address as QUrl writes it, so the expected text takes the same way
        // through QUrl.
        QCOMPARE(mBoard->message(), QStringLiteral("Unknown content type %1").arg(QUrl(address).toString()));
        return;
    }
    if (road != "queued")
        return;
    // The manager may have started the request already or still hold it back, so both lists are
    // read together.
    const QList<sDownloadFileDesc> requests = downloads->currentDownloads() + downloads->pendingDownloads();
    QCOMPARE(requests.size(), 1);
    const sDownloadFileDesc desc = requests.first();
    QCOMPARE(desc.destination, 0);
    QCOMPARE(desc.sourceUrl, queuedSource);
    QCOMPARE(desc.name, queuedName);
    QCOMPARE(desc.modal, modal);
    QCOMPARE(desc.position, QPointF(5, 5));
    QVERIFY(!desc.isBackground);
    // The address first asked for travels with local files only.
    QCOMPARE(desc.contentSourceUrl, modal ? QString() : QStringLiteral("http://origin/x.avi"));
}

void tst_OvBoardControllerIntake::remoteContentThroughTheQueue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("placed");
    // A %1 stands for the full address, which is known only when the server runs.
    QTest::addColumn<QString>("message");
    QTest::newRow("picture") << "/static/large.png" << true << "Download finished";
    // A failed fetch leaves its reason in view.
    QTest::newRow("not found") << "/static/missing.png" << false
                               << "Download failed. the remote content was not found at the server (similar to "
                                  "HTTP error 404)";
    // This status brings no explanation, unlike the 404 above.
    QTest::newRow("server error") << "/status/500" << false << "Download failed.";
    // The transfer succeeds, so the message comes from the placing step and names the address.
    QTest::newRow("truncated picture") << "/static/truncated.png" << false << "Downloading content %1 failed";
    QTest::newRow("content of no kind") << "/static/data.bin" << false
                                        << "Unknown content type application/octet-stream";
}

void tst_OvBoardControllerIntake::remoteContentThroughTheQueue()
{
    QFETCH(QString, path);
    QFETCH(bool, placed);
    QFETCH(QString, message);
    // Created before the download starts, so the end of a quick one cannot be missed.
    QSignalSpy finished(OvDownloadManager::downloadManager(), &OvDownloadManager::allDownloadsFinished);
    const QUrl address = mServer->url(path);
    mBoard->board.downloadURL(address, QString(), QPointF(0, 0));
    // Runs the event loop until the queue is empty, for at most ten seconds; without it neither
    // server nor download would make progress.
    QVERIFY(finished.wait(10000));
    // Texts without a %1 come back from arg() unchanged.
    QCOMPARE(mBoard->message(), message.arg(address.toString()));
    const QList<QGraphicsItem *> pictures = itemsOfType(scene(), OvGraphicsItemType::PixmapItemType);
    QCOMPARE(pictures.size(), placed ? 1 : 0);
    if (!placed) {
        // Stricter than the picture count: a failed download leaves no item of another kind
        // either.
        QVERIFY(scene()->isEmpty());
        return;
    }
    auto *picture = static_cast<OvGraphicsPixmapItem *>(pictures.first());
    // The pixmap keeps its full 3000 x 2000 pixels, as the picture is fitted to the page by its
    // transform and not by resampling.
    QCOMPARE(picture->pixmap().size(), QSize(3000, 2000));
    QCOMPARE(picture->sourceUrl(), address);
    QVERIFY(picture->isSelected());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
    // Recorded by the page's own add operation.
    QCOMPARE(mBoard->stack.count(), 1);
}

void tst_OvBoardControllerIntake::contentKindByTypeAndName_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("itemType");
    // The parameters after the semicolon must not keep the type from being recognised.
    QTest::newRow("type with parameters") << "image/png; charset=binary" << "http://h/picture" << png(QSize(8, 8))
                                          << int(OvGraphicsItemType::PixmapItemType);
    // Without a type the name decides, whatever its case. The bytes are PNG despite the .JPG
    // ending, so the decoder has to go by the content.
    QTest::newRow("no type, name in capitals") << "" << "http://h/photo.JPG" << png(QSize(8, 8))
                                               << int(OvGraphicsItemType::PixmapItemType);
    // This type says nothing about the kind, so the name is used just as if no type had come.
    QTest::newRow("uninformative type, drawing by name")
        << "application/octet-stream" << "http://h/drawing.svg" << svgDrawing << int(OvGraphicsItemType::SvgItemType);
    QTest::newRow("drawing") << "image/svg+xml" << "http://h/d" << svgDrawing << int(OvGraphicsItemType::SvgItemType);
}

void tst_OvBoardControllerIntake::contentKindByTypeAndName()
{
    QFETCH(QString, header);
    QFETCH(QString, source);
    QFETCH(QByteArray, data);
    QFETCH(int, itemType);
    // The result of a finished download handed over directly, with an empty size, which leaves the
    // item's size to the board.
    OvItem *item = mBoard->board.downloadFinished(true, QUrl(source), QUrl(), header, data, QPointF(0, 0), QSize());
    QVERIFY(item);
    // The board returns an OvItem; type and selection belong to the item's QGraphicsItem side,
    // hence the casts.
    QCOMPARE(dynamic_cast<QGraphicsItem *>(item)->type(), itemType);
    QCOMPARE(item->sourceUrl(), QUrl(source));
    QVERIFY(dynamic_cast<QGraphicsItem *>(item)->isSelected());
}

void tst_OvBoardControllerIntake::statusMessages_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("actionType");
    QTest::addColumn<QString>("message");
    QTest::newRow("failed download") << false << "http://h/a.png" << int(eItemActionType_None)
                                     << "Downloading content http://h/a.png failed";
    // Duplicating and pasting are not downloads to the user, so even a failure passes without a
    // word, and success as well in the rows below.
    QTest::newRow("failed duplicate") << false << "http://h/a.png" << int(eItemActionType_Duplicate) << "";
    QTest::newRow("failed paste") << false << "http://h/a.png" << int(eItemActionType_Paste) << "";
    QTest::newRow("web picture") << true << "http://h/a.png" << int(eItemActionType_None) << "Download finished";
    // A local file was not downloaded, so no end of a download is announced.
    QTest::newRow("local picture") << true << "file:///tmp/a.png" << int(eItemActionType_None) << "";
    QTest::newRow("pasted web picture") << true << "http://h/a.png" << int(eItemActionType_Paste) << "";
    QTest::newRow("duplicated web picture") << true << "http://h/a.png" << int(eItemActionType_Duplicate) << "";
    // The kind is unknown although the bytes are a valid PNG: type and name decide, the content is
    // not examined for it.
    QTest::newRow("content of no kind") << true << "http://h/a.xyz" << int(eItemActionType_None)
                                        << "Unknown content type application/x-xyz";
}

void tst_OvBoardControllerIntake::statusMessages()
{
    QFETCH(bool, success);
    QFETCH(QString, source);
    QFETCH(int, actionType);
    QFETCH(QString, message);
    // Rows with a .png name get no type and are recognised by name; only the unknown kind needs a
    // type, as the message quotes it.
    const QString header = source.endsWith(".xyz") ? QStringLiteral("application/x-xyz") : QString();
    mBoard->board.downloadFinished(success, QUrl(source), QUrl(), header, png(QSize(4, 4)), QPointF(), QSize(), true,
                                   false, false, eItemActionType(actionType));
    QCOMPARE(mBoard->message(), message);
}

void tst_OvBoardControllerIntake::picturesFitThePage_data()
{
    QTest::addColumn<QSize>("size");
    // The smaller ratio of the two sides counts. For 3000 x 2000 these are 1080 / 3000 = 0.36 and
    // 760 / 2000 = 0.38, so the width decides.
    QTest::addColumn<qreal>("scale");
    // The page less 100 on each side is 1080 x 760.
    QTest::newRow("larger than the page") << QSize(3000, 2000) << 0.36;
    // Here the height decides: 760 / 1520 = 0.5, while the width alone would allow 1080 / 500 =
    // 2.16.
    QTest::newRow("taller than the page") << QSize(500, 1520) << 0.5;
    // Would fit even when enlarged, but pictures are only ever made smaller in these rows, so the
    // scale stays 1.
    QTest::newRow("smaller") << QSize(200, 100) << 1.0;
}

void tst_OvBoardControllerIntake::picturesFitThePage()
{
    QFETCH(QSize, size);
    // Compared with a tolerance of 0.001, because the bounds are one pixel wider than the picture:
    // 1080 / 3001 is about 0.3599 and not exactly 0.36.
    QFETCH(qreal, scale);
    OvItem *item = mBoard->board.downloadFinished(true, QUrl("http://h/p.png"), QUrl(), "image/png", png(size),
                                                  QPointF(10, 20), QSize());
    auto *picture = dynamic_cast<OvGraphicsPixmapItem *>(item);
    QVERIFY(picture);
    // The item's bounds reach half a pixel beyond its picture on each side.
    QVERIFY2(qAbs(picture->transform().m11() - scale) < 1e-3, qPrintable(QString::number(picture->transform().m11())));
    // One factor for both axes keeps the proportions.
    QCOMPARE(picture->transform().m22(), picture->transform().m11());
    QCOMPARE(picture->pixmap().size(), size);
    QVERIFY(picture->isSelected());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
}

void tst_OvBoardControllerIntake::mosaicBackground()
{
    // A red corner in each tile counts the tiles.
    QImage tile(100, 100, QImage::Format_ARGB32);
    tile.fill(Qt::blue);
    // A single pixel at the tile's origin, so a tile cut off at the right or lower edge of the
    // page still shows its mark.
    tile.setPixelColor(0, 0, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");

    OvItem *item = mBoard->board.downloadFinished(true, QUrl("http://h/tile.png"), QUrl(), "image/png", bytes,
                                                  QPointF(), QSize(), false, true, false, eItemActionType_None, 2);
    // Called with the background flag set and 2 as last argument, the board returns the finished
    // mosaic as one pixmap item rather than an item per tile.
    auto *background = dynamic_cast<OvGraphicsPixmapItem *>(item);
    QVERIFY(background);
    QCOMPARE(scene()->backgroundObject(), background);
    QCOMPARE(scene()->backgroundObjectUrl(), QUrl("http://h/tile.png"));
    const QImage page = background->pixmap().toImage();
    QCOMPARE(page.size(), QSize(1280, 960));
    // Exact colours can be compared because the tiles are drawn at their own size, with no scaling
    // to blend the red into the blue.
    int corners = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            corners += page.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    }
    // 1280 / 100 = 12.8 takes 13 columns and 960 / 100 = 9.6 takes 10 rows, the last of each cut
    // off: 130 tiles in all.
    QCOMPARE(corners, 13 * 10);
    // The origin of the last tile, column 12 and row 9; the pixel after it is the page's last one
    // and shows that the cut tile reaches the corner.
    QCOMPARE(page.pixelColor(1200, 900), QColor(Qt::red));
    QCOMPARE(page.pixelColor(1279, 959), QColor(Qt::blue));

    // A picture that cannot be decoded has no sides to step by: nothing is
    // tiled and the page keeps its background.
    QVERIFY(!mBoard->board.downloadFinished(true, QUrl("http://h/broken.png"), QUrl(), "image/png", "not a picture",
                                            QPointF(), QSize(), false, true, false, eItemActionType_None, 2));
    // The earlier mosaic is still the background object, so a failed replacement does not remove
    // it first.
    QCOMPARE(scene()->backgroundObject(), background);
    QCOMPARE(mBoard->message(), QStringLiteral("Downloading content http://h/broken.png failed"));
}

void tst_OvBoardControllerIntake::localBackgroundIsOneUndoStep()
{
    const QString file = mFiles.filePath("background.png");
    QVERIFY(writeFile(file, png(QSize(64, 48))));
    mBoard->board.downloadURL(QUrl::fromLocalFile(file), QString(), QPointF(), QSize(), true, true, 1);
    // A local background is placed during the call, without the queue, so the stack can be read at
    // once.
    QCOMPARE(mBoard->stack.count(), 1);
    // Recording has to be on again after the swap, or the user's next changes could not be undone.
    QVERIFY(scene()->isUndoRecording());
    // Remembered to recognise it later among the items that the second command took out.
    QGraphicsItem *first = scene()->backgroundObject();
    QVERIFY(first);
    QCOMPARE(first->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::FixedBackgroundLayer));

    // Another one: the old background out, the new one in, one step.
    mBoard->board.downloadURL(QUrl::fromLocalFile(file), QString(), QPointF(), QSize(), true, false, 0);
    QCOMPARE(mBoard->stack.count(), 2);
    // Index 1 is the second step. Its two sets are compared whole, so the swap must contain the
    // old and the new background and nothing else.
    const auto *command = dynamic_cast<const OvGraphicsItemUndoCommand *>(mBoard->stack.command(1));
    QVERIFY(command);
    QCOMPARE(command->removedItems(), QSet<QGraphicsItem *>({first}));
    QCOMPARE(command->addedItems(), QSet<QGraphicsItem *>({scene()->backgroundObject()}));

    // A file that gives no picture changes nothing, and leaves the
    // recording on.
    mBoard->board.downloadURL(QUrl::fromLocalFile(mFiles.filePath("none.png")), QString(), QPointF(), QSize(), true);
    QCOMPARE(mBoard->stack.count(), 2);
    QVERIFY(scene()->isUndoRecording());
}

void tst_OvBoardControllerIntake::linkWidgets()
{
    OvBoardController &board = mBoard->board;
    // A link description: its root's children, the height not given.
    board.downloadFinished(true, QUrl::fromLocalFile("/lib/e.lnk"), QUrl(), "internal/link",
                           "<link><src>http://e/x</src><width>320</width></link>", QPointF(), QSize());
    // The type alone marks the bytes as a link description; the .lnk file named in the address
    // does not exist and is not read.
    QCOMPARE(w3cWidgets(scene()).size(), 1);
    OvGraphicsW3CWidgetItem *link = w3cWidgets(scene()).first();
    QVERIFY(packageText(link, "config.xml").contains("width=\"320\""));
    // A missing dimension is written as -1 in the package, while the width given is used as it
    // stands.
    QVERIFY(packageText(link, "config.xml").contains("height=\"-1\""));
    // The start page does not contain the target but sends the browser there with a refresh after
    // 0 seconds.
    QVERIFY(packageText(link, link->startFile()).contains("content=\"0; http://e/x\""));
    // The tool becomes the selector, yet the widget itself is left unselected, unlike a picture.
    QVERIFY(!link->isSelected());
    // For a link the source is the package made for it, not the address it leads to.
    QCOMPARE(link->sourceUrl(), link->widgetUrl());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));

    // Its HTML element is the page as given.
    board.downloadFinished(true, QUrl::fromLocalFile("/lib/h.lnk"), QUrl(), "internal/link",
                           "<link><html>&lt;b&gt;bold&lt;/b&gt;</html><src>http://e/y</src></link>", QPointF(),
                           QSize());
    QCOMPARE(w3cWidgets(scene()).size(), 2);

    // A bookmark file, copied into the document by the queue: its address
    // in a 640 x 480 widget.
    const QString bookmark = mFiles.filePath("page.bkm");
    // The line break at the end belongs to the file and not to the address; the exact redirect
    // line checked below would not match if it stayed.
    QVERIFY(writeFile(bookmark, "http://e/page\r\n"));
    QSignalSpy finished(OvDownloadManager::downloadManager(), &OvDownloadManager::allDownloadsFinished);
    board.downloadURL(QUrl::fromLocalFile(bookmark));
    // Even a local bookmark is copied by the queue, so the widget exists only after the wait.
    QVERIFY(finished.wait(10000));
    QCOMPARE(w3cWidgets(scene()).size(), 3);
    OvGraphicsW3CWidgetItem *marked = nullptr;
    // Looked up by the address in its page, since the scene does not list widgets in the order
    // they were added.
    for (OvGraphicsW3CWidgetItem *widget : w3cWidgets(scene())) {
        if (packageText(widget, widget->startFile()).contains("http://e/page"))
            marked = widget;
    }
    QVERIFY(marked);
    QVERIFY(packageText(marked, "config.xml").contains("width=\"640\""));
    QVERIFY(packageText(marked, "config.xml").contains("height=\"480\""));
    const QString redirect = packageText(marked, marked->startFile());
    // Quote and bracket follow the address directly, which shows that the trailing line break was
    // removed.
    QVERIFY(redirect.contains("<meta http-equiv=\"refresh\" content=\"0; http://e/page\">\r\n"));
    QVERIFY(redirect.contains("    <body>\r\n        Redirect to target...\r\n    </body>\r\n"));

    // Media and pictures are shown themselves: five spaces, one start tag, a
    // line feed; line breaks of the address go first.
    board.addLinkToPage("/videos/\nclip.avi\r", QSize(320, 240), QPointF(), QString());
    board.addLinkToPage("http://e/sound.mp3", QSize(320, 240), QPointF(), QString());
    board.addLinkToPage("http://e/p.png", QSize(320, 240), QPointF(), QString());
    QStringList pages;
    // Collects the start pages of all widgets on the page; the checks below then need not know
    // which widget came from which call.
    for (OvGraphicsW3CWidgetItem *widget : w3cWidgets(scene()))
        pages << packageText(widget, widget->startFile());
    const auto holds = [&pages](const QString &text) {
        return std::any_of(pages.cbegin(), pages.cend(), [&text](const QString &page) { return page.contains(text); });
    };
    // The line feed inside the address and the carriage return at its end are both gone, and the
    // .avi ending still leads to a video tag.
    QVERIFY(holds("\n     <video src=\"/videos/clip.avi\" controls=\"controls\">\n\n"));
    QVERIFY(holds("\n     <audio src=\"http://e/sound.mp3\" controls=\"controls\">\n\n"));
    QVERIFY(holds("\n     <img src=\"http://e/p.png\">\n\n"));
    // Only the start tag is written for media.
    QVERIFY(!holds("</video>"));
}

void tst_OvBoardControllerIntake::linkAddressesCannotLeaveTheirAttribute()
{
    OvBoardController &board = mBoard->board;
    // The quote would end the src attribute and the rest would become markup. The .mp4 ending
    // sends it through the video page, while the next address goes through the redirect page, so
    // both templates are covered.
    board.addLinkToPage("http://e/x\"><script>alert(1)</script>.mp4", QSize(100, 100), QPointF(), QString());
    board.addLinkToPage("http://e/page?a=1&b=\"2\"", QSize(100, 100), QPointF(), QString());
    // Both addresses still become widgets: they are escaped, not refused.
    QCOMPARE(w3cWidgets(scene()).size(), 2);
    for (OvGraphicsW3CWidgetItem *widget : w3cWidgets(scene())) {
        const QString page = packageText(widget, widget->startFile());
        QVERIFY2(!page.contains("<script>") && !page.contains("\"2\""), qPrintable(page));
        // Also proves that the page was read at all, since an unreadable one would be empty and
        // pass the check before it.
        QVERIFY(page.contains("&quot;"));
    }
    // Addresses that would run or carry content themselves are not links.
    board.addLinkToPage("javascript:alert(1)", QSize(100, 100), QPointF(), QString());
    board.addLinkToPage("data:text/html,<script>alert(1)</script>", QSize(100, 100), QPointF(), QString());
    // The same rule for an address from a link description, with the scheme in mixed case.
    board.downloadFinished(true, QUrl::fromLocalFile("/lib/j.lnk"), QUrl(), "internal/link",
                           "<link><src>JavaScript:alert(1)</src></link>", QPointF(), QSize());
    // Still the two from before, so none of the three refused addresses left a widget behind.
    QCOMPARE(w3cWidgets(scene()).size(), 2);
}

void tst_OvBoardControllerIntake::tools_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("itemType");
    QTest::newRow("compass") << "olvaneTool://olvane/compass" << int(OvGraphicsItemType::CompassItemType);
    QTest::newRow("ruler") << "olvaneTool://olvane/ruler" << int(OvGraphicsItemType::RulerItemType);
    QTest::newRow("protractor") << "olvaneTool://olvane/protractor" << int(OvGraphicsItemType::ProtractorItemType);
    QTest::newRow("triangle") << "olvaneTool://olvane/triangle" << int(OvGraphicsItemType::TriangleItemType);
    QTest::newRow("cache") << "olvaneTool://olvane/cache" << int(OvGraphicsItemType::CacheItemType);
    QTest::newRow("mask") << "olvaneTool://olvane/mask" << int(OvGraphicsItemType::CurtainItemType);
    QTest::newRow("aristo") << "olvaneTool://olvane/aristo" << int(OvGraphicsItemType::AristoItemType);
    // The magnifier is not an item of the page, so there is no type to count; 0 makes tools() ask
    // the scene for it instead.
    QTest::newRow("magnifier") << "olvaneTool://olvane/magnifier" << 0;
}

void tst_OvBoardControllerIntake::tools()
{
    QFETCH(QString, id);
    QFETCH(int, itemType);
    OvBoardController &board = mBoard->board;
    // Not while two users share the board, and without a word.
    OvApplicationController::splitMode = 1;
    board.downloadURL(QUrl(id), QString(), QPointF(40, 30));
    // In the magnifier's row the type 0 matches no item, so this check holds by itself and the
    // next one does the work.
    QVERIFY(itemsOfType(scene(), itemType).isEmpty());
    QVERIFY(!scene()->controlMagnifier());
    QCOMPARE(mBoard->message(), QString());
    // Back to a single user. The mode is static and would otherwise also hold for the tests that
    // follow.
    OvApplicationController::splitMode = 0;

    // The same call as above, so the split mode alone makes the difference.
    board.downloadURL(QUrl(id), QString(), QPointF(40, 30));
    if (itemType)
        QCOMPARE(itemsOfType(scene(), itemType).size(), 1);
    else
        QVERIFY(scene()->controlMagnifier());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
    QCOMPARE(mBoard->message(), QString());
    // Placing a tool is not a step that can be undone, unlike adding a picture or a widget.
    QCOMPARE(mBoard->stack.count(), 0);

    board.downloadURL(QUrl("olvaneTool://olvane/hammer"));
    // The scheme appears in lower case because QUrl already holds it that way.
    QCOMPARE(mBoard->message(), QStringLiteral("Unknown tool type olvanetool://olvane/hammer"));
}

void tst_OvBoardControllerIntake::zippedWidgets()
{
    OvBoardController &board = mBoard->board;
    const QString document = board.selectedDocument()->persistencePath();
    // Names a start page other than the usual index file, so the package works only if this entry
    // is honoured.
    const QByteArray config = "<widget xmlns=\"http://www.w3.org/ns/widgets\"><content src=\"start.html\"/></widget>";
    // A package folder in the archive.
    const QByteArray packaged = zip({{"clock.wgt/config.xml", config}, {"clock.wgt/start.html", "<p>clock</p>"}});
    auto *clock = dynamic_cast<OvGraphicsW3CWidgetItem *>(
        board.downloadFinished(true, QUrl("http://h/clock.wgt"), QUrl(), "application/widget", packaged, QPointF(),
                               QSize()));
    QVERIFY(clock);
    QVERIFY(clock->isSelected());
    // The source is the local folder unpacked from the archive and carries the archive's own
    // folder name, although the bytes came from a web address.
    QVERIFY(clock->sourceUrl().toLocalFile().endsWith("/clock.wgt"));
    const QString stored = clock->storageFolderUrl().toLocalFile();
    QCOMPARE(QFileInfo(stored).absolutePath(), document + "/widgets");
    // In the document the package is named after the item's uuid, so two copies of one widget do
    // not collide. toString() writes the uuid with its braces here.
    QCOMPARE(QFileInfo(stored).fileName(), clock->uuid().toString() + ".wgt");
    QCOMPARE(readFile(stored + "/start.html"), QByteArray("<p>clock</p>"));
    // The snapshot lies beside the package folder, and its name has no braces.
    QCOMPARE(clock->snapshotFileUrl().toLocalFile(),
             document + "/widgets/" + clock->uuid().toString(QUuid::WithoutBraces) + ".png");
    // Storing the package and placing the widget make a single undo step.
    QCOMPARE(mBoard->stack.count(), 1);

    // The package files at the top of the archive.
    const QByteArray flat = zip({{"config.xml", config}, {"start.html", "<p>flat</p>"}});
    const QUrl unpacked = OvBoardController::expandWidgetToTempDir(flat, "wgt");
    // The archive has no package folder, so the target folder itself gets the extension passed in.
    QVERIFY(unpacked.toLocalFile().endsWith(".wgt"));
    QCOMPARE(readFile(unpacked.toLocalFile() + "/start.html"), QByteArray("<p>flat</p>"));
    // Unpacked below a folder of the run, which goes at its end.
    const QString runFolder = QFileInfo(unpacked.toLocalFile()).absolutePath();
    QVERIFY(QFileInfo(runFolder).fileName().startsWith(QCoreApplication::applicationName()));
    // Removes the temporary folders recorded so far, so what was unpacked has to be read before
    // this call.
    OvFileSystemUtils::deleteRecordedTempDirs();
    QVERIFY(!QFileInfo::exists(runFolder));

    // An Apple widget is kept in the document too and is not selected.
    const QByteArray apple = zip({{"Info.plist", "<plist/>"}, {"main.html", "<p>apple</p>"}});
    auto *appleWidget = dynamic_cast<OvGraphicsAppleWidgetItem *>(
        board.downloadFinished(true, QUrl("http://h/w.wdgt"), QUrl(), "application/vnd.apple-widget", apple,
                               QPointF(), QSize()));
    QVERIFY(appleWidget);
    QVERIFY(!appleWidget->isSelected());
    QCOMPARE(QFileInfo(appleWidget->widgetUrl().toLocalFile()).absolutePath(), document + "/widgets");
    // Differs from the W3C widget above: an Apple widget keeps the web address as its source.
    QCOMPARE(appleWidget->sourceUrl(), QUrl("http://h/w.wdgt"));
}

void tst_OvBoardControllerIntake::hostileOrDamagedWidgetArchives_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("data");
    // The first entry is harmless and only the second leads out of the folder, so the test can
    // tell a refusal of the whole archive from one that merely skips the bad entry.
    const QList<QPair<QString, QByteArray>> slip = {{"config.xml", "<widget/>"}, {"../escaped.txt", "out"}};
    const QList<QPair<QString, QByteArray>> absolute = {{"config.xml", "<widget/>"}, {"/tmp/escaped.txt", "out"}};
    const QByteArray whole = zip({{"config.xml", "<widget/>"}, {"index.html", QByteArray(4000, 'x')}});
    QTest::newRow("W3C, entry leads out") << "application/widget" << zip(slip);
    QTest::newRow("W3C, absolute entry") << "application/widget" << zip(absolute);
    // A zip file keeps its directory of entries at the end, so losing the last 60 bytes damages
    // the part needed to open it.
    QTest::newRow("W3C, truncated") << "application/widget" << whole.left(whole.size() - 60);
    QTest::newRow("W3C, no archive") << "application/widget" << QByteArray("<html>not a zip</html>");
    QTest::newRow("Apple, entry leads out") << "application/vnd.apple-widget" << zip(slip);
    // Begins with the signature of a zip entry but has nothing usable after it, so looking at the
    // first bytes is not enough.
    QTest::newRow("Apple, no archive") << "application/vnd.apple-widget" << QByteArray("PK\x03\x04 broken");
}

void tst_OvBoardControllerIntake::hostileOrDamagedWidgetArchives()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, data);
    // Entries are unpacked below this folder, so a path that climbs out could end up here.
    const QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString document = mBoard->board.selectedDocument()->persistencePath();
    // No item is returned for any of the rows, and the same message covers an unreadable archive
    // and a refused one.
    QVERIFY(!mBoard->board.downloadFinished(true, QUrl("http://h/w.zip"), QUrl(), type, data, QPointF(), QSize()));
    QCOMPARE(mBoard->message(), QStringLiteral("Downloading content http://h/w.zip failed"));
    QVERIFY(scene()->isEmpty());
    // The folder may be missing or empty; a package stored halfway would show here.
    QVERIFY(!QFileInfo::exists(document + "/widgets") || QDir(document + "/widgets").isEmpty());
    // Nothing beside the folders of the run, in them, or in the documents.
    QVERIFY(!QFileInfo::exists(temporary + "/escaped.txt"));
    QVERIFY(!QFileInfo::exists("/tmp/escaped.txt"));
    // The folders used for unpacking start with the application's name, as zippedWidgets() checks,
    // and are found by it.
    const QStringList runFolders =
        QDir(temporary).entryList({QCoreApplication::applicationName() + "*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Without a single folder the loop below would check nothing and still pass.
    QVERIFY(!runFolders.isEmpty());
    for (const QString &folder : runFolders)
        QCOMPARE(filesNamed(temporary + "/" + folder, "escaped.txt"), QStringList());
    // Searches from the folder above the document, so a file that slipped into a neighbouring
    // document is found too.
    QCOMPARE(filesNamed(QFileInfo(document).absolutePath(), "escaped.txt"), QStringList());
}

void tst_OvBoardControllerIntake::localVideoGoesThroughTheQueue()
{
    const QString film = mFiles.filePath("lesson.avi");
    QVERIFY(writeFile(film, "frames"));
    QSignalSpy finished(OvDownloadManager::downloadManager(), &OvDownloadManager::allDownloadsFinished);
    mBoard->board.downloadURL(QUrl::fromLocalFile(film), QString(), QPointF(10, 10));
    // Directly after the call nothing is placed yet: the file is local, but it is copied first and
    // the event loop has not run.
    QVERIFY(itemsOfType(scene(), OvGraphicsItemType::MediaItemType).isEmpty());
    QVERIFY(finished.wait(10000));

    const QList<QGraphicsItem *> media = itemsOfType(scene(), OvGraphicsItemType::MediaItemType);
    QCOMPARE(media.size(), 1);
    auto *video = static_cast<OvGraphicsMediaItem *>(media.first());
    const QString videos = mBoard->board.selectedDocument()->persistencePath() + "/videos";
    // Played from the copy the queue stored, with no second copy; named
    // after it, so that its page finds the file again.
    QCOMPARE(QDir(videos).entryList(QDir::Files).size(), 1);
    QCOMPARE(QFileInfo(video->mediaFileUrl().toLocalFile()).absolutePath(), videos);
    QCOMPARE(readFile(video->mediaFileUrl().toLocalFile()), QByteArray("frames"));
    QCOMPARE(QFileInfo(video->mediaFileUrl().toLocalFile()).completeBaseName(), video->uuid().toString());
    // The source names the user's own file, while the item plays the copy in the document.
    QCOMPARE(video->sourceUrl(), QUrl::fromLocalFile(film));
    // Local content arrives without a message, although it went through the queue.
    QCOMPARE(mBoard->message(), QString());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
}

void tst_OvBoardControllerIntake::mediaSlots()
{
    OvBoardController &board = mBoard->board;
    const QString videos = board.selectedDocument()->persistencePath() + "/videos";
    const QString audios = board.selectedDocument()->persistencePath() + "/audios";
    const QString film = mFiles.filePath("where.avi");
    QVERIFY(writeFile(film, "frames"));

    // Played where it lies: nothing copied.
    OvGraphicsMediaItem *inPlace = board.addVideo(QUrl::fromLocalFile(film), false, QPointF());
    QVERIFY(inPlace);
    QCOMPARE(inPlace->mediaFileUrl(), QUrl::fromLocalFile(film));
    // An empty list also results when the folder does not exist, so this holds whether or not the
    // document has created it.
    QVERIFY(QDir(videos).entryList(QDir::Files).isEmpty());

    // Copied first, into the folder of its kind.
    OvGraphicsMediaItem *copied = board.addAudio(QUrl::fromLocalFile(film), false, QPointF(), true);
    QVERIFY(copied);
    // The method called decides the folder, not the extension: the same .avi file goes to the
    // audios.
    QCOMPARE(QFileInfo(copied->mediaFileUrl().toLocalFile()).absolutePath(), audios);
    // Copying changes only the file that is played; the origin is remembered as given.
    QCOMPARE(copied->sourceUrl(), QUrl::fromLocalFile(film));

    // A file that is not there cannot be copied.
    QVERIFY(!board.addVideo(QUrl::fromLocalFile(mFiles.filePath("gone.avi")), false, QPointF(), true));
    // The copy fails before an item is made, so a null pointer comes back and the reason is shown.
    QCOMPARE(mBoard->message(), QStringLiteral("Add file operation failed: file copying error"));

    // Bytes from the web are stored under the uuid of the item.
    auto *fetched = dynamic_cast<OvGraphicsMediaItem *>(board.downloadFinished(
        true, QUrl("http://h/films/talk.mp4"), QUrl(), "video/mp4", "web frames", QPointF(), QSize(), false));
    QVERIFY(fetched);
    // The uuid keeps the stored name unique, and the .mp4 ending is kept for the player; nothing
    // of the name talk remains.
    QCOMPARE(fetched->mediaFileUrl().toLocalFile(), videos + "/" + fetched->uuid().toString() + ".mp4");
    QCOMPARE(readFile(fetched->mediaFileUrl().toLocalFile()), QByteArray("web frames"));
    QCOMPARE(fetched->sourceUrl(), QUrl("http://h/films/talk.mp4"));
}

void tst_OvBoardControllerIntake::flashWrappers()
{
    OvBoardController &board = mBoard->board;
    // The signal carries the folder of the written package, which is the only way for the test to
    // learn its name.
    QSignalSpy written(&board, &OvBoardController::npapiWidgetCreated);
    auto *animation = dynamic_cast<OvGraphicsW3CWidgetItem *>(board.downloadFinished(
        true, QUrl("http://h/anim.swf"), QUrl(), "application/x-shockwave-flash", "FWS flash", QPointF(), QSize()));
    QVERIFY(animation);
    QCOMPARE(written.count(), 1);
    const QString package = written.first().first().toString();
    QCOMPARE(animation->widgetUrl(), QUrl::fromLocalFile(package));
    // Flash wrappers are written to the user's interactive folder, outside the document, and so
    // can be used again.
    QCOMPARE(QFileInfo(package).absolutePath(), OvSettings::userInteractiveDirectory() + "/Web");
    // Four fifths of a 1280 x 960 page.
    QCOMPARE(animation->size(), QSizeF(1024, 768));
    // The default size, used because the size passed was empty, is also written into the package.
    QVERIFY(packageText(animation, "config.xml").contains("width=\"1024\""));
    QVERIFY(packageText(animation, "config.xml").contains("height=\"768\""));
    // The movie's file name is not fixed, so it is found by its extension; exactly one must be
    // there.
    const QStringList movies = QDir(package).entryList({"*.swf"}, QDir::Files);
    QCOMPARE(movies.size(), 1);
    QCOMPARE(readFile(package + "/" + movies.first()), QByteArray("FWS flash"));

    // Told by its name: a type without a page template takes the template
    // of its extension.
    auto *named = dynamic_cast<OvGraphicsW3CWidgetItem *>(board.downloadFinished(
        true, QUrl("http://h/movie.swf"), QUrl(), "application/octet-stream", "FWS", QPointF(), QSize(300, 200)));
    QVERIFY(named);
    // A size passed by the caller takes the place of the four fifths.
    QCOMPARE(named->size(), QSizeF(300, 200));
    QVERIFY(packageText(named, "index.htm").contains("type=\"application/x-shockwave-flash\""));
}

void tst_OvBoardControllerIntake::simulationPackages()
{
    OvBoardController &board = mBoard->board;
    QSignalSpy written(&board, &OvBoardController::npapiWidgetCreated);
    // Two Flash files in different folders, and the first with its extension in capitals: it must
    // be found whatever its case, and the first one is taken.
    const QByteArray package = zip({{"alpha/contents/First.SWF", "first"},
                                    {"alpha/readme.txt", "read me"},
                                    {"beta/contents/second.swf", "second"}});
    const QUrl address("http://phet.colorado.edu/sims/waves.jar");
    auto *simulation = dynamic_cast<OvGraphicsW3CWidgetItem *>(
        board.downloadFinished(true, address, QUrl(), "application/java-archive", package, QPointF(), QSize()));
    QVERIFY(simulation);
    QCOMPARE(simulation->sourceUrl(), address);
    // The movie lies at the top of the widget, without the alpha/contents folders it had in the
    // archive, and keeps the case of its name.
    QCOMPARE(readFile(simulation->widgetUrl().toLocalFile() + "/First.SWF"), QByteArray("first"));
    // Unlike a plain Flash file, a simulation does not announce a new package.
    QCOMPARE(written.count(), 0);

    // Without a Flash file nothing is placed, and nothing said.
    QVERIFY(!board.downloadFinished(true, address, QUrl(), "application/java-archive",
                                    zip({{"alpha/contents/notes.txt", "x"}}), QPointF(), QSize()));
    // Has no type and no readable archive, and must end the same quiet way. The count below shows
    // that only the first package was placed.
    QVERIFY(!board.downloadFinished(true, address, QUrl(), "", "not an archive", QPointF(), QSize()));
    QCOMPARE(w3cWidgets(scene()).size(), 1);
}

void tst_OvBoardControllerIntake::pdfPages()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = board.selectedDocument();
    // A date far in the past, so any update made by the import is visible without depending on the
    // clock.
    document->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2000-01-01T00:00:00Z"));

    // From the disk: the file itself.
    const QString local = mFiles.filePath("notes.pdf");
    QVERIFY(writeFile(local, "%PDF local"));
    // Null is the result even on success, as an import adds pages to the document instead of an
    // item to the page. The bytes are left empty because the file is read from disk.
    QVERIFY(!board.downloadFinished(true, QUrl::fromLocalFile(local), QUrl(), "", QByteArray(), QPointF(), QSize()));
    QCOMPARE(mPdfImporter->paths, QStringList({local}));
    // The page from init() and one from the importer.
    QCOMPARE(document->pageCount(), 2);
    // The board shows the first page added, and its page strip lists every
    // page at once.
    QCOMPARE(board.activeSceneIndex(), 1);
    QCOMPARE(board.pageCount(), 2);
    QVERIFY(document->metaData(OvDocumentProxy::updatedAtKey).toString() != "2000-01-01T00:00:00Z");

    // From the web, through the queue: imported from a file of its own,
    // which is gone afterwards.
    QSignalSpy finished(OvDownloadManager::downloadManager(), &OvDownloadManager::allDownloadsFinished);
    board.downloadURL(mServer->url("/static/paper.pdf"));
    // The import happens at the end of the queue's work, so the importer's lists may be read only
    // after this wait.
    QVERIFY(finished.wait(10000));
    QCOMPARE(mPdfImporter->paths.size(), 2);
    // The importer keeps the contents at the time of the import; the file itself can no longer be
    // read here.
    QCOMPARE(mPdfImporter->contents.last(), QByteArray("%PDF-1.4 fixture"));
    // The last recorded path is a temporary copy, while the first import used the user's own file.
    QVERIFY(!QFileInfo::exists(mPdfImporter->paths.last()));
    // Its messages name the file the user took from the web, not the copy.
    QCOMPARE(QFileInfo(mPdfImporter->paths.last()).fileName(), QStringLiteral("paper.pdf"));
    QCOMPARE(mBoard->message(), QStringLiteral("Import of file paper.pdf successful."));
    QCOMPARE(document->pageCount(), 3);
    // The page added last has index 2, so the view moves on although an earlier import already
    // added a page.
    QCOMPARE(board.activeSceneIndex(), 2);
    QCOMPARE(board.pageCount(), 3);
}

// The pages hold media items, whose widgets must go while the application
// still exists, as the application's own shutdown does it.
void tst_OvBoardControllerIntake::cleanupTestCase()
{
    // cleanup() has already released the last board, so nothing still shows a page when the
    // documents' scenes go.
    OvPersistenceManager::destroyInstance();
}

// Creates the application object that the window and its items need before the first slot runs.
QTEST_MAIN(tst_OvBoardControllerIntake)
#include "tst_OvBoardControllerIntake.moc"
