/*
 * Checks how picture files enter the program as documents, driving the real document manager and
 * reading the resulting scenes back. Qt Test runs the first slot once to build the environment,
 * then resets that environment before each test, so the tests do not depend on each other's order.
 * One test compares the importer's extension list and filter with what Qt's image reader supports.
 * The others import a real JPEG and a text file posing as a PNG, each both as a new document and
 * appended to an existing one.
 */
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvImportImage.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QImageReader>

using namespace OvImportExportTest;

// Pictures imported through the program's document manager: one page each,
// the picture its background, fitted to the page.
class tst_OvImportImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void extensionsAndFilterAreTheReaders();
    void pictureBecomesTheFittedBackground();
    void fileThatIsNoPictureMakesNoPage();

private:
    static OvGraphicsPixmapItem *backgroundOf(OvDocumentProxy *document, int index);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvImportImage::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvImportImage::init()
{
    // The arrow calls the environment's own reset; with a dot, the unique_ptr would delete the
    // environment instead.
    mEnvironment->reset();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

OvGraphicsPixmapItem *tst_OvImportImage::backgroundOf(OvDocumentProxy *document, int index)
{
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, index);
    QGraphicsItem *background = scene ? scene->backgroundObject() : nullptr;
    // The type check guards the static_cast. A missing scene, no background or a background of
    // another kind all give null, so a test can also use this to show that a page has no picture.
    return background && background->type() == OvGraphicsPixmapItem::Type
        ? static_cast<OvGraphicsPixmapItem *>(background)
        : nullptr;
}

void tst_OvImportImage::extensionsAndFilterAreTheReaders()
{
    OvImportImage importer;
    QStringList formats;
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        formats << QString::fromLatin1(format.toLower());
        // Takes the lowercased name just appended, so both lists keep the reader's order, which
        // the comparisons below depend on: "png" gives "*.png".
        patterns << "*." + formats.last();
    }
    QCOMPARE(importer.fileExtensions(), formats);
    QVERIFY(formats.contains("jpg") && formats.contains("png") && formats.contains("bmp"));
    QCOMPARE(importer.fileFilter(), "Image Format (" + patterns.join(' ') + ")");
    QVERIFY(importer.mediaFolder().isEmpty());
    QVERIFY(!importer.isDocumentBased());
}

void tst_OvImportImage::pictureBecomesTheFittedBackground()
{
    // Wider than any page: fitted, it spans the page's width.
    QImage photo(3000, 1000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // The capital suffix checks that matching ignores case. The format is named when saving, so it
    // does not depend on the suffix.
    const QString path = mTemp.filePath("photo.JPG");
    QVERIFY(photo.save(path, "JPEG"));

    OvDocumentProxy *document = OvDocumentManager::instance()->addFileToDocument(QFile(path), QString());
    QVERIFY(document);
    QCOMPARE(document->name(), QStringLiteral("photo"));
    QCOMPARE(document->pageCount(), 1);
    QCOMPARE(mEnvironment->board.messages, QStringList({"Inserting page 1 of 1", "Import successful."}));
    OvGraphicsPixmapItem *background = backgroundOf(document, 0);
    QVERIFY(background);
    // The pixmap keeps its 3000 by 1000 pixels; only its placement in the scene is scaled. On a
    // page 1500 wide, it would be placed at 1500 by 500.
    QCOMPARE(background->pixmap().size(), photo.size());
    OvGraphicsScene *scene = background->scene();
    QCOMPARE(scene->items().count(background), 1);
    const QSize page = scene->nominalSize();
    const QRectF placed = background->sceneBoundingRect();
    QVERIFY2(qAbs(placed.width() - page.width()) < 0.01, qPrintable(QString::number(placed.width())));
    QVERIFY(placed.height() <= page.height());
    QVERIFY(qAbs(placed.center().x()) < 0.01 && qAbs(placed.center().y()) < 0.01);
    // A background is no item to pick up.
    QVERIFY(!(background->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(background->flags() & QGraphicsItem::ItemIsMovable));
    // The file itself is not copied into the document; the page keeps the picture.
    QVERIFY(!QDir(document->persistencePath() + "/objects").exists());
    // Dropping the cached scenes and running their deferred deletions forces the next load to read
    // the stored page. The earlier scene and background pointers must not be used after this; the
    // placed rectangle is a copy.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(document);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OvGraphicsPixmapItem *read = backgroundOf(document, 0);
    QVERIFY(read);
    QCOMPARE(read->pixmap().size(), photo.size());
    QCOMPARE(read->sceneBoundingRect(), placed);

    // Appended to a document, a picture is a page after the others.
    OvDocumentProxy *lesson = makeDocument(QString(), QStringLiteral("Lesson"), 2, false);
    QVERIFY(lesson);
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(lesson, {path}), 1);
    QCOMPARE(lesson->pageCount(), 3);
    QVERIFY(backgroundOf(lesson, 2));
    QVERIFY(!backgroundOf(lesson, 0));
}

void tst_OvImportImage::fileThatIsNoPictureMakesNoPage()
{
    const QString path = mTemp.filePath("notes.png");
    // The suffix is one the importer accepts, so the refusal has to come from the content.
    writeBytes(path, "A text file, whatever its name says.\n");
    // Taken before the import, so a folder left behind by the failed attempt would show as a
    // difference.
    const QStringList folders = repositoryFolders();
    QVERIFY(!OvDocumentManager::instance()->addFileToDocument(QFile(path), QString()));
    QCOMPARE(repositoryFolders(), folders);
    QVERIFY(!mEnvironment->board.messages.contains("Import successful."));

    OvDocumentProxy *lesson = makeDocument(QString(), QStringLiteral("Unchanged"), 1, false);
    QVERIFY(lesson);
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(lesson, {path}), 0);
    QCOMPARE(lesson->pageCount(), 1);
}

QTEST_MAIN(tst_OvImportImage)
#include "tst_OvImportImage.moc"
