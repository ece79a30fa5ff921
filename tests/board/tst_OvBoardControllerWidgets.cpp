#include "BoardFixture.h"
#include "ContentFiles.h"
#include "RecordingPdfImporter.h"

#include "../OvModalAnswerer.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentController.h"
#include "importexport/OvDocumentManager.h"
#include "palettes/OvToolWidget.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace ContentFiles;

// What the board moves between the page and its surroundings: captures,
// web widgets in a window of their own and back, the "Add Item" dialog,
// pages imported from a file and frozen widgets.
class tst_OvBoardControllerWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void captureIsOfTheRectangleAndKeepsTransparency();
    void widgetGoesToItsWindowAndBack();
    void addItemDialogOffersPictures();
    void importedPagesAreShown();
    void onlyW3CWidgetsFreeze();

private:
    OvGraphicsScene *scene() const { return mBoard->board.activeScene(); }
    OvGraphicsW3CWidgetItem *placeWidget();

    std::unique_ptr<BoardFixture> mBoard;
    RecordingPdfImporter *mPdfImporter = nullptr;
    QTemporaryDir mFiles;
};

void tst_OvBoardControllerWidgets::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mPdfImporter = new RecordingPdfImporter;
    new OvDocumentManager({mPdfImporter}, {}, this);
}

void tst_OvBoardControllerWidgets::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(1);
    scene()->setNominalSize(1280, 960);
}

void tst_OvBoardControllerWidgets::cleanup()
{
    mBoard.reset();
}

// The pages' widgets must go while the application still exists.
void tst_OvBoardControllerWidgets::cleanupTestCase()
{
    OvPersistenceManager::destroyInstance();
}

OvGraphicsW3CWidgetItem *tst_OvBoardControllerWidgets::placeWidget()
{
    const QByteArray package =
        zip({{"config.xml", "<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"200\" height=\"100\">"
                            "<content src=\"index.html\"/></widget>"},
             {"index.html", "<p>clock</p>"}});
    return dynamic_cast<OvGraphicsW3CWidgetItem *>(mBoard->board.downloadFinished(
        true, QUrl("http://h/clock.wgt"), QUrl(), "application/widget", package, QPointF(100, 50), QSize()));
}

void tst_OvBoardControllerWidgets::captureIsOfTheRectangleAndKeepsTransparency()
{
    OvBoardController &board = mBoard->board;
    QPixmap red(40, 40);
    red.fill(Qt::red);
    scene()->addPixmap(red, nullptr, QPointF(20, 20), 1.0, false)->setSelected(false);
    board.selectedDocument()->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2000-01-01T00:00:00Z"));

    board.grabScene(QRectF(0, 0, 100.7, 50.2));
    const QImage picture = board.paletteManager()->pendingPixmap().toImage();
    QCOMPARE(picture.size(), QSize(100, 50));
    QCOMPARE(picture.pixelColor(20, 20), QColor(Qt::red));
    // Where the page has no content, the page as it is seen: its background.
    QCOMPARE(picture.pixelColor(90, 45), QColor(Qt::white));
    QCOMPARE(board.paletteManager()->pendingPosition(), QPointF(0, 0));
    QCOMPARE(board.paletteManager()->pendingScaleFactor(), 1.0);
    QVERIFY(board.selectedDocument()->metaData(OvDocumentProxy::updatedAtKey).toString() != "2000-01-01T00:00:00Z");
    // Nothing is put on the page before the user says where it goes.
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::PixmapItemType).size(), 1);
}

void tst_OvBoardControllerWidgets::widgetGoesToItsWindowAndBack()
{
    OvBoardController &board = mBoard->board;
    OvGraphicsW3CWidgetItem *widget = placeWidget();
    QVERIFY(widget);
    const QRectF bounds = widget->sceneBoundingRect();
    const int steps = mBoard->stack.count();

    board.moveGraphicsWidgetToControlView(widget);
    QVERIFY(!scene()->items().contains(widget));
    QCOMPARE(mBoard->stack.count(), steps);
    QVERIFY(scene()->isUndoRecording());
    const QList<OvToolWidget *> windows = board.controlView()->findChildren<OvToolWidget *>();
    QCOMPARE(windows.size(), 1);
    QPointer<OvToolWidget> window = windows.first();
    QVERIFY(window->isVisible());
    OvGraphicsWidgetItem *copy = window->graphicsWidget();
    QVERIFY(copy && copy != widget);
    QVERIFY(copy->storageFolderUrl().toLocalFile() != widget->storageFolderUrl().toLocalFile());
    QCOMPARE(QFileInfo(copy->storageFolderUrl().toLocalFile()).absolutePath(),
             board.selectedDocument()->persistencePath() + "/widgets");
    const QPoint centre = board.controlView()->mapToGlobal(board.controlView()->mapFromScene(bounds.center()));
    QVERIFY2((window->geometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(window->geometry().center().x()).arg(centre.x())));

    // Back on the page under the window's centre, as one step.
    const QPointF under = board.controlView()->mapToScene(board.controlView()->mapFromGlobal(
        window->mapToGlobal(QPoint(qRound(window->width() / 2.0), qRound(window->height() / 2.0)))));
    board.moveToolWidgetToScene(window);
    QVERIFY(scene()->items().contains(copy));
    QVERIFY(copy->isSelected());
    QVERIFY((copy->sceneBoundingRect().center() - under).manhattanLength() <= 2);
    QCOMPARE(mBoard->stack.count(), steps + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    // A widget whose package is gone cannot be copied: it stays where it is.
    OvGraphicsW3CWidgetItem *orphan = placeWidget();
    QVERIFY(orphan);
    QVERIFY(QDir(orphan->storageFolderUrl().toLocalFile()).removeRecursively());
    board.moveGraphicsWidgetToControlView(orphan);
    QVERIFY(scene()->items().contains(orphan));
    QVERIFY(board.controlView()->findChildren<OvToolWidget *>().isEmpty());
    QVERIFY(scene()->isUndoRecording());
}

void tst_OvBoardControllerWidgets::addItemDialogOffersPictures()
{
    OvBoardController &board = mBoard->board;
    const QString picture = mFiles.filePath("chosen.png");
    QVERIFY(writeFile(picture, png(QSize(10, 10))));
    OvSetting *lastFolder = OvSettings::settings()->libraryLastImportToLibraryPath;
    lastFolder->set(mFiles.path());

    QStringList filters;
    QString folder;
    {
        OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
        board.addItem();
    }
    QCOMPARE(filters, QStringList({"All Supported ( *.jpg *.jpeg *.png *.tiff *.tif *.bmp *.gif *.svg *.svgz)"}));
    QCOMPARE(folder, QDir(mFiles.path()).absolutePath());
    QCOMPARE(board.paletteManager()->pendingUrl(), QUrl());

    lastFolder->set(QDir::homePath());
    {
        OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
            dialog->selectFile(picture);
            static_cast<QDialog *>(dialog)->accept();
        });
        board.addItem();
    }
    QCOMPARE(board.paletteManager()->pendingUrl(), QUrl::fromLocalFile(picture));
    QCOMPARE(lastFolder->get().toString(), QDir(mFiles.path()).absolutePath());
    QVERIFY(itemsOfType(scene(), OvGraphicsItemType::PixmapItemType).isEmpty());
}

void tst_OvBoardControllerWidgets::importedPagesAreShown()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(5);
    OvDocumentController documents(&mBoard->window);
    OvApplication::documentController = &documents;
    const QString file = mFiles.filePath("handout.pdf");
    QVERIFY(writeFile(file, "%PDF handout"));

    {
        OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept();
        });
        board.importPage();
    }
    QCOMPARE(mPdfImporter->paths, QStringList({file}));
    QCOMPARE(document->pageCount(), 6);
    QCOMPARE(board.activeSceneIndex(), 5);

    // Cancelled: nothing imported, the board stays.
    {
        OvModalAnswerer<QFileDialog> answer([](QFileDialog *dialog) { dialog->reject(); });
        board.importPage();
    }
    QCOMPARE(document->pageCount(), 6);
    QCOMPARE(board.activeSceneIndex(), 5);
    OvApplication::documentController = nullptr;
}

void tst_OvBoardControllerWidgets::onlyW3CWidgetsFreeze()
{
    OvBoardController &board = mBoard->board;
    OvGraphicsW3CWidgetItem *widget = placeWidget();
    QVERIFY(widget);
    // The wrapper page lies beside the program; this one's is written here.
    const QString wrapper = OvGraphicsWidgetItem::freezedWidgetFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(wrapper).absolutePath()));
    QVERIFY(writeFile(wrapper, "<html><body>frozen</body></html>"));
    board.freezeW3CWidget(widget, true);
    QTRY_COMPARE(widget->url(), QUrl::fromLocalFile(wrapper));

    const QByteArray apple = zip({{"Info.plist", "<plist/>"}, {"main.html", "<p>apple</p>"}});
    auto *appleWidget = dynamic_cast<OvGraphicsAppleWidgetItem *>(board.downloadFinished(
        true, QUrl("http://h/w.wdgt"), QUrl(), "application/vnd.apple-widget", apple, QPointF(), QSize()));
    QVERIFY(appleWidget);
    const QUrl before = appleWidget->url();
    board.freezeW3CWidget(appleWidget, true);
    QTest::qWait(100);
    QCOMPARE(appleWidget->url(), before);
    // Other items and none at all are passed by.
    board.freezeW3CWidget(scene()->addHtmlText(QStringLiteral("text"), QPointF()), true);
    board.freezeW3CWidget(nullptr, true);
}

QTEST_MAIN(tst_OvBoardControllerWidgets)
#include "tst_OvBoardControllerWidgets.moc"
