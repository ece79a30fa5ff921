/*
 * Checks how page content travels between an OvGraphicsScene and the document folder through
 * OvSvgSubsetAdaptor. Many tests put items on a scene, save it as page001.svg, inspect the XML and
 * the stored files, then load the bytes into a second scene and compare; others start from page
 * XML written by hand. For each row init() makes a fresh document and scene, and cleanup() drops
 * them again. The folder above the document belongs to the same row and holds files a page must
 * not reach. The adaptor keeps some state from a load to a later save.
 */
#include <QtTest>

#include <QDomDocument>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "app/OvTextFunctions.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <memory>

using namespace OvPageTest;
using namespace OvStorageTest;

namespace {

// Attributes are looked up by namespace and not by prefix, so this must equal the URI that the
// page files bind to xlink.
const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");

// The bytes depend on the colour alone, so a test can tell a kept file from a rewritten one by
// comparing whole contents, as with blue against yellow.
QByteArray drawing(const QString &color)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">"
                          "<rect width=\"40\" height=\"30\" fill=\"%1\"/></svg>")
        .arg(color)
        .toUtf8();
}

// The same 40 x 30 size as drawing(). Several tests recognise a loaded picture by that size alone,
// so a change here has to be made in their QSize(40, 30) checks too.
QPixmap picture(const QColor &color)
{
    QPixmap pixmap(40, 30);
    pixmap.fill(color);
    return pixmap;
}

// Members of groups are found as well, because QGraphicsScene::items() also lists child items. The
// dynamic_cast matches subclasses, so asking for OvGraphicsWidgetItem finds W3C and Apple widgets
// alike. The pointers stay owned by the scene and must not be used once it is gone.
template <typename T>
QList<T *> itemsOf(QGraphicsScene *scene)
{
    QList<T *> found;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (auto *typed = dynamic_cast<T *>(item))
            found.append(typed);
    }
    return found;
}

// The elements of the given name anywhere in the page file.
QList<QDomElement> elements(const QByteArray &page, const QString &name)
{
    QDomDocument document;
    // The true turns on namespace processing, without which attributeNS() would not find the xlink
    // and ov attributes. An empty page, which save() returns on failure, gives an empty list.
    document.setContent(page, true);
    QList<QDomElement> found;
    const QDomNodeList nodes = document.elementsByTagName(name);
    for (int i = 0; i < nodes.size(); ++i)
        found.append(nodes.at(i).toElement());
    return found;
}

// The page's strokes groups, pictures and texts from the lowest up, each
// named by its kind, with their own z values.
QList<QPair<QString, qreal>> stacking(QGraphicsScene *scene)
{
    QList<QPair<QString, qreal>> found;
    // The order is the one the scene shows, while the value recorded below is the item's own z. A
    // selected item is shown raised, so the two agree only after the selection is cleared.
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        const QString kind = item->type() == OvGraphicsStrokesGroup::Type  ? "ink"
                             : item->type() == OvGraphicsPixmapItem::Type ? "picture"
                             : item->type() == OvGraphicsTextItem::Type   ? "text"
                                                                          : QString();
        // Items of other types, such as the single strokes inside a strokes group, have no kind
        // and are left out, so the list holds one entry for a whole group of strokes.
        if (!kind.isEmpty())
            found.append({kind, OvGraphicsItem::ownZValue(item)});
    }
    return found;
}

// Drops the z values for checks that care about the order alone.
QStringList kinds(const QList<QPair<QString, qreal>> &stacked)
{
    QStringList names;
    for (const auto &entry : stacked)
        names.append(entry.first);
    return names;
}

// Every file below the folder, as paths relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden files are listed too, so that a leftover under a dotted name would show. A folder
    // that does not exist gives an empty list, just like an empty one.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator's order depends on the file system. Sorted, two listings can be compared
    // directly, as the widget test does with a package and its copy.
    files.sort();
    return files;
}

} // namespace

// Qt Test runs the slots in the order declared here, wherever their bodies stand, and calls init()
// and cleanup() around every data row. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending.
class tst_OvSvgSubsetContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureStoredOnceAndReadBack();
    void backgroundPictureTakesTheDocumentsImageName();
    void svgDrawingIsNotRewritten();
    void outsideRendererShowsPicturesAndDrawings();
    void embeddedFilesAreNeverStoredEmpty_data();
    void embeddedFilesAreNeverStoredEmpty();
    void imageHrefs_data();
    void imageHrefs();
    void pdfPagesShareOneStoredFile();
    void pdfHrefs_data();
    void pdfHrefs();
    void mediaHrefs_data();
    void mediaHrefs();
    void mediaReadFromThisDocument_data();
    void mediaReadFromThisDocument();
    void widgetPackageCopiedOnceWithSnapshotAndPreferences();
    void failedPackageCopyLeavesNoPackage();
    void frozenWidgetNeedsItsSnapshot();
    void widgetSources_data();
    void widgetSources();
    void textColoursAndContent();
    void olderFontFormAndPointSizes();
    void textPicturesStayInsideTheDocument();
    void hostilePageReadsAndWritesNothingOutside();
    void textResourcesComeFromTheDocumentOnly_data();
    void textResourcesComeFromTheDocumentOnly();
    void pastedAndDroppedHtmlLoadsNothingOutside();
    void deeplyNestedTablesAreFlattened_data();
    void deeplyNestedTablesAreFlattened();
    void specialPictureFilesAreNotRead_data();
    void specialPictureFilesAreNotRead();
    void drawingShowsThePicturesBesideIt();
    void groupsKeepMembersLockAndAction();
    void groupElements_data();
    void groupElements();
    void nestedGroupsComeBackWhole();
    void manyGroupsOfTwo();
    void inkKeepsItsStackingOnReopen_data();
    void inkKeepsItsStackingOnReopen();
    void newItemsGoOnTopOfAReopenedPage_data();
    void newItemsGoOnTopOfAReopenedPage();

private:
    QByteArray save(OvGraphicsScene *scene);
    OvGraphicsScene *load(const QByteArray &page);
    // Without an argument this is the document folder itself. Tests take
    // QFileInfo(docPath()).path() to get the folder above it, which counts as outside the
    // document.
    QString docPath(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? mDocument->persistencePath() : mDocument->persistencePath() + '/' + relative;
    }

    // Made once in initTestCase() and kept for the whole run. The messages its board collects
    // therefore add up over the tests, and a test that counts them has to clear the list first. As
    // the first member it is destroyed last, after the scene, the document and the temporary
    // folder.
    std::unique_ptr<OvTestEnvironment> mInk;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

void tst_OvSvgSubsetContent::initTestCase()
{
    mInk.reset(new OvTestEnvironment);
    QVERIFY(mDir.isValid());
}

void tst_OvSvgSubsetContent::init()
{
    // The path is built from the function name, the row name and doc, so the row "parent steps" of
    // imageHrefs works in imageHrefs_parent_steps/doc. A test without rows has no tag and gets a
    // folder ending in an underscore. The extra level gives each row its own surroundings outside
    // the document. A row name with slashes in it just makes more folders, which mkpath creates.
    mDocument.reset(new OvDocumentProxy(mDir.filePath(QString(QTest::currentTestFunction()) + "_"
                                                      + QString(QTest::currentDataTag()).replace(' ', '_')
                                                      + "/doc")));
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
    mScene.reset(new OvGraphicsScene(mDocument.get(), false));
    mScene->setNominalSize(1024, 768);
}

// Runs after failed rows as well. The scene was built on the raw document pointer, so it has to go
// first.
void tst_OvSvgSubsetContent::cleanup()
{
    mScene.reset();
    mDocument.reset();
}

// Writes the scene as page index 1 and returns the bytes of the resulting page001.svg, or an empty
// array if persistScene fails. The scene is marked modified before each save, as the tests that
// call persistScene themselves also do. The files stored beside the page stay in the document, so
// a later load() of the returned bytes finds them.
QByteArray tst_OvSvgSubsetContent::save(OvGraphicsScene *scene)
{
    scene->setModified(true);
    if (!OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1))
        return QByteArray();
    return readAll(docPath("page001.svg"));
}

// Reads from the bytes given and not from page001.svg, so a page can be loaded that was never
// written. The files it names are still looked up in mDocument. The caller owns the scene, and the
// tests put it in a unique_ptr at once.
OvGraphicsScene *tst_OvSvgSubsetContent::load(const QByteArray &page)
{
    return OvSvgSubsetAdaptor::loadSceneFromBytes(mDocument.get(), page);
}

void tst_OvSvgSubsetContent::pictureStoredOnceAndReadBack()
{
    auto *item = new OvGraphicsPixmapItem();
    item->setPixmap(picture(Qt::red));
    mScene->addItem(item, true);
    item->setPos(100, 50);
    item->delegate()->setAction(new OvGraphicsItemLinkToWebPageAction("http://example.org/"));

    const QByteArray page = save(mScene.get());
    const QList<QDomElement> images = elements(page, "image");
    QCOMPARE(images.size(), 1);
    const QString href = images.first().attributeNS(xlink, "href");
    // The stored name keeps the braces of the uuid: 36 characters of lower-case hex and dashes
    // between them, then .png. The next check ties that name to this item's own uuid.
    QVERIFY2(QRegularExpression("^images/\\{[0-9a-f-]{36}\\}\\.png$").match(href).hasMatch(), qPrintable(href));
    QCOMPARE(href, "images/" + item->uuid().toString() + ".png");
    QCOMPARE(QImageReader(docPath(href)).format(), QByteArray("png"));

    // Stored once: a later save leaves the file; a deleted file comes back.
    QVERIFY(writeAll(docPath(href), "kept"));
    save(mScene.get());
    QCOMPARE(readAll(docPath(href)), QByteArray("kept"));
    // Removing the file is also what makes the reading below possible, since "kept" could not be
    // decoded as a picture.
    QVERIFY(QFile::remove(docPath(href)));
    save(mScene.get());
    QCOMPARE(QImage(docPath(href)).size(), QSize(40, 30));

    std::unique_ptr<OvGraphicsScene> read(load(page));
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(read.get());
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first()->uuid(), item->uuid());
    QCOMPARE(pictures.first()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // Mapping the item's origin through its scene transform gives where it really stands, whether
    // the reader used a position or a transform to put it there.
    QCOMPARE(pictures.first()->sceneTransform().map(QPointF(0, 0)), QPointF(100, 50));
    auto *action = dynamic_cast<OvGraphicsItemLinkToWebPageAction *>(pictures.first()->delegate()->action());
    QVERIFY(action);
    QVERIFY(pictures.first()->flags() & QGraphicsItem::ItemIsMovable);
}

// A background picture is not named after its uuid but after the document's defaultBackgroundImage
// entry, here paper.svg. The name does not choose the format: the file holds PNG data all the
// same.
void tst_OvSvgSubsetContent::backgroundPictureTakesTheDocumentsImageName()
{
    mDocument->setMetaData("defaultBackgroundImage", "paper.svg");
    auto *item = new OvGraphicsPixmapItem();
    item->setPixmap(picture(Qt::green));
    mScene->addItem(item, true);
    mScene->setAsBackgroundObject(item, true, false, 0);

    const QByteArray page = save(mScene.get());
    QCOMPARE(elements(page, "image").first().attributeNS(xlink, "href"), QString("images/paper.svg"));
    // Stored as PNG whatever the name says.
    QCOMPARE(QImageReader(docPath("images/paper.svg")).format(), QByteArray("png"));
}

void tst_OvSvgSubsetContent::svgDrawingIsNotRewritten()
{
    auto *item = new OvGraphicsSvgItem(drawing("blue"));
    mScene->addItem(item, true);
    const QByteArray page = save(mScene.get());
    const QString href = elements(page, "image").first().attributeNS(xlink, "href");
    QCOMPARE(href, "images/" + item->uuid().toString() + ".svg");
    QCOMPARE(readAll(docPath(href)), drawing("blue"));

    // Another drawing of the same size is put in the file's place. The save must leave it alone,
    // and the load below must return yellow, which shows that the drawing comes from the stored
    // file and not from the page or the first item.
    QVERIFY(writeAll(docPath(href), drawing("yellow")));
    save(mScene.get());
    QCOMPARE(readAll(docPath(href)), drawing("yellow"));

    std::unique_ptr<OvGraphicsScene> read(load(page));
    const QList<OvGraphicsSvgItem *> drawings = itemsOf<OvGraphicsSvgItem>(read.get());
    QCOMPARE(drawings.size(), 1);
    QCOMPARE(drawings.first()->fileData(), drawing("yellow"));
    QCOMPARE(drawings.first()->uuid(), item->uuid());
}

// Renders the saved page with a program that knows nothing of this application, so the page has to
// be valid SVG with hrefs that resolve from the page's own folder. A missing rsvg-convert fails
// the test and does not skip it.
void tst_OvSvgSubsetContent::outsideRendererShowsPicturesAndDrawings()
{
    const QString rsvg = tool("rsvg-convert");
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is needed (package librsvg2-bin)");
    auto *red = new OvGraphicsPixmapItem();
    red->setPixmap(picture(Qt::red));
    mScene->addItem(red, true);
    red->setPos(100, 100);
    auto *blue = new OvGraphicsSvgItem(drawing("blue"));
    mScene->addItem(blue, true);
    blue->setPos(300, 200);
    const QByteArray page = save(mScene.get());
    // The page may start at negative coordinates, and the first two numbers of the view box are
    // the scene point drawn at the image's top left corner.
    const QStringList view = elements(page, "svg").first().attribute("viewBox").split(' ');
    QCOMPARE(view.size(), 4);

    const QString output = docPath("rendered.png");
    QVERIFY(!runTool(rsvg, {"-o", output, docPath("page001.svg")}).isNull());
    const QImage rendered(output);
    QVERIFY(!rendered.isNull());
    // Subtracting the view box start turns scene points into pixels, at one pixel per unit. With a
    // start of -512 -384 the scene point (120, 115) is looked up at pixel (632, 499). toInt()
    // gives 0 for a number with a fraction, so this relies on a view box of whole numbers.
    const QPoint origin(-view.at(0).toInt(), -view.at(1).toInt());
    // The red picture covers 100 to 140 by 100 to 130 and the blue drawing 300 to 340 by 200 to
    // 230. The first two points lie inside them, and the third lies clear of both, where the white
    // page shows.
    QCOMPARE(rendered.pixelColor(origin + QPoint(120, 115)), QColor(Qt::red));
    QCOMPARE(rendered.pixelColor(origin + QPoint(320, 215)), QColor(Qt::blue));
    QCOMPARE(rendered.pixelColor(origin + QPoint(200, 300)), QColor(Qt::white));
}

// Two different failures are crossed with two kinds of content: either there is nothing to store,
// or there is content but its folder cannot be made.
void tst_OvSvgSubsetContent::embeddedFilesAreNeverStoredEmpty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folderBlocked");
    QTest::newRow("missing drawing") << "svg" << false;
    QTest::newRow("missing PDF") << "pdf" << false;
    QTest::newRow("drawing folder blocked") << "svg" << true;
    QTest::newRow("PDF folder blocked") << "pdf" << true;
}

// Where there is no content, the page keeps its href but no file may appear, as an empty file
// would pass for the stored one at the next save. Where the folder is blocked, the page must not
// name a file that could not be written, so the href is left out.
void tst_OvSvgSubsetContent::embeddedFilesAreNeverStoredEmpty()
{
    QFETCH(QString, kind);
    QFETCH(bool, folderBlocked);
    const QString folder = kind == "svg" ? "images" : "objects";
    // With a plain file named images or objects in the way, no folder of that name can be created,
    // and opening a file below it fails.
    if (folderBlocked)
        QVERIFY(writeAll(docPath(folder), "a file where the folder belongs"));
    // Items whose files were missing when their page was read.
    QGraphicsItem *item = nullptr;
    if (kind == "svg") {
        item = new OvGraphicsSvgItem(folderBlocked ? drawing("red") : QByteArray());
    } else {
        const QString source = QFileInfo(docPath()).path() + "/one.pdf";
        if (folderBlocked) {
            // The painter is destroyed before the writer at the end of this block, which finishes
            // the PDF. The renderer below must not open it earlier. In the other PDF row this file
            // is never made, so the renderer gets a path to nothing.
            QPdfWriter writer(source);
            QPainter painter(&writer);
            painter.drawText(10, 10, "x");
        }
        item = new OvGraphicsPDFItem(PDFRenderer::rendererForUuid(QUuid::createUuid(), source), 1);
    }
    mScene->addItem(item, true);
    // Each failure has a warning of its own. The pattern repeats the spelling of the message as it
    // is logged, so the two have to be changed together.
    if (folderBlocked)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot open file for writing embeded " + kind
                                                              + " content "));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no " + kind + " content to store for "));
    const QByteArray page = save(mScene.get());
    const QDomElement element = elements(page, kind == "svg" ? "image" : "foreignObject").first();
    // True for the rows with missing content and false for the blocked ones: an item without data
    // still refers to the name its file would have.
    QCOMPARE(element.hasAttributeNS(xlink, "href"), !folderBlocked);
    if (!folderBlocked)
        QVERIFY(filesBelow(docPath(folder)).isEmpty());
}

// The kind column names what must come out of the load. The "empty" kinds differ from "none": an
// href of a known type that leads outside still gives an item, but one without content, while an
// unknown ending gives no item at all.
void tst_OvSvgSubsetContent::imageHrefs_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("kind");
    // A page may hold Windows separators. They have to be read as forward slashes, so this finds
    // images/x.png.
    QTest::newRow("backslashes") << "images\\x.png" << "picture";
    QTest::newRow("drawing") << "images/x.svg" << "drawing";
    QTest::newRow("jpeg") << "images/x.jpg" << "none";
    QTest::newRow("parent steps") << "../outside.png" << "empty picture";
    QTest::newRow("absolute") << "@OUTSIDE@/outside.png" << "empty picture";
    // It starts with images/ like a proper name but climbs two levels, to the folder above the
    // document. A check of the beginning alone would let it through.
    QTest::newRow("drawing outside") << "images/../../outside.svg" << "empty drawing";
}

void tst_OvSvgSubsetContent::imageHrefs()
{
    QFETCH(QString, href);
    QFETCH(QString, kind);
    const QString outside = QFileInfo(docPath()).path();
    href.replace("@OUTSIDE@", outside);
    // The files outside really exist under the names the rows use. An empty item therefore means
    // that the reader refused the path, and not that it found nothing there.
    QVERIFY(picture(Qt::red).save(outside + "/outside.png"));
    QVERIFY(writeAll(outside + "/outside.svg", drawing("red")));
    QVERIFY(QDir().mkpath(docPath("images")));
    QVERIFY(picture(Qt::red).save(docPath("images/x.png")));
    QVERIFY(writeAll(docPath("images/x.svg"), drawing("red")));

    if (kind == "none")
        QTest::ignoreMessage(QtWarningMsg, qPrintable("don't know what to do with href value " + href));
    // toHtmlEscaped() keeps characters such as quotes and ampersands in the path from breaking the
    // attribute.
    const QString image = QString("<image xlink:href=\"%1\" width=\"40\" height=\"30\"/>").arg(href.toHtmlEscaped());
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", image)));
    QVERIFY(read);
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(read.get());
    const QList<OvGraphicsSvgItem *> drawings = itemsOf<OvGraphicsSvgItem>(read.get());
    if (kind == "picture") {
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first()->pixmap().size(), QSize(40, 30));
    } else if (kind == "drawing") {
        QCOMPARE(drawings.size(), 1);
        QCOMPARE(drawings.first()->fileData(), drawing("red"));
    } else if (kind == "empty picture") {
        QCOMPARE(pictures.size(), 1);
        QVERIFY(pictures.first()->pixmap().isNull());
    } else if (kind == "empty drawing") {
        QCOMPARE(drawings.size(), 1);
        QVERIFY(drawings.first()->fileData().isEmpty());
    } else {
        QVERIFY(pictures.isEmpty() && drawings.isEmpty());
    }
}

void tst_OvSvgSubsetContent::pdfPagesShareOneStoredFile()
{
    const QString source = QFileInfo(docPath()).path() + "/two.pdf";
    {
        QPdfWriter writer(source);
        QPainter painter(&writer);
        painter.drawText(100, 100, "one");
        writer.newPage();
        painter.drawText(100, 100, "two");
    }
    const QUuid uuid = QUuid::createUuid();
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(uuid, source);
    // Two items share one renderer and so one uuid. The uuid names the stored file and the page
    // number goes into the href's fragment, so two items need one file.
    auto *first = new OvGraphicsPDFItem(renderer, 1);
    auto *second = new OvGraphicsPDFItem(renderer, 2);
    mScene->addItem(first, true);
    mScene->addItem(second, true);

    const QByteArray page = save(mScene.get());
    QStringList hrefs;
    for (const QDomElement &element : elements(page, "foreignObject")) {
        QCOMPARE(element.attribute("requiredExtensions"), QString("http://ns.adobe.com/pdf/1.3/"));
        hrefs << element.attributeNS(xlink, "href");
    }
    // Sorted because the order of the elements in the page is not what is tested here.
    hrefs.sort();
    const QString file = "objects/" + uuid.toString() + ".pdf";
    QCOMPARE(hrefs, QStringList({file + "#page=1", file + "#page=2"}));
    QCOMPARE(filesBelow(docPath("objects")), QStringList(uuid.toString() + ".pdf"));
    // The PDF is stored byte for byte and not written anew.
    QCOMPARE(readAll(docPath(file)), readAll(source));
    const QString pdfinfo = tool("pdfinfo");
    QVERIFY2(!pdfinfo.isEmpty(), "pdfinfo is needed (package poppler-utils)");
    // The number of blanks is part of pdfinfo's output format, so the whole padded text is
    // matched.
    QVERIFY(runTool(pdfinfo, {docPath(file)}).contains("Pages:           2"));

    // Read back over the renderer that is still open.
    std::unique_ptr<OvGraphicsScene> read(load(page));
    QList<int> pages;
    for (OvGraphicsPDFItem *item : itemsOf<OvGraphicsPDFItem>(read.get())) {
        // The href carries the same uuid, and for that uuid the loader has to come back to the
        // renderer that is already open, not to a second one over the stored copy.
        QCOMPARE(item->renderer(), renderer);
        pages << item->pageNumber();
    }
    std::sort(pages.begin(), pages.end());
    QCOMPARE(pages, QList<int>({1, 2}));
}

// The page column gives the page number expected on the item, with -1 for an href that must be
// refused. The valid column says whether the renderer must have a usable PDF behind it.
void tst_OvSvgSubsetContent::pdfHrefs_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("valid");
    const QString uuid = QUuid::createUuid().toString();
    QTest::newRow("page three") << "objects/" + uuid + ".pdf#page=3" << 3 << true;
    // A fragment that is present but no number still gives an item, with page number 0. In the
    // last row the fragment is missing altogether, and then no item is made.
    QTest::newRow("page no number") << "objects/" + uuid + ".pdf#page=x" << 0 << true;
    QTest::newRow("outside") << "../" + uuid + ".pdf#page=1" << 1 << false;
    QTest::newRow("no page") << "objects/" + uuid + ".pdf" << -1 << false;
}

void tst_OvSvgSubsetContent::pdfHrefs()
{
    QFETCH(QString, href);
    QFETCH(int, page);
    QFETCH(bool, valid);
    // The file named by the href exists, inside and outside the document.
    const QString name = QFileInfo(href.section('#', 0, 0)).fileName();
    QVERIFY(QDir().mkpath(docPath("objects")));
    // The same file name is written both in objects and above the document, which is where ../
    // leads. The "outside" row thus names a PDF that exists, and its renderer may be invalid only
    // because the path is refused. Writer and painter end with each round, which completes the
    // file.
    for (const QString &folder : {docPath("objects"), QFileInfo(docPath()).path()}) {
        QPdfWriter writer(folder + '/' + name);
        QPainter painter(&writer);
        painter.drawText(10, 10, "x");
    }
    if (page < 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^invalid pdf href value"));
    const QString element = QString("<foreignObject xlink:href=\"%1\" width=\"10\" height=\"10\"/>").arg(href);
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", element)));
    const QList<OvGraphicsPDFItem *> items = itemsOf<OvGraphicsPDFItem>(read.get());
    // The warning was registered above, so here it is enough that no item came of the href.
    if (page < 0) {
        QVERIFY(items.isEmpty());
        return;
    }
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->pageNumber(), page);
    // Only a file inside the document is opened.
    QCOMPARE(!items.first()->fileData().isEmpty(), href.startsWith("objects/"));
    QCOMPARE(items.first()->renderer()->isValid(), valid);
}

// @DOC@ stands for the document folder, which is known only once init() has run, after the rows
// are built. Paths inside that folder must be written relative to it, so the document can be
// moved, and paths elsewhere must stay as they are.
void tst_OvSvgSubsetContent::mediaHrefs_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("href");
    QTest::newRow("audio in the document") << "audio" << "@DOC@/audios/a.mp3" << "audios/a.mp3";
    QTest::newRow("video in the document") << "video" << "@DOC@/videos/b.wmv" << "videos/b.wmv";
    QTest::newRow("outside the document") << "audio" << "/elsewhere/audios/c.mp3" << "/elsewhere/audios/c.mp3";
    QTest::newRow("relative") << "audio" << "audios/d.wav" << "audios/d.wav";
}

void tst_OvSvgSubsetContent::mediaHrefs()
{
    QFETCH(QString, element);
    QFETCH(QString, url);
    QFETCH(QString, href);
    url.replace("@DOC@", docPath());
    // No media file is created, so the element name, audio or video, has to follow from the URL
    // alone.
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(url));
    mScene->addItem(item, true);
    const QByteArray page = save(mScene.get());
    const QList<QDomElement> found = elements(page, element);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().attributeNS(xlink, "href"), href);
    // Stopped media has no position to come back to.
    QVERIFY(!found.first().hasAttributeNS(OvDocumentProxy::documentNamespaceUri, "position"));
}

// An empty path column means that no item may be made. A position of 0 leaves the attribute out of
// the page, and the item must then report 0 as well.
void tst_OvSvgSubsetContent::mediaReadFromThisDocument_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("position");
    QTest::newRow("relative audio") << "audio" << "audios/a.mp3" << "audios/a.mp3" << qint64(12500);
    // An absolute path from another document is cut down to its videos/b.wmv part and looked up in
    // this one. This is how a page copied between documents finds its media.
    QTest::newRow("other document's video") << "video" << "/other/doc/videos/b.wmv" << "videos/b.wmv" << qint64(0);
    QTest::newRow("escaping audio") << "audio" << "audios/../../x.mp3" << "" << qint64(0);
}

void tst_OvSvgSubsetContent::mediaReadFromThisDocument()
{
    QFETCH(QString, element);
    QFETCH(QString, href);
    QFETCH(QString, path);
    QFETCH(qint64, position);
    // The position goes into the page as the same whole number that initialPosition() must return,
    // so 12500 comes back as 12500 with no conversion of units.
    const QString positionAttribute = position ? QString("ov:position=\"%1\"").arg(position) : QString();
    const QString content = QString("<%1 xlink:href=\"%2\" %3 width=\"100\" height=\"50\"/>")
                                .arg(element, href, positionAttribute);
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", content)));
    const QList<OvGraphicsMediaItem *> items = itemsOf<OvGraphicsMediaItem>(read.get());
    if (path.isEmpty()) {
        QVERIFY(items.isEmpty());
        return;
    }
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->mediaFileUrl().toLocalFile(), docPath(path));
    QCOMPARE(items.first()->initialPosition(), position);
    QCOMPARE(items.first()->mediaType(), int(element == "video" ? OvGraphicsMediaItem::Video
                                                                : OvGraphicsMediaItem::Audio));
}

// Follows a widget from a package outside the document through save and load. The page must name
// the copy inside the document, the copy must be complete, and preferences and datastore entries
// must survive.
void tst_OvSvgSubsetContent::widgetPackageCopiedOnceWithSnapshotAndPreferences()
{
    const QString package = QFileInfo(docPath()).path() + "/library/clock.wgt";
    QVERIFY(QDir().mkpath(package + "/icons"));
    QVERIFY(writeAll(package + "/config.xml",
                     "<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"100\" height=\"50\">"
                     "<content src=\"index.html\"/></widget>"));
    QVERIFY(writeAll(package + "/index.html", "<html><body>clock</body></html>"));
    QVERIFY(writeAll(package + "/icons/icon.svg", drawing("red")));

    auto *widget = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    mScene->addItem(widget, true);
    // The size differs from the 100 x 50 in config.xml, so the 200 x 100 expected after the load
    // can only have come from the page.
    widget->resize(200, 100);
    // zone is set before alarm, yet the page lists alarm first, so the expected order below is not
    // the order of the calls.
    widget->setPreference("zone", "UTC");
    widget->setPreference("alarm", "7:00");
    widget->setDatastoreEntry("seen", "yes");

    const QByteArray page = save(mScene.get());
    const QString uuid = widget->uuid().toString();
    // Cuts the braces off the 38-character uuid. The package folder is named with braces and the
    // snapshot picture without them, so the two names must not be mixed up.
    const QString canonical = uuid.mid(1, 36);
    const QDomElement element = elements(page, "foreignObject").first();
    QCOMPARE(element.attributeNS(OvDocumentProxy::documentNamespaceUri, "src"), "widgets/" + uuid + ".wgt");
    // Compares the relative names of all files, including icons/icon.svg one folder down. This
    // shows that the copy takes subfolders along.
    QCOMPARE(filesBelow(docPath("widgets/" + uuid + ".wgt")), filesBelow(package));
    QCOMPARE(QImageReader(docPath("widgets/" + canonical + ".png")).format(), QByteArray("png"));

    const QDomElement iframe = element.firstChildElement();
    QCOMPARE(iframe.localName(), QString("iframe"));
    QCOMPARE(iframe.namespaceURI(), QString("http://www.w3.org/1999/xhtml"));
    QCOMPARE(iframe.attribute("style"), QString("border: none"));
    QCOMPARE(iframe.attribute("src"), "widgets/" + uuid + ".wgt/index.html");
    QStringList children;
    // Starts after the iframe, which has to be the first child. Preferences come next and
    // datastore entries last.
    for (QDomElement child = iframe.nextSiblingElement(); !child.isNull(); child = child.nextSiblingElement())
        children << child.localName() + ' ' + child.attribute("key") + '=' + child.attribute("value");
    QCOMPARE(children, QStringList({"preference alarm=7:00", "preference zone=UTC", "datastoreEntry seen=yes"}));

    // A second save copies nothing.
    QVERIFY(writeAll(docPath("widgets/" + uuid + ".wgt/index.html"), "changed"));
    save(mScene.get());
    QCOMPARE(readAll(docPath("widgets/" + uuid + ".wgt/index.html")), QByteArray("changed"));

    std::unique_ptr<OvGraphicsScene> read(load(page));
    const QList<OvGraphicsW3CWidgetItem *> widgets = itemsOf<OvGraphicsW3CWidgetItem>(read.get());
    QCOMPARE(widgets.size(), 1);
    QCOMPARE(widgets.first()->widgetUrl().toLocalFile(), docPath("widgets/" + uuid + ".wgt"));
    QCOMPARE(widgets.first()->preferences(), widget->preferences());
    QCOMPARE(widgets.first()->datastoreEntries(), widget->datastoreEntries());
    QCOMPARE(widgets.first()->size(), QSizeF(200, 100));
    // Pictures come back movable, while a widget must not have that flag.
    QVERIFY(!(widgets.first()->flags() & QGraphicsItem::ItemIsMovable));
}

// When the source package is missing, the page still names the place the package should have. The
// save itself succeeds, and the failed copy is reported as a warning.
void tst_OvSvgSubsetContent::failedPackageCopyLeavesNoPackage()
{
    auto *widget = new OvGraphicsW3CWidgetItem(
        QUrl::fromLocalFile(QFileInfo(docPath()).path() + "/library/missing.wgt"));
    mScene->addItem(widget, true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot copy the widget package"));
    const QByteArray page = save(mScene.get());
    const QString relative = "widgets/" + widget->uuid().toString() + ".wgt";
    QCOMPARE(elements(page, "foreignObject").first().attributeNS(OvDocumentProxy::documentNamespaceUri, "src"),
             relative);
    // Nothing stands under the package name, so the next save tries again.
    QVERIFY(!QFileInfo::exists(docPath(relative)));
    // A half-finished copy under the .partial name would be left over as well, so that name is
    // checked too.
    QVERIFY(!QFileInfo::exists(docPath(relative + ".partial")));
}

// A frozen widget is shown by its snapshot picture. The page's frozen mark therefore counts only
// while that picture exists, and without it the widget must come back running.
void tst_OvSvgSubsetContent::frozenWidgetNeedsItsSnapshot()
{
    // This package already lies in the document's widgets folder. Being empty is enough, since
    // nothing here reads its content.
    const QString package = docPath("widgets/pkg.wgt");
    QVERIFY(QDir().mkpath(package));
    auto *widget = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    mScene->addItem(widget, true);
    widget->resize(50, 40);
    widget->freeze();
    const QByteArray page = save(mScene.get());
    QCOMPARE(elements(page, "foreignObject").first().attributeNS(OvDocumentProxy::documentNamespaceUri, "frozen"),
             QString("true"));

    std::unique_ptr<OvGraphicsScene> read(load(page));
    QVERIFY(itemsOf<OvGraphicsW3CWidgetItem>(read.get()).first()->isFrozen());
    read.reset();
    // The remove has to succeed, which also proves that the save wrote a snapshot. The name has no
    // braces, unlike the package's.
    QVERIFY(QFile::remove(docPath("widgets/" + toCanonicalUuid(widget->uuid()) + ".png")));
    read.reset(load(page));
    QVERIFY(!itemsOf<OvGraphicsW3CWidgetItem>(read.get()).first()->isFrozen());
}

// Widgets may come from the document or from the user's own library, and the library may be named
// as a path or as a file URL. @OUTSIDE@ and @LIBRARY@ are filled in by the test, when the real
// folders are known.
void tst_OvSvgSubsetContent::widgetSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kind");
    QTest::newRow("document widget") << "widgets\\a.wgt" << "w3c";
    // The inner .wdgt decides the kind: the name ends in .wgt like the others but must give an
    // Apple widget.
    QTest::newRow("apple widget") << "widgets/b.wdgt.wgt" << "apple";
    QTest::newRow("parent steps") << "../../evil.wgt" << "none";
    QTest::newRow("absolute outside") << "@OUTSIDE@/evil.wgt" << "none";
    QTest::newRow("user library") << "@LIBRARY@/lib.wgt" << "w3c";
    QTest::newRow("library as file URL") << "file://@LIBRARY@/lib.wgt" << "w3c";
    QTest::newRow("remote") << "http://example.org/evil.wgt" << "none";
}

void tst_OvSvgSubsetContent::widgetSources()
{
    QFETCH(QString, source);
    QFETCH(QString, kind);
    const QString outside = QFileInfo(docPath()).path();
    const QString library = OvSettings::userInteractiveDirectory();
    // The package of the "absolute outside" row exists, so that row is refused for its place and
    // not because nothing is there.
    QVERIFY(QDir().mkpath(outside + "/evil.wgt"));
    QVERIFY(QDir().mkpath(library + "/lib.wgt"));
    QVERIFY(QDir().mkpath(docPath("widgets/a.wgt")));
    QVERIFY(QDir().mkpath(docPath("widgets/b.wdgt.wgt")));
    source.replace("@OUTSIDE@", outside).replace("@LIBRARY@", library);

    // The preference stands directly in the foreignObject with no iframe before it, and it has to
    // be read all the same.
    const QString content = QString("<foreignObject ov:src=\"%1\" width=\"80\" height=\"60\">"
                                    "<ov:preference key=\"k\" value=\"v\"/></foreignObject>")
                                .arg(source);
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", content)));
    const QList<OvGraphicsWidgetItem *> widgets = itemsOf<OvGraphicsWidgetItem>(read.get());
    if (kind == "none") {
        QVERIFY(widgets.isEmpty());
        return;
    }
    QCOMPARE(widgets.size(), 1);
    QCOMPARE(dynamic_cast<OvGraphicsAppleWidgetItem *>(widgets.first()) != nullptr, kind == "apple");
    QCOMPARE(widgets.first()->preference("k"), QString("v"));
    // The path is worked out apart from the reader: a file URL is converted, an absolute path is
    // taken as it is, and another one gets its backslashes turned and is put below the document,
    // so widgets\a.wgt becomes widgets/a.wgt there.
    const QString expected = source.startsWith("file://") ? QUrl(source).toLocalFile()
                             : source.startsWith('/')     ? source
                                                          : docPath(source.replace('\\', '/'));
    // Canonical paths make two spellings of one folder equal, for instance when the temporary
    // folder is reached through a link. They are empty for missing files, so the folders made
    // above are needed for a meaningful comparison.
    QCOMPARE(QFileInfo(widgets.first()->widgetUrl().toLocalFile()).canonicalFilePath(),
             QFileInfo(expected).canonicalFilePath());
}

void tst_OvSvgSubsetContent::textColoursAndContent()
{
    auto *transparent = new OvGraphicsTextItem();
    // XML cannot hold a NUL character, and one in a text would make the whole page unreadable. It
    // has to be dropped on writing while the rest of the HTML stays the same.
    transparent->setHtml(QString("<p>plain") + QChar(0) + "</p>");
    auto *filled = new OvGraphicsTextItem();
    filled->setPlainText("filled");
    // The alpha of 100 is not part of the value written: 10, 20 and 30 become 0a, 14 and 1e. The
    // other text has no background set and must get no attribute at all.
    filled->setBackgroundColor(QColor(10, 20, 30, 100));
    filled->setColorOnDarkBackground(QColor("#ffee00"));
    filled->setColorOnLightBackground(QColor("#112233"));
    mScene->addItem(transparent, true);
    mScene->addItem(filled, true);

    const QByteArray page = save(mScene.get());
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    QMap<QString, QDomElement> byText;
    for (const QDomElement &element : elements(page, "foreignObject")) {
        QCOMPARE(element.attributeNS(ov, "type"), QString("text"));
        // Sorts the two elements by what they say, so the test does not depend on the order in
        // which the page lists them.
        byText.insert(element.firstChildElement("itemTextContent").text().contains("filled") ? "filled" : "plain",
                      element);
    }
    QVERIFY(!byText.value("plain").hasAttributeNS(ov, "backgroundColor"));
    QCOMPARE(byText.value("filled").attributeNS(ov, "backgroundColor"), QString("#0a141e"));
    QCOMPARE(byText.value("filled").attributeNS(ov, "fill-on-dark-background"), QString("#ffee00"));
    QCOMPARE(byText.value("filled").attributeNS(ov, "fill-on-light-background"), QString("#112233"));
    const QString html = byText.value("plain").firstChildElement("itemTextContent").text();
    QVERIFY(!html.contains(QChar(0)));
    QCOMPARE(html, transparent->toHtml().remove(QChar(0)));

    std::unique_ptr<OvGraphicsScene> read(load(page));
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
    QCOMPARE(texts.size(), 2);
    for (OvGraphicsTextItem *text : texts) {
        if (text->toPlainText() != "filled")
            continue;
        QCOMPARE(text->colorOnDarkBackground(), QColor("#ffee00"));
        QCOMPARE(text->colorOnLightBackground(), QColor("#112233"));
        QCOMPARE(text->uuid(), filled->uuid());
    }
}

// Reads the older text form, where a font element carries the style, and then checks a side
// effect: loading such a page changes how later texts are written, until a newer page is loaded.
// The three parts build on each other, so their order must stay.
void tst_OvSvgSubsetContent::olderFontFormAndPointSizes()
{
    const QString legacy = "<foreignObject ov:type=\"text\" width=\"300\" height=\"80\">"
                           "<font face=\"Serif\" style=\"font-size:24px; font-weight:bold; font-style:oblique\" "
                           "color=\"#ff0000\">first<br/>second</font><font>later</font></foreignObject>";
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.4.0\"", legacy)));
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
    QCOMPARE(texts.size(), 1);
    // Only the first font element counts, so "later" is missing, and the br element becomes a line
    // break. The next checks show that size and weight are taken over, while oblique does not make
    // the text italic.
    QCOMPARE(texts.first()->toPlainText(), QString("first\nsecond"));
    QCOMPARE(texts.first()->font().pixelSize(), 24);
    QVERIFY(texts.first()->font().bold());
    QVERIFY(!texts.first()->font().italic());

    // After such a page, point sizes of spans are dropped on writing.
    const QString spans = "<p><span style=\" font-size:14pt;\">one</span> and "
                          "<span style=\" font-size:20pt;\">two</span> "
                          "<span style=\" font-weight:600;\">three</span></p>";
    auto *text = new OvGraphicsTextItem();
    text->setHtml(spans);
    mScene->addItem(text, true);
    // The page saved here belongs to mScene and not to the older page. The point sizes go because
    // the load above left its mark on the adaptor.
    QString html = elements(save(mScene.get()), "itemTextContent").first().text();
    QVERIFY2(!QRegularExpression("<span style=\"[^\"]*font-size:[0-9]*pt").match(html).hasMatch(), qPrintable(html));
    // The size was the only entry in this style, so the whole attribute disappears. The span with
    // a weight keeps its own.
    QVERIFY(html.contains("one</span> and <span>two</span>"));
    QVERIFY(html.contains("<span style=\" font-weight:600;\">three"));

    // A newer page clears that state again.
    read.reset(load(pageFile("ov:version=\"4.7.0\"", QString())));
    html = elements(save(mScene.get()), "itemTextContent").first().text();
    QCOMPARE(html, text->toHtml());
}

void tst_OvSvgSubsetContent::textPicturesStayInsideTheDocument()
{
    QVERIFY(QDir().mkpath(docPath("images")));
    QVERIFY(picture(Qt::red).save(docPath("images/in.png")));
    // Blue and the same size as the inner picture, and lying exactly where ../out.png leads, so
    // that a load would succeed if it were tried.
    QVERIFY(picture(Qt::blue).save(QFileInfo(docPath()).path() + "/out.png"));
    const QString html = "<html><body><p>pictures <img src=\"images/in.png\"/><img src=\"../out.png\"/></p>"
                         "</body></html>";
    const QString content = QString("<foreignObject ov:type=\"text\" width=\"300\" height=\"80\">"
                                    "<itemTextContent>%1</itemTextContent></foreignObject>")
                                .arg(html.toHtmlEscaped());
    // The HTML was escaped when it was put into the page, so the XML reader sees it as one text
    // and not as elements of the page.
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", content)));
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
    QCOMPARE(texts.size(), 1);
    QTextDocument *document = texts.first()->document();
    QCOMPARE(document->resource(QTextDocument::ImageResource, QUrl("images/in.png")).value<QImage>().size(),
             QSize(40, 30));
    // The outside picture (40 x 30) is not loaded; the text shows a picture as missing.
    QVERIFY(document->resource(QTextDocument::ImageResource, QUrl("../out.png")).value<QImage>().size()
            != QSize(40, 30));
}

namespace {

// How deep the text's tables lie inside one another.
int tableNesting(QTextFrame *frame)
{
    int deepest = 0;
    // Keeps its own list of open frames and does not recurse. Each entry carries the number of
    // tables around the frame. The root frame is no table and counts 0, so three tables inside one
    // another give 3.
    QList<QPair<QTextFrame *, int>> open{{frame, 0}};
    while (!open.isEmpty()) {
        const auto [current, depth] = open.takeLast();
        const int here = depth + (qobject_cast<QTextTable *>(current) ? 1 : 0);
        deepest = qMax(deepest, here);
        for (QTextFrame *child : current->childFrames())
            open.append({child, here});
    }
    return deepest;
}

// True for the blue 40 x 30 picture the tests keep outside the document,
// whether the toolkit holds it as an image or a pixmap.
bool isOutsidePicture(const QVariant &resource)
{
    const QImage image = resource.canConvert<QImage>() && !resource.value<QImage>().isNull()
                             ? resource.value<QImage>()
                             : resource.value<QPixmap>().toImage();
    // The size is tested first: a null image has no pixel at 5, 5, and the && stops before asking
    // for it.
    return image.size() == QSize(40, 30) && QColor(image.pixel(5, 5)) == QColor(Qt::blue);
}

// A page of one text item of the given HTML.
QByteArray textPage(const QString &html)
{
    return pageFile("ov:version=\"4.7.0\"", QString("<foreignObject ov:type=\"text\" width=\"300\" height=\"80\">"
                                                    "<itemTextContent>%1</itemTextContent></foreignObject>")
                                                .arg(html.toHtmlEscaped()));
}

} // namespace

// Each row names one outside file in a different way. The reference column is the name under which
// the text document would keep the resource, so it has to match the spelling in the HTML.
void tst_OvSvgSubsetContent::textResourcesComeFromTheDocumentOnly_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("type");
    const int image = QTextDocument::ImageResource;
    const int styleSheet = QTextDocument::StyleSheetResource;
    // %1 is a folder outside the document holding secret.png and secret.css.
    QTest::newRow("absolute picture") << "<p>x<img src=\"%1/secret.png\"/></p>" << "%1/secret.png" << image;
    QTest::newRow("file url") << "<p>x<img src=\"file://%1/secret.png\"/></p>" << "file://%1/secret.png" << image;
    // A bare file name that is in no folder of the document. It could be found only through the
    // working folder, which the test points at the outside folder for this.
    QTest::newRow("working folder") << "<p>x<img src=\"secret.png\"/></p>" << "secret.png" << image;
    QTest::newRow("css background") << "<p style=\"background-image: url(%1/secret.png)\">x</p>"
                                    << "%1/secret.png" << image;
    QTest::newRow("table background") << "<table background=\"%1/secret.png\"><tr><td>x</td></tr></table>"
                                      << "%1/secret.png" << image;
    QTest::newRow("style sheet") << "<html><head><link rel=\"stylesheet\" href=\"%1/secret.css\"/></head>"
                                    "<body>x</body></html>"
                                 << "%1/secret.css" << styleSheet;
    QTest::newRow("device") << "<p>x<img src=\"/dev/zero\"/></p>" << "/dev/zero" << image;
}

void tst_OvSvgSubsetContent::textResourcesComeFromTheDocumentOnly()
{
    // The toolkit loaded every picture the HTML named, from anywhere, before
    // the reader could check the name; /dev/zero took 4 GB per picture.
    QFETCH(QString, html);
    QFETCH(QString, reference);
    QFETCH(int, type);
    const QString outside = mDir.filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(picture(Qt::blue).save(outside + "/secret.png"));
    QVERIFY(writeAll(outside + "/secret.css", "p { color: red }"));
    // A name relative to nothing met the working folder.
    const QString working = QDir::currentPath();
    // Changed just for the load and put back right after it, before the next checks can end the
    // test, so that later tests do not run in this folder.
    QVERIFY(QDir::setCurrent(outside));

    // arg() fills the folder into rows that contain %1. The texts of the other rows come back
    // unchanged.
    std::unique_ptr<OvGraphicsScene> read(load(textPage(html.arg(outside))));
    QVERIFY(QDir::setCurrent(working));
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
    QCOMPARE(texts.size(), 1);
    QTextDocument *document = texts.first()->document();
    // resource() may load what the document does not hold yet, so this checks two moments: the
    // picture must not have been loaded with the page and must not be loaded now.
    const QVariant resource = document->resource(type, QUrl(reference.arg(outside)));
    if (type == QTextDocument::ImageResource)
        QVERIFY(!isOutsidePicture(resource));
    else
        QVERIFY(resource.toString().isEmpty());
    QVERIFY(!texts.first()->toHtml().contains("color:#ff0000"));
}

// The same rule for HTML that does not come from a page: the outside picture stays unloaded while
// the one in the document's images folder is found. Each HTML names the outside picture twice, as
// a background and as an img, because the two take different ways through the toolkit.
void tst_OvSvgSubsetContent::pastedAndDroppedHtmlLoadsNothingOutside()
{
    const QString outside = mDir.filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(picture(Qt::blue).save(outside + "/secret.png"));
    QVERIFY(QDir().mkpath(docPath("images")));
    QVERIFY(picture(Qt::red).save(docPath("images/in.png")));
    const QString html = QString("<p style=\"background-image: url(%1/secret.png)\">x<img src=\"%1/secret.png\"/>"
                                 "<img src=\"images/in.png\"/></p>")
                             .arg(outside);
    // The same file under two names. A text document keeps its resources by URL, so a picture held
    // under the file URL would not be found under the bare path.
    const QUrl secret = QUrl::fromLocalFile(outside + "/secret.png");
    const QUrl plainSecret(outside + "/secret.png");

    // Pasting inserts a fragment made with the item's own document.
    auto *pasted = new OvGraphicsTextItem;
    mScene->addItem(pasted, true);
    // A cursor on the item's document takes the same way as a paste without needing a clipboard.
    QTextCursor cursor(pasted->document());
    cursor.insertHtml(html);
    QVERIFY(!isOutsidePicture(pasted->document()->resource(QTextDocument::ImageResource, plainSecret)));
    QCOMPARE(pasted->document()->resource(QTextDocument::ImageResource, QUrl("images/in.png")).value<QImage>().size(),
             QSize(40, 30));

    // HTML dropped on the page becomes a new text item.
    OvGraphicsTextItem *dropped = mScene->addHtmlText("<html><body>" + html + "</body></html>", QPointF(0, 0));
    QVERIFY(!isOutsidePicture(dropped->document()->resource(QTextDocument::ImageResource, plainSecret)));
    QVERIFY(!isOutsidePicture(dropped->document()->resource(QTextDocument::ImageResource, secret)));
    QCOMPARE(dropped->document()->resource(QTextDocument::ImageResource, QUrl("images/in.png")).value<QImage>().size(),
             QSize(40, 30));
}

// Both sides of the limit are covered. The first two rows require that maximumTableNesting is at
// least 8, and the others expect exactly that depth to remain.
void tst_OvSvgSubsetContent::deeplyNestedTablesAreFlattened_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("kept");
    QTest::newRow("3 levels stay") << 3 << 3;
    QTest::newRow("8 levels stay") << 8 << 8;
    // 20 levels took 32 s to lay out, 30 levels over 100 s.
    QTest::newRow("20 levels") << 20 << maximumTableNesting;
    QTest::newRow("30 levels") << 30 << maximumTableNesting;
}

void tst_OvSvgSubsetContent::deeplyNestedTablesAreFlattened()
{
    QFETCH(int, depth);
    QFETCH(int, kept);
    QString html = "<html><body>";
    // Each table has a row of two cells: its own label, and a cell holding the next table. At
    // depth 3 the texts are cell0, cell1, cell2 and then innermost.
    for (int level = 0; level < depth; ++level)
        html += QString("<table border=\"1\"><tr><td>cell%1</td><td>").arg(level);
    html += "innermost";
    for (int level = 0; level < depth; ++level)
        html += "</td></tr></table>";
    html += "</body></html>";

    if (depth > maximumTableNesting)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^text with tables nested deeper than"));
    // The board is shared by the whole run, so messages of earlier tests have to go before this
    // load is counted.
    mInk->board.messages.clear();
    std::unique_ptr<OvGraphicsScene> read(load(textPage(html)));
    // The user is told why the text looks flatter than it was made.
    QCOMPARE(mInk->board.messages.size(), depth > maximumTableNesting ? 1 : 0);
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
    QCOMPARE(texts.size(), 1);
    OvGraphicsTextItem *text = texts.first();
    QCOMPARE(tableNesting(text->document()->rootFrame()), kept);
    // Setting a width and asking for the size makes the document do its layout, the step whose
    // time grows so steeply with the nesting.
    text->setTextWidth(400);
    QVERIFY(text->document()->size().height() > 0);
    // No word is lost with the tables.
    const QString plain = text->toPlainText();
    QVERIFY(plain.contains("innermost"));
    for (int level = 0; level < depth; ++level)
        QVERIFY2(plain.contains(QString("cell%1").arg(level)), qPrintable(plain));
}

// Both files have ordinary picture names, so the name gives no hint. Opening a named pipe for
// reading waits for a writer that never comes, and /dev/zero has no end.
void tst_OvSvgSubsetContent::specialPictureFilesAreNotRead_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("named pipe") << true;
    QTest::newRow("link to /dev/zero") << false;
}

void tst_OvSvgSubsetContent::specialPictureFilesAreNotRead()
{
    // A pipe blocked the reader; /dev/zero filled the memory.
    QFETCH(bool, fifo);
    QVERIFY(QDir().mkpath(docPath("images")));
    // One file for each way a page reaches a picture: as a pixmap, as a drawing and from inside a
    // text.
    for (const QString &name : {QString("images/special.png"), QString("images/special.svg"),
                                QString("images/text.png")}) {
        const QString path = docPath(name);
        QVERIFY(fifo ? makeFifo(path) : linkToEndlessDevice(path));
    }
    const QString content =
        "<image xlink:href=\"images/special.png\" width=\"40\" height=\"30\"/>"
        "<image xlink:href=\"images/special.svg\" width=\"40\" height=\"30\"/>"
        "<foreignObject ov:type=\"text\" width=\"300\" height=\"80\"><itemTextContent>"
        + QString("<p>x<img src=\"images/text.png\"/></p>").toHtmlEscaped() + "</itemTextContent></foreignObject>";
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", content)));
    QVERIFY(read);
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(read.get());
    // The items are still created, so the page keeps its layout, but the picture has no content.
    QCOMPARE(pictures.size(), 1);
    QVERIFY(pictures.first()->pixmap().isNull());
    QCOMPARE(itemsOf<OvGraphicsSvgItem>(read.get()).size(), 1);
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
    QCOMPARE(texts.size(), 1);
    // For a picture it does not read, the text document still returns a small image of its own,
    // not a null one. Staying under 100 pixels wide shows that it is no content taken from the
    // file.
    const QImage shown =
        texts.first()->document()->resource(QTextDocument::ImageResource, QUrl("images/text.png")).value<QImage>();
    QVERIFY(!shown.isNull() && shown.size().width() < 100);
}

void tst_OvSvgSubsetContent::drawingShowsThePicturesBesideIt()
{
    // A drawing is opened by its name: a picture it names beside it shows.
    QVERIFY(QDir().mkpath(docPath("images")));
    QVERIFY(picture(Qt::red).save(docPath("images/beside.png")));
    // The inner picture is named by beside.png alone, which leads to it only from the drawing's
    // own folder. A renderer given just the bytes would have no folder to start from, and the
    // drawing would stay white.
    QVERIFY(writeAll(docPath("images/drawing.svg"),
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                     "width=\"40\" height=\"30\"><image width=\"40\" height=\"30\" xlink:href=\"beside.png\"/></svg>"));
    std::unique_ptr<OvGraphicsScene> read(
        load(pageFile("ov:version=\"4.7.0\"", "<image xlink:href=\"images/drawing.svg\" width=\"40\" height=\"30\"/>")));
    const QList<OvGraphicsSvgItem *> drawings = itemsOf<OvGraphicsSvgItem>(read.get());
    QCOMPARE(drawings.size(), 1);
    QImage shown(40, 30, QImage::Format_RGB32);
    // White first, so that red at the centre can only come from the inner picture.
    shown.fill(Qt::white);
    QPainter painter(&shown);
    drawings.first()->renderer()->render(&painter);
    // The painter has to be finished before the image's pixels are read.
    painter.end();
    QCOMPARE(QColor(shown.pixel(20, 15)), QColor(Qt::red));
}

void tst_OvSvgSubsetContent::hostilePageReadsAndWritesNothingOutside()
{
    // A page and metadata of an imported document that name files around it.
    const QString around = QFileInfo(docPath()).path();
    // The name of the background file is itself taken from the document's metadata, so it can
    // point elsewhere just like an href. It comes into play when the page is saved further down.
    mDocument->setMetaData("defaultBackgroundImage", "../../x.png");
    const QString content =
        "<image xlink:href=\"../../outside.png\" ov:background=\"true\" width=\"40\" height=\"30\"/>"
        "<image xlink:href=\"images/../../outside.svg\" width=\"40\" height=\"30\"/>"
        "<foreignObject xlink:href=\"../objects/{00000000-0000-0000-0000-000000000001}.pdf#page=1\"/>"
        "<audio xlink:href=\"audios/../../../a.mp3\"/>"
        "<foreignObject ov:src=\"../../w.wgt\"/>";
    // Lists everything in the row's folder before the load, the document included, so that the
    // comparison after the save shows exactly what was added.
    const QStringList before = filesBelow(around);
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", content)));
    QVERIFY(read);
    for (OvGraphicsPixmapItem *item : itemsOf<OvGraphicsPixmapItem>(read.get()))
        QVERIFY(item->pixmap().isNull());
    QVERIFY(itemsOf<OvGraphicsMediaItem>(read.get()).isEmpty());
    QVERIFY(itemsOf<OvGraphicsWidgetItem>(read.get()).isEmpty());

    // Saving the page with a real background picture stores it inside.
    auto *item = new OvGraphicsPixmapItem();
    // The picture read from the page has no content, so a real one is made the background to give
    // the save something to store.
    item->setPixmap(picture(Qt::red));
    read->addItem(item, true);
    read->setAsBackgroundObject(item, true, false, 0);
    const QByteArray page = save(read.get());
    QVERIFY(!page.isEmpty());
    QStringList added;
    for (const QString &file : filesBelow(around)) {
        if (!before.contains(file))
            added << file;
    }
    // Paths are relative to the folder above the document, so whatever was written inside it
    // begins with doc/. The unusable metadata name is passed over, and the picture gets the name
    // made from its uuid.
    for (const QString &file : qAsConst(added))
        QVERIFY2(file.startsWith("doc/"), qPrintable(file));
    QVERIFY(added.contains("doc/images/" + item->uuid().toString() + ".png"));
    // From the document folder, ../../x.png leads above the folder listed here, so the comparison
    // of listings would not show it. This place is looked at on its own.
    QVERIFY(!QFileInfo::exists(QFileInfo(around).path() + "/x.png"));
}

// Items deleted before the page was saved leave the stored z values higher
// than the number of items read: what is added to the reopened page still
// goes on top of what is there.
void tst_OvSvgSubsetContent::newItemsGoOnTopOfAReopenedPage_data()
{
    QTest::addColumn<bool>("ink");
    QTest::newRow("ink") << true;
    QTest::newRow("picture") << false;
}

void tst_OvSvgSubsetContent::newItemsGoOnTopOfAReopenedPage()
{
    QFETCH(bool, ink);
    // Adds one item of the row's kind and returns it, for the first scene and for the reopened one
    // alike.
    const auto add = [ink](OvGraphicsScene *scene) -> QGraphicsItem * {
        if (ink)
            return addStroke(scene, {QPolygonF(QVector<QPointF>{{0, 0}, {60, 0}, {60, 60}})}, Qt::black, Qt::white,
                             Qt::black);
        auto *item = new OvGraphicsPixmapItem();
        item->setPixmap(picture(Qt::red));
        scene->addItem(item, true);
        return item;
    };
    QList<QGraphicsItem *> added;
    // Five items are stacked and the lower four removed, so one item remains with the z value of
    // the fifth. A scene that numbered new items by counting those present would put the next one
    // below it.
    for (int i = 0; i < 5; ++i)
        added << add(mScene.get());
    for (int i = 0; i < 4; ++i)
        mScene->removeItem(added.at(i));
    const qreal kept = OvGraphicsItem::ownZValue(added.last());

    std::unique_ptr<OvGraphicsScene> read(load(save(mScene.get())));
    QVERIFY(read);
    QCOMPARE(stacking(read.get()).size(), 1);
    QCOMPARE(stacking(read.get()).first().second, kept);
    const qreal fresh = OvGraphicsItem::ownZValue(add(read.get()));
    QVERIFY2(fresh > kept, qPrintable(QString("%1 under %2").arg(fresh, 0, 'f', 0).arg(kept, 0, 'f', 0)));
    QCOMPARE(stacking(read.get()).last().second, fresh);
}

// The test functions defined after this line run like the others, since the class above declares
// them and the generated code refers to those declarations.
QTEST_MAIN(tst_OvSvgSubsetContent)
#include "tst_OvSvgSubsetContent.moc"

void tst_OvSvgSubsetContent::groupsKeepMembersLockAndAction()
{
    auto *red = new OvGraphicsPixmapItem();
    red->setPixmap(picture(Qt::red));
    mScene->addItem(red, true);
    red->setPos(100, 50);
    auto *blue = new OvGraphicsPixmapItem();
    blue->setPixmap(picture(Qt::blue));
    mScene->addItem(blue, true);
    blue->setPos(-200, 30);
    // The third member is ink, which is stored in another way than pictures, so the group has to
    // bring different kinds of items back together.
    OvGraphicsStrokesGroup *strokes =
        addStroke(mScene.get(), {QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}})}, Qt::black, Qt::white, Qt::black);
    auto *alone = new OvGraphicsPixmapItem();
    alone->setPixmap(picture(Qt::green));
    mScene->addItem(alone, true);
    OvGraphicsGroupContainerItem *group = mScene->createGroup({red, blue, strokes});
    // The two numbers reappear below as the first and second parameter of action type 1, and after
    // the load as moveKind() 4 and page() 7.
    group->delegate()->setAction(new OvGraphicsItemMoveToPageAction(4, 7));
    group->delegate()->setLocked(true);

    const QByteArray page = save(mScene.get());
    const QString xmllint = tool("xmllint");
    QVERIFY2(!xmllint.isEmpty(), "xmllint (libxml2-utils) is needed");
    // Two outside programs read the page, one as XML and one as SVG, because the groups element is
    // an addition that other readers have to be able to pass over.
    QVERIFY(!runTool(xmllint, {"--noout", docPath("page001.svg")}).isNull());
    const QString rsvg = tool("rsvg-convert");
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is needed (package librsvg2-bin)");
    const QString png = mDir.filePath("groups.png");
    QVERIFY(!runTool(rsvg, {"-o", png, docPath("page001.svg")}).isNull());
    QVERIFY(!QImage(png).isNull());
    QDomDocument dom;
    QVERIFY(dom.setContent(page, true));
    // The groups come after all items of the page, and they refer to their members by uuid and do
    // not contain them.
    QCOMPARE(dom.documentElement().lastChildElement().tagName(), QString("groups"));
    const QList<QDomElement> groups = elements(page, "group");
    QCOMPARE(groups.size(), 1);
    const QString ov = OvDocumentProxy::documentNamespaceUri;
    QCOMPARE(groups.first().attribute("id"), group->uuid().toString());
    QCOMPARE(groups.first().attributeNS(ov, "locked"), QString("true"));
    QCOMPARE(groups.first().attributeNS(ov, "actionType"), QString("1"));
    QCOMPARE(groups.first().attributeNS(ov, "actionFirstParameter"), QString("4"));
    QCOMPARE(groups.first().attributeNS(ov, "actionSecondParameter"), QString("7"));
    QCOMPARE(elements(page, "element").size(), 3);

    std::unique_ptr<OvGraphicsScene> read(load(page));
    QVERIFY(read);
    const QList<OvGraphicsGroupContainerItem *> readGroups = itemsOf<OvGraphicsGroupContainerItem>(read.get());
    QCOMPARE(readGroups.size(), 1);
    OvGraphicsGroupContainerItem *readGroup = readGroups.first();
    QCOMPARE(readGroup->childItems().size(), 3);
    QVERIFY(readGroup->delegate()->isLocked());
    auto *action = dynamic_cast<OvGraphicsItemMoveToPageAction *>(readGroup->delegate()->action());
    QVERIFY(action);
    QCOMPARE(action->moveKind(), 4);
    QCOMPARE(action->page(), 7);
    int strokesMembers = 0;
    QList<QPointF> places;
    // The strokes are counted by type, and the pictures are compared by their place on the scene.
    // A member's own position is relative to its group, so its origin is mapped through the scene
    // transform.
    for (QGraphicsItem *member : readGroup->childItems()) {
        if (member->type() == OvGraphicsStrokesGroup::Type)
            ++strokesMembers;
        else
            places << member->sceneTransform().map(QPointF(0, 0));
    }
    QCOMPARE(strokesMembers, 1);
    QVERIFY2(places.contains(QPointF(100, 50)) && places.contains(QPointF(-200, 30)), qPrintable(QTest::toString(places.size())));
    // The picture outside the group stays a page item of its own.
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(read.get());
    // All three pictures are found, two of them inside the group. Without a parent there must be
    // exactly one, the green picture that was never grouped.
    QCOMPARE(pictures.size(), 3);
    int ungrouped = 0;
    for (OvGraphicsPixmapItem *picture : pictures)
        ungrouped += picture->parentItem() ? 0 : 1;
    QCOMPARE(ungrouped, 1);
    // Building the groups while reading must not leave the page looking as if the user had changed
    // it.
    QVERIFY(!read->isModified());

    // Saved again, the page keeps its group.
    read->setModified(true);
    // Written as page index 2, so the first page file stays as it was. A group that was read must
    // be saved like one that was made by hand.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), read.get(), 2));
    const QByteArray again = readAll(docPath("page002.svg"));
    QCOMPARE(elements(again, "group").size(), 1);
    QCOMPARE(elements(again, "element").size(), 3);
}

// The test puts two pictures with the uuids a and b on the page, and the rows vary the groups
// element after them. The members and hasAction columns count only where a group is expected.
void tst_OvSvgSubsetContent::groupElements_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<int>("groupCount");
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("hasAction");

    const QString a = "{00000000-0000-0000-0000-00000000000a}";
    const QString b = "{00000000-0000-0000-0000-00000000000b}";
    const QString action = " ov:actionType=\"2\" ov:actionFirstParameter=\"example.org\"";
    QTest::newRow("two members") << QString("<group id=\"{1}\"%1><element id=\"%2\"/><element id=\"%3\"/></group>").arg(action, a, b) << 1 << 2 << true;
    // The second id belongs to nothing on the page. One member is left, which makes no group, and
    // the picture stays on its own.
    QTest::newRow("one member is dissolved") << QString("<group id=\"{1}\"><element id=\"%1\"/><element id=\"{00000000-0000-0000-0000-0000000000ff}\"/></group>").arg(a) << 0 << 0 << false;
    QTest::newRow("no members") << QString("<group id=\"{1}\"%1/>").arg(action) << 0 << 0 << false;
    // The group has the same id as its first member. It still comes out with both members, but its
    // action is not taken over.
    QTest::newRow("group listing itself has no action") << QString("<group id=\"%2\"%1><element id=\"%2\"/><element id=\"%3\"/></group>").arg(action, a, b) << 1 << 2 << false;
    // The malformed id is refused and no uuid is picked out of it. That leaves one member, too few
    // for a group.
    QTest::newRow("id with two braces is no member") << QString("<group id=\"{1}\"><element id=\"{x}%1\"/><element id=\"%2\"/></group>").arg(a, b) << 0 << 0 << false;
    // The element inside note is not searched for, and picture a counts through the element beside
    // it. The unknown element after the group must not stop the reader either.
    QTest::newRow("unknown children are passed over") << QString("<group id=\"{1}\"><note><element id=\"%1\"/></note><element id=\"%1\"/><element id=\"%2\"/></group><other/>").arg(a, b) << 1 << 2 << false;
    // Well-formed XML 100,000 levels deep. A reader that called itself once per level would need
    // as many stack frames.
    QTest::newRow("groups nested without end") << QString("<group>").repeated(100000) + QString("</group>").repeated(100000) << 0 << 0 << false;
    // The outer group has one member, the inner group, and is dissolved. The inner one remains on
    // the page with its two pictures, so the count is 1 and not 0.
    QTest::newRow("a group holding only a group is dissolved") << QString("<group id=\"{1}\"><group><element id=\"%1\"/><element id=\"%2\"/></group></group>").arg(a, b) << 1 << 2 << false;
}

void tst_OvSvgSubsetContent::groupElements()
{
    QFETCH(QString, groups);
    QFETCH(int, groupCount);
    QFETCH(int, members);
    QFETCH(bool, hasAction);
    const QString image = "<image xlink:href=\"images/x.png\" ov:uuid=\"%1\" width=\"10\" height=\"10\"/>";
    // The uuids stand here without braces while the element ids carry them, and the two must still
    // match. No picture files exist, which is no obstacle: the items are made without content.
    const QByteArray bytes = pageFile("ov:version=\"4.7.0\"",
                                  image.arg("00000000-0000-0000-0000-00000000000a")
                                      + image.arg("00000000-0000-0000-0000-00000000000b") + "<groups>" + groups
                                      + "</groups><image xlink:href=\"images/y.png\"/>");
    std::unique_ptr<OvGraphicsScene> read(load(bytes));
    QVERIFY(read);
    // Both pictures, and the one after the groups, stay on the page.
    QCOMPARE(itemsOf<OvGraphicsPixmapItem>(read.get()).size(), 3);
    QList<OvGraphicsGroupContainerItem *> found;
    for (OvGraphicsGroupContainerItem *group : itemsOf<OvGraphicsGroupContainerItem>(read.get())) {
        // Groups inside groups are left out, so the count covers those standing directly on the
        // page.
        if (!group->parentItem())
            found << group;
    }
    QCOMPARE(found.size(), groupCount);
    if (groupCount) {
        QCOMPARE(found.first()->childItems().size(), members);
        QCOMPARE(found.first()->delegate()->action() != nullptr, hasAction);
    } else {
        // A dissolved group must set its members free and must not leave them below a parent.
        for (OvGraphicsPixmapItem *picture : itemsOf<OvGraphicsPixmapItem>(read.get()))
            QVERIFY(!picture->parentItem());
    }
}

void tst_OvSvgSubsetContent::nestedGroupsComeBackWhole()
{
    // The groups of a page go on it only once all of them are read. A group
    // inside a group (other programs write them) comes with it, over its
    // fellow member, and the page goes away without freeing anything twice.
    const QString image = "<image xlink:href=\"images/x.png\" ov:uuid=\"%1\" width=\"10\" height=\"10\"/>";
    const QString member = "<element id=\"{%1}\"/>";
    QString items;
    QStringList uuids;
    for (int i = 1; i <= 3; ++i) {
        // Pads the number to 12 digits, so 1 gives a last block of 000000000001.
        uuids << QString("00000000-0000-0000-0000-%1").arg(i, 12, 10, QChar('0'));
        items += image.arg(uuids.last());
    }
    // The outer group holds an inner group of pictures 1 and 2, and picture 3 after it. The inner
    // one has no id of its own.
    const QString groups = "<groups><group id=\"{" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "}\"><group>"
                           + member.arg(uuids.at(0)) + member.arg(uuids.at(1)) + "</group>" + member.arg(uuids.at(2))
                           + "</group></groups>";
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", items + groups)));
    QVERIFY(read);
    QList<OvGraphicsGroupContainerItem *> outer;
    for (OvGraphicsGroupContainerItem *group : itemsOf<OvGraphicsGroupContainerItem>(read.get())) {
        if (!group->parentItem())
            outer << group;
    }
    QCOMPARE(outer.size(), 1);
    QGraphicsItem *inner = nullptr;
    QGraphicsItem *alone = nullptr;
    for (QGraphicsItem *child : outer.first()->childItems())
        (child->type() == OvGraphicsGroupContainerItem::Type ? inner : alone) = child;
    QVERIFY(inner && alone);
    QCOMPARE(inner->childItems().size(), 2);
    // The inner group comes first in the file and yet lies above picture 3. File order alone does
    // not settle the stacking inside a group.
    QVERIFY2(inner->zValue() > alone->zValue(), qPrintable(QString("%1 under %2").arg(inner->zValue()).arg(alone->zValue())));
    QVERIFY(!read->isModified());

    // Saved, the page keeps both groups and every member.
    read->setModified(true);
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), read.get(), 2));
    const QByteArray again = readAll(docPath("page002.svg"));
    // The inner group is written as a group element inside the outer one and not as an element, so
    // the three elements are the pictures.
    QCOMPARE(elements(again, "group").size(), 2);
    QCOMPARE(elements(again, "element").size(), 3);
}

void tst_OvSvgSubsetContent::manyGroupsOfTwo()
{
    // Each member was looked for by sorting the whole page and reading every
    // uuid: 4,000 groups of two took 141 s.
    constexpr int groupCount = 4000;
    const QString image = "<image xlink:href=\"images/x.png\" ov:uuid=\"%1\" width=\"10\" height=\"10\"/>";
    const QString member = "<element id=\"{%1}\"/>";
    QString items;
    QString groups;
    for (int i = 0; i < groupCount; ++i) {
        // Each round takes two fresh numbers: 1 and 2 for the first group, 7999 and 8000 for the
        // last. No picture belongs to two groups.
        const QString first = QString("00000000-0000-0000-0000-%1").arg(2 * i + 1, 12, 10, QChar('0'));
        const QString second = QString("00000000-0000-0000-0000-%1").arg(2 * i + 2, 12, 10, QChar('0'));
        items += image.arg(first) + image.arg(second);
        groups += "<group id=\"{" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "}\">" + member.arg(first)
                  + member.arg(second) + "</group>";
    }
    std::unique_ptr<OvGraphicsScene> read(load(pageFile("ov:version=\"4.7.0\"", items + "<groups>" + groups + "</groups>")));
    QVERIFY(read);
    const QList<OvGraphicsGroupContainerItem *> found = itemsOf<OvGraphicsGroupContainerItem>(read.get());
    // The test checks the result and no time limit. A slower lookup would show only in how long
    // the run takes.
    QCOMPARE(found.size(), groupCount);
    for (OvGraphicsGroupContainerItem *group : found)
        QCOMPARE(group->childItems().size(), 2);
}

// Ink between a picture over it and a text under it keeps its place and its
// z value when the page is saved and read again, and again after a change.
void tst_OvSvgSubsetContent::inkKeepsItsStackingOnReopen_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");         // the picture, while the page is saved
    QTest::addColumn<QPointF>("offset");        // the reopened page's items dragged by it, then saved again
    QTest::addColumn<bool>("raiseInk");         // the reopened page's ink moved up one, then saved again
    QTest::addColumn<QStringList>("reopened");  // from the lowest up, after the last reopening
    const QStringList asPlaced{"text", "ink", "picture"};
    QTest::newRow("light page") << false << false << QPointF() << false << asPlaced;
    QTest::newRow("dark page") << true << false << QPointF() << false << asPlaced;
    QTest::newRow("picture selected") << false << true << QPointF() << false << asPlaced;
    QTest::newRow("dragged, saved again") << false << false << QPointF(120, -40) << false << asPlaced;
    QTest::newRow("ink raised, saved again") << true << false << QPointF() << true
                                             << QStringList{"text", "picture", "ink"};
}

void tst_OvSvgSubsetContent::inkKeepsItsStackingOnReopen()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(QPointF, offset);
    QFETCH(bool, raiseInk);
    QFETCH(QStringList, reopened);
    mScene->setBackground(dark, OvPageBackground::Plain);
    // The stroke starts at (0, 0), so the top left corner of its bounds shows directly how far it
    // was moved, which the last check uses.
    addStroke(mScene.get(), {QPolygonF(QVector<QPointF>{{0, 0}, {60, 0}, {60, 60}})}, Qt::black, Qt::white, Qt::black);
    auto *over = new OvGraphicsPixmapItem();
    over->setPixmap(picture(Qt::red));
    mScene->addItem(over, true);
    auto *under = new OvGraphicsTextItem();
    under->setPlainText("under the ink");
    mScene->addItem(under, true);
    // The text was added last and would lie on top. Moving it down leaves the ink in the middle,
    // where a loss of order would show on either side.
    mScene->changeZLevelTo(under, OvZLayerMove::MoveToBottom);
    // stacking() lists the items in the order shown, so a selected and therefore raised item would
    // spoil the order recorded here.
    mScene->clearSelection();
    const QList<QPair<QString, qreal>> placed = stacking(mScene.get());
    QCOMPARE(kinds(placed), QStringList({"text", "ink", "picture"}));

    // A selected item is shown raised; the page keeps its own z.
    over->setFlag(QGraphicsItem::ItemIsSelectable, true);
    over->setSelected(selected);
    std::unique_ptr<OvGraphicsScene> read(load(save(mScene.get())));
    QVERIFY(read);
    QCOMPARE(read->isDarkBackground(), dark);
    // Compares kinds and z values together: the same order with new numbers would not be enough.
    QCOMPARE(stacking(read.get()), placed);
    if (offset.isNull() && !raiseInk)
        return;

    for (QGraphicsItem *item : read->items()) {
        // Children move along with their parent, so moving them as well would shift them twice, by
        // (240, -80) in place of (120, -40).
        if (!item->parentItem())
            item->moveBy(offset.x(), offset.y());
        // One step up takes the ink past the picture, giving text, picture, ink. The loop runs
        // over a copy of the item list, so the new order does not disturb it.
        if (raiseInk && item->type() == OvGraphicsStrokesGroup::Type)
            read->changeZLevelTo(item, OvZLayerMove::MoveUp);
    }
    // Cleared for the same reason as before the first recording: the order must not depend on a
    // raised item.
    read->clearSelection();
    const QList<QPair<QString, qreal>> changed = stacking(read.get());
    QCOMPARE(kinds(changed), reopened);
    std::unique_ptr<OvGraphicsScene> again(load(save(read.get())));
    QVERIFY(again);
    QCOMPARE(stacking(again.get()), changed);
    for (QGraphicsItem *item : again->items()) {
        // The ink must have kept its place as well as its z. In the row that raises it without a
        // drag the offset is (0, 0), the stroke's starting point.
        if (item->type() == OvGraphicsStrokesGroup::Type)
            QCOMPARE(item->sceneBoundingRect().topLeft(), offset);
    }
}
