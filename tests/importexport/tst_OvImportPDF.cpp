/*
 * Writes small PDF files, has the document manager import them and checks the documents, pages,
 * messages and stored copies that result. One temporary folder and one environment serve all
 * tests. The three-page file made at the start is imported directly by some tests and copied or
 * encrypted by others. Most checks go through a helper that loads a page's scene and hands out its
 * PDF background, from which size, renderer and file uuid are read. One test leaves the document
 * manager out and places an item itself, so that it can fix the resolution.
 */
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvPlatformUtils.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvImportPDF.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsPDFItem.h"

#include <QPainter>

using namespace OvImportExportTest;

// QtTest carries data columns as QVariant. With this declaration Qt can also hold a QList of these
// pages, which the "pages" column of turnedPagesAreWiderThanHigh needs.
Q_DECLARE_METATYPE(OvPdfFixture::Page)

// PDF files imported through the program's document manager: a page per PDF
// page, each showing its page as the background at the page's size.
class tst_OvImportPDF : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the other tests. init runs before every test and again before every data
    // row.
    void initTestCase();
    void init();
    void namesAndFilter();
    void threePagesBecomeThreePages();
    void pageSizeInWholePixels_data();
    void pageSizeInWholePixels();
    void turnedPagesAreWiderThanHigh_data();
    void turnedPagesAreWiderThanHigh();
    void sameFileTwiceIsStoredTwice();
    void unreadableFileMakesNoPage_data();
    void unreadableFileMakesNoPage();
    void pagesReadBackFromTheirFiles();

private:
    // Writes the pages to a PDF in mTemp and returns its path, or an empty string when writing or
    // the qpdf check fails. Callers test for the empty string before they use the path.
    QString fixture(const QString &name, const QList<OvPdfFixture::Page> &pages);
    // The PDF page item that is the background of the page.
    static OvGraphicsPDFItem *backgroundOf(OvDocumentProxy *document, int index);
    // The page's size in whole pixels at the desktop's resolution.
    static QSize pixels(const QSizeF &points);

    // Shared by all tests. Its board gathers the messages that tests compare as whole lists, so
    // entries left from an earlier test would make them fail.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    // Deleted with its contents when the test object goes. Tests share it, so each needs file
    // names of its own; fixtures made for data rows take the row's name.
    QTemporaryDir mTemp;
    QString mThreePages;
};

// Sizes and rectangles are in points, 72 to the inch. The three sizes differ, so a page shown in
// the wrong place in the document is noticed by its size. The last number is the page's rotation.
static const QList<OvPdfFixture::Page> threePages = {
    {QSizeF(595.5, 842), {QRectF(72, 72, 144, 72)}, 0},
    {QSizeF(612, 792), {QRectF(300, 400, 100, 100)}, 0},
    {QSizeF(842, 595), {QRectF(36, 36, 72, 72)}, 0},
};

void tst_OvImportPDF::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    mThreePages = fixture("three pages.pdf", threePages);
}

void tst_OvImportPDF::init()
{
    mEnvironment->reset();
    // Set after the reset, so this value holds whatever the reset does to the settings.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

QString tst_OvImportPDF::fixture(const QString &name, const QList<OvPdfFixture::Page> &pages)
{
    const QString path = mTemp.filePath(name);
    // qpdf must exit with 0. Its exit code for mere warnings is 3, so a fixture that only draws
    // warnings is refused too.
    if (!OvPdfFixture::write(path, pages))
        return QString();
    // The outside judge reads the fixture as a sound PDF.
    if (run(tool("qpdf"), {"--check", path}) != 0)
        return QString();
    return path;
}

OvGraphicsPDFItem *tst_OvImportPDF::backgroundOf(OvDocumentProxy *document, int index)
{
    // Gives null when the scene can't be loaded, when it has no background, and when the
    // background is some other kind of item. The type is compared first because static_cast checks
    // nothing at run time.
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, index);
    if (!scene)
        return nullptr;
    QGraphicsItem *background = scene->backgroundObject();
    return background && background->type() == OvGraphicsPDFItem::Type ? static_cast<OvGraphicsPDFItem *>(background)
                                                                         : nullptr;
}

QSize tst_OvImportPDF::pixels(const QSizeF &points)
{
    const int dpi = OvPlatformUtils::meanPhysicalDpi();
    // The cast to int cuts the fraction off, as the import is expected to do. At 96 dpi, 842
    // points give 842 * 96 / 72 = 1122.67, so 1122.
    return QSize(int(points.width() * dpi / 72), int(points.height() * dpi / 72));
}

void tst_OvImportPDF::namesAndFilter()
{
    OvImportPDF importer;
    QCOMPARE(importer.fileExtensions(), QStringList("pdf"));
    QCOMPARE(importer.fileFilter(), QStringLiteral("Portable Document Format (*.pdf)"));
    QCOMPARE(importer.mediaFolder(), QStringLiteral("objects"));
    QVERIFY(!importer.isDocumentBased());
}

void tst_OvImportPDF::threePagesBecomeThreePages()
{
    QVERIFY(!mThreePages.isEmpty());
    OvDocumentProxy *document =
        OvDocumentManager::instance()->addFileToDocument(QFile(mThreePages), QStringLiteral("Maths"));
    QVERIFY(document);
    QCOMPARE(document->name(), QStringLiteral("three pages"));
    QCOMPARE(document->pageCount(), 3);
    // The whole list is compared in order: all pages are imported before the first is inserted,
    // and success is reported once, at the end.
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Importing page 1 of 3", "Importing page 2 of 3", "Importing page 3 of 3",
                          "Inserting page 1 of 3", "Inserting page 2 of 3", "Inserting page 3 of 3",
                          "Import successful."}));

    // The file is stored once in the document, under the uuid its pages name.
    const QStringList objects = QDir(document->persistencePath() + "/objects").entryList(QDir::Files);
    QCOMPARE(objects.size(), 1);
    // Null in the first pass, which therefore has nothing to compare. Each later page is compared
    // with the one before it.
    PDFRenderer *renderer = nullptr;
    for (int index = 0; index < 3; ++index) {
        OvGraphicsPDFItem *page = backgroundOf(document, index);
        QVERIFY(page);
        QCOMPARE(page->pageNumber(), index + 1);
        // QUuid::toString writes the uuid in braces, so the stored file has them in its name as
        // well.
        QCOMPARE(objects.first(), page->fileUuid().toString() + ".pdf");
        // One renderer for all pages of the file.
        QVERIFY(!renderer || page->renderer() == renderer);
        renderer = page->renderer();
        QCOMPARE(renderer->dpi(), OvPlatformUtils::meanPhysicalDpi());
        const QRectF bounds = page->boundingRect();
        // The item's top left corner lies half its size left of and above the scene's origin,
        // which centres the page on the origin.
        QCOMPARE(page->pos(), QPointF(-bounds.width() / 2, -bounds.height() / 2));
        OvGraphicsScene *scene = page->scene();
        QCOMPARE(scene->nominalSize(), pixels(threePages.at(index).size));
        QVERIFY(!(page->flags() & QGraphicsItem::ItemIsSelectable));
    }
    // The stored copy is the imported file byte for byte, not a PDF written anew.
    QCOMPARE(readBytes(document->persistencePath() + "/objects/" + objects.first()), readBytes(mThreePages));
    // Three page items share the renderer, and each counts as one user.
    QCOMPARE(renderer->userCount(), 3);

    // The background shows its page: the black rectangle of the first one is
    // where the page has it.
    OvGraphicsScene *first = backgroundOf(document, 0)->scene();
    const QSize page = first->nominalSize();
    QImage shot(page, QImage::Format_RGB32);
    // Red occurs nowhere on the page, so a spot that the scene leaves unpainted fails both colour
    // checks below.
    shot.fill(Qt::red);
    QPainter painter(&shot);
    // Source and target have the same size, so one scene unit becomes one image pixel. The source
    // starts at minus half the size because the page is centred on the origin.
    first->render(&painter, QRectF(QPointF(0, 0), page), QRectF(QPointF(-page.width() / 2.0, -page.height() / 2.0), page));
    painter.end();
    const qreal scale = OvPlatformUtils::meanPhysicalDpi() / 72.0;
    // The first page's rectangle spans 72 to 216 points across and 72 to 144 down, so (144, 108)
    // is its middle. At 96 dpi the scale is 1.333 and the pixel is (192, 144). The second spot, 40
    // points from both edges, lies outside the rectangle.
    QCOMPARE(QColor(shot.pixel(int(144 * scale), int(108 * scale))), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(int(40 * scale), int(40 * scale))), QColor(Qt::white));
}

void tst_OvImportPDF::pageSizeInWholePixels_data()
{
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QSize>("nominal");
    QTest::newRow("US Letter") << QSizeF(612, 792) << QSize(816, 1056);
    // 794.0 x 1122.67 pixels: the fraction is dropped, not rounded.
    QTest::newRow("half points") << QSizeF(595.5, 842) << QSize(794, 1122);
}

void tst_OvImportPDF::pageSizeInWholePixels()
{
    // At 96 dpi, whatever the desktop's resolution.
    QFETCH(QSizeF, points);
    QFETCH(QSize, nominal);
    const QString path = fixture(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()), {{points, {}, 0}});
    QVERIFY(!path.isEmpty());
    // Each row asks under a new uuid, so no earlier row can have asked for a renderer by the same
    // one.
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), path);
    // Comes before the item is made and placed, because the expected sizes are worked out at this
    // resolution: 612 * 96 / 72 = 816.
    renderer->setDPI(96);
    auto *item = new OvGraphicsPDFItem(renderer, 1);
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Sizes"), 1, false);
    QVERIFY(document);
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    // Called directly on an empty page. The checks after it show what this one step does: it makes
    // the item the background, sets the page's nominal size and centres the item.
    OvImportPDF().placeItem(scene, item);
    QCOMPARE(scene->backgroundObject(), item);
    QCOMPARE(scene->nominalSize(), nominal);
    QCOMPARE(item->pos(), QPointF(-item->boundingRect().width() / 2, -item->boundingRect().height() / 2));
}

void tst_OvImportPDF::turnedPagesAreWiderThanHigh_data()
{
    QTest::addColumn<QList<OvPdfFixture::Page>>("pages");
    QTest::addColumn<bool>("turnWithQpdf");
    QTest::newRow("landscape page") << QList<OvPdfFixture::Page>{{QSizeF(842, 595), {}, 0}} << false;
    // The page is stored as 595 x 842 and only its rotation of 90 degrees makes it wider than
    // high. An import that looked at the stored size alone would fail here.
    QTest::newRow("page turned by Rotate 90") << QList<OvPdfFixture::Page>{{QSizeF(595, 842), {}, 90}} << false;
    QTest::newRow("page turned by qpdf") << QList<OvPdfFixture::Page>{{QSizeF(612, 792), {}, 0}} << true;
}

void tst_OvImportPDF::turnedPagesAreWiderThanHigh()
{
    QFETCH(QList<OvPdfFixture::Page>, pages);
    QFETCH(bool, turnWithQpdf);
    QString path = fixture(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()), pages);
    QVERIFY(!path.isEmpty());
    if (turnWithQpdf) {
        const QString turned = mTemp.filePath("turned.pdf");
        // Adds 90 degrees to the rotation of page 1 and writes the result to a second file, since
        // qpdf gets separate input and output paths here.
        QCOMPARE(run(tool("qpdf"), {path, "--rotate=+90:1", turned}), 0);
        path = turned;
    }
    OvDocumentProxy *document = OvDocumentManager::instance()->addFileToDocument(QFile(path), QString());
    QVERIFY(document);
    OvGraphicsPDFItem *page = backgroundOf(document, 0);
    QVERIFY(page);
    const QSize size = page->scene()->nominalSize();
    QVERIFY2(size.width() > size.height(), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void tst_OvImportPDF::sameFileTwiceIsStoredTwice()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Twice"), 1, false);
    QVERIFY(document);
    mEnvironment->board.document = document;
    // The document starts with one page and gains three from each copy, hence 7. Index 0 is the
    // old page, 1 to 3 come from the first copy and 4 to 6 from the second.
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(document, {mThreePages, mThreePages}), 2);
    QCOMPARE(document->pageCount(), 7);
    QCOMPARE(mEnvironment->board.insertedThumbPages, QList<int>({1, 2, 3, 4, 5, 6}));
    QStringList objects = QDir(document->persistencePath() + "/objects").entryList(QDir::Files);
    QCOMPARE(objects.size(), 2);
    OvGraphicsPDFItem *first = backgroundOf(document, 1);
    OvGraphicsPDFItem *second = backgroundOf(document, 4);
    QVERIFY(first && second);
    QVERIFY(first->fileUuid() != second->fileUuid());
    QVERIFY(first->renderer() != second->renderer());
    QCOMPARE(backgroundOf(document, 3)->renderer(), first->renderer());
    QCOMPARE(backgroundOf(document, 6)->pageNumber(), 3);
    QStringList stored = {first->fileUuid().toString() + ".pdf", second->fileUuid().toString() + ".pdf"};
    // The uuids differ from run to run, so both lists are sorted before they are compared.
    stored.sort();
    objects.sort();
    QCOMPARE(objects, stored);
}

void tst_OvImportPDF::unreadableFileMakesNoPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("locked with a user password") << "locked";
    QTest::newRow("no PDF") << "no PDF";
}

void tst_OvImportPDF::unreadableFileMakesNoPage()
{
    QFETCH(QString, kind);
    const QString path = mTemp.filePath(kind + ".pdf");
    if (kind == "locked") {
        // The result needs a password to open, and the import is given none.
        QCOMPARE(run(tool("qpdf"), {"--encrypt", "user", "owner", "256", "--", mThreePages, path}), 0);
    } else {
        writeBytes(path, "This is no PDF file.\n");
    }
    // Taken before the import, so that the comparison after it shows a failed import leaves no new
    // folder behind.
    const QStringList folders = repositoryFolders();
    QVERIFY(!OvDocumentManager::instance()->addFileToDocument(QFile(path), QString()));
    QCOMPARE(mEnvironment->board.messages, QStringList("PDF import failed."));
    QCOMPARE(repositoryFolders(), folders);

    // Appended to a document, it adds nothing either; its copy goes again.
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Kept"), 2, false);
    QVERIFY(document);
    // The failed import above has left its message here, and the list below is compared as a
    // whole.
    mEnvironment->board.messages.clear();
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(document, {path}), 0);
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(mEnvironment->board.messages, QStringList({"Importing file " + QFileInfo(path).fileName(), "PDF import failed."}));
    // entryList is also empty for a folder that doesn't exist, so this holds with or without an
    // "objects" folder.
    QCOMPARE(QDir(document->persistencePath() + "/objects").entryList(QDir::Files), QStringList());
}

void tst_OvImportPDF::pagesReadBackFromTheirFiles()
{
    // A name in capitals: the copy is the "<uuid>.pdf" the pages name.
    const QString capitals = mTemp.filePath("Lesson.PDF");
    QVERIFY(QFile::copy(mThreePages, capitals));
    OvDocumentProxy *document = OvDocumentManager::instance()->addFileToDocument(QFile(capitals), QString());
    QVERIFY(document);
    QCOMPARE(document->name(), QStringLiteral("Lesson"));
    const QUuid uuid = backgroundOf(document, 0)->fileUuid();
    // A QPointer turns null when its object is destroyed, which is how the test sees below that
    // the old renderer is really gone.
    QPointer<PDFRenderer> renderer = backgroundOf(document, 0)->renderer();
    QList<QRectF> places;
    for (int index = 0; index < 3; ++index)
        places << backgroundOf(document, index)->sceneBoundingRect();

    // Out of the cache, the pages come back from their files with the file.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(document);
    // No event loop runs between these lines, so objects given to deleteLater would stay alive.
    // This call deletes them now. The pages loaded afterwards then can't borrow the old renderer
    // and have to open the stored file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!renderer);
    for (int index = 0; index < 3; ++index) {
        OvGraphicsPDFItem *page = backgroundOf(document, index);
        QVERIFY(page);
        QVERIFY(page->renderer()->isValid());
        QCOMPARE(page->fileUuid(), uuid);
        QCOMPARE(page->pageNumber(), index + 1);
        QCOMPARE(page->scene()->nominalSize(), pixels(threePages.at(index).size));
        const QRectF place = page->sceneBoundingRect();
        // Position and size may differ by less than 0.01, so they needn't read back to the last
        // bit.
        QVERIFY(qAbs(place.x() - places.at(index).x()) < 0.01 && qAbs(place.y() - places.at(index).y()) < 0.01);
        QVERIFY(qAbs(place.width() - places.at(index).width()) < 0.01
                && qAbs(place.height() - places.at(index).height()) < 0.01);
    }
    QCOMPARE(QDir(document->persistencePath() + "/objects").entryList(QDir::Files),
             QStringList(uuid.toString() + ".pdf"));
}

QTEST_MAIN(tst_OvImportPDF)
#include "tst_OvImportPDF.moc"
