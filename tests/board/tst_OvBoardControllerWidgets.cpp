/*
 * Drives a board through its public calls, its window's actions and simulated mouse clicks, then
 * checks the page, the undo stack, the tool windows and the palette manager. A new board with a
 * one-page document is built before each test, while the settings, the PDF importer and the
 * temporary folder last for the whole run. The widget tests start from a zipped package handed to
 * the board as a finished download, which ends either as an item on the page or in a tool window.
 * Windows are deleted late, so the tests deliver the pending deletions themselves before they
 * check that a window is gone. Modal dialogs are answered by a helper that has to exist before the
 * call that opens the dialog.
 */
#include "BoardFixture.h"
#include "ContentFiles.h"
#include "RecordingPdfImporter.h"

#include "../OvModalAnswerer.h"
#include "../OvTypeFileName.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentController.h"
#include "importexport/OvDocumentManager.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvToolWidget.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QFileDialog>
#include <QWebFrame>
#include <QWebView>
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
    void toolWindowFollowsItsDocument();
    void toolWindowOfADeletedScene();
    void toolWindowButtons();
    void toolOnlyWidgetHasNoUnpinButton();
    void addItemDialogOffersPictures();
    void importedPagesAreShown();
    void onlyW3CWidgetsFreeze();

private:
    // Asks the board each time instead of keeping a pointer, because the active scene changes
    // whenever a test shows another document.
    OvGraphicsScene *scene() const { return mBoard->board.activeScene(); }
    // A widget of a downloaded package of the roles given; null when it
    // went to a tool window instead of the page.
    OvGraphicsW3CWidgetItem *placeWidget(const QString &roles = QStringLiteral("content tool"));

    // Rebuilt for each test, so undo counts and open tool windows never carry over from the one
    // before.
    std::unique_ptr<BoardFixture> mBoard;
    // Created once and shared by the tests; its list of paths is not cleared between them, so a
    // second test importing a PDF would add to what importedPagesAreShown compares.
    RecordingPdfImporter *mPdfImporter = nullptr;
    // One folder for the whole run, removed with the test object. File names have to differ
    // between tests that must not see each other's files.
    QTemporaryDir mFiles;
};

void tst_OvBoardControllerWidgets::initTestCase()
{
    // Has to come before the settings are initialised, so that standard paths already lead to the
    // test locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mPdfImporter = new RecordingPdfImporter;
    // Not kept in a variable: the test object is its parent and deletes it.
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
    // Destroys the old board before the next init. Without this, the assignment there would
    // construct the new fixture while the old one still existed.
    mBoard.reset();
}

// The pages' widgets must go while the application still exists.
void tst_OvBoardControllerWidgets::cleanupTestCase()
{
    OvPersistenceManager::destroyInstance();
}

OvGraphicsW3CWidgetItem *tst_OvBoardControllerWidgets::placeWidget(const QString &roles)
{
    const QByteArray config = QStringLiteral("<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"200\" "
                                             "height=\"100\" ov:roles=\"%1\"><content src=\"index.html\"/></widget>")
                                  .arg(roles)
                                  .toUtf8();
    const QByteArray package = zip({{"config.xml", config}, {"index.html", "<p>clock</p>"}});
    // Counted beforehand because the returned item alone does not tell where the widget went. With
    // one window already open, a count going from 1 to 2 means a tool window and gives null; a
    // count staying at 1 means the page.
    const int windows = mBoard->board.controlView()->findChildren<OvToolWidget *>().size();
    OvItem *item = mBoard->board.downloadFinished(true, QUrl("http://h/clock.wgt"), QUrl(),
                                                          "application/widget", package, QPointF(100, 50), QSize());
    if (mBoard->board.controlView()->findChildren<OvToolWidget *>().size() > windows)
        return nullptr;
    // Also null when the download gave no item or one of another type, which is why callers check
    // the result before using it.
    return dynamic_cast<OvGraphicsW3CWidgetItem *>(item);
}

void tst_OvBoardControllerWidgets::captureIsOfTheRectangleAndKeepsTransparency()
{
    OvBoardController &board = mBoard->board;
    QPixmap red(40, 40);
    red.fill(Qt::red);
    // The red square covers 20 to 60 both ways, so (20, 20) is its first pixel and (90, 45) lies
    // clear of it. The capture cuts it off at a height of 50.
    scene()->addPixmap(red, nullptr, QPointF(20, 20), 1.0, false)->setSelected(false);
    // A date far in the past, so that the update made by the capture shows however quickly the
    // test runs.
    board.selectedDocument()->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2000-01-01T00:00:00Z"));

    // The fractions are cut off, not rounded: 100.7 by 50.2 gives 100 by 50, where rounding would
    // give a width of 101.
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
    // Taken now, since the widget leaves the page with the move and its place there is needed
    // later to check where the window opens.
    const QRectF bounds = widget->sceneBoundingRect();
    const int steps = mBoard->stack.count();

    board.moveGraphicsWidgetToControlView(widget);
    QVERIFY(!scene()->items().contains(widget));
    // Going to a window is no undo step, yet recording must be on again afterwards or later edits
    // would be lost to undo.
    QCOMPARE(mBoard->stack.count(), steps);
    QVERIFY(scene()->isUndoRecording());
    const QList<OvToolWidget *> windows = board.controlView()->findChildren<OvToolWidget *>();
    QCOMPARE(windows.size(), 1);
    QPointer<OvToolWidget> window = windows.first();
    QVERIFY(window->isVisible());
    OvGraphicsWidgetItem *copy = window->graphicsWidget();
    QVERIFY(copy && copy != widget);
    // The window shows a copy with a package folder of its own, beside the others in the
    // document's widgets folder, so the two widgets do not share files.
    QVERIFY(copy->storageFolderUrl().toLocalFile() != widget->storageFolderUrl().toLocalFile());
    QCOMPARE(QFileInfo(copy->storageFolderUrl().toLocalFile()).absolutePath(),
             board.selectedDocument()->persistencePath() + "/widgets");
    // A child window over the control view, centred where the widget was.
    QCOMPARE(window->parentWidget(), static_cast<QWidget *>(board.controlView()));
    const QPoint centre = board.controlView()->mapFromScene(bounds.center());
    // Two pixels of tolerance, because scene positions are rounded to whole pixels and the centre
    // of an integer rectangle is rounded as well.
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
    // A deferred deletion waits for an event loop, which is not running here. Delivering it by
    // hand lets the guarded pointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    // A widget whose package is gone cannot be copied: it stays where it is.
    OvGraphicsW3CWidgetItem *orphan = placeWidget();
    QVERIFY(orphan);
    QVERIFY(QDir(orphan->storageFolderUrl().toLocalFile()).removeRecursively());
    board.moveGraphicsWidgetToControlView(orphan);
    QVERIFY(scene()->items().contains(orphan));
    QVERIFY(board.controlView()->findChildren<OvToolWidget *>().isEmpty());
    // Recording has to be restored on the failing path too, not just after a successful move.
    QVERIFY(scene()->isUndoRecording());
}

void tst_OvBoardControllerWidgets::toolWindowFollowsItsDocument()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *first = board.selectedDocument();
    OvGraphicsW3CWidgetItem *widget = placeWidget();
    QVERIFY(widget);
    board.moveGraphicsWidgetToControlView(widget);
    QPointer<OvToolWidget> window = board.controlView()->findChild<OvToolWidget *>();
    QVERIFY(window && window->isVisible());
    const QRectF bounds = window->graphicsWidget()->boundingRect();
    // The web view sits inside a margin of half the close button and the frame.
    QCOMPARE(window->size(), QSize(int(bounds.width()) + 66, int(bounds.height()) + 66));

    // The page gets its board object, and again after every load.
    QWebFrame *frame = window->webView()->page()->mainFrame();
    // Polled, because the first load may still be under way when the window appears.
    QTRY_COMPARE(frame->evaluateJavaScript("typeof pelorin").toString(), QStringLiteral("object"));
    // Created after the first load has been seen, so that each wait below stands for the
    // navigation just before it.
    QSignalSpy loaded(window->webView(), &QWebView::loadFinished);
    window->webView()->reload();
    QVERIFY(loaded.wait());
    QCOMPARE(frame->evaluateJavaScript("typeof pelorin").toString(), QStringLiteral("object"));
    QCOMPARE(frame->evaluateJavaScript("typeof widget").toString(), QStringLiteral("object"));
    // A page from outside its package gets neither.
    QFile elsewhere(mFiles.filePath("elsewhere.html"));
    QVERIFY(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.write("<p>elsewhere</p>");
    elsewhere.close();
    window->webView()->load(QUrl::fromLocalFile(elsewhere.fileName()));
    QVERIFY(loaded.wait());
    QCOMPARE(frame->evaluateJavaScript("typeof pelorin").toString(), QStringLiteral("undefined"));
    QCOMPARE(frame->evaluateJavaScript("typeof widget").toString(), QStringLiteral("undefined"));
    // Returning to the package's page through the history must bring the objects back, just as a
    // reload does.
    window->webView()->back();
    QVERIFY(loaded.wait());
    QCOMPARE(frame->evaluateJavaScript("typeof pelorin").toString(), QStringLiteral("object"));

    // Showing another document hides the window but keeps its web page running, so the script
    // objects are still there; activating the first document again shows the same window.
    mBoard->showNewDocument(1);
    QVERIFY(!window->isVisible());
    QCOMPARE(frame->evaluateJavaScript("typeof pelorin").toString(), QStringLiteral("object"));
    board.activateDocumentScene(first, 0, false, false);
    QVERIFY(window->isVisible());
}

void tst_OvBoardControllerWidgets::toolWindowOfADeletedScene()
{
    auto *page = new OvGraphicsScene(nullptr, false);
    const QString package = mFiles.filePath("small.wgt");
    QVERIFY(QDir().mkpath(package));
    QFile config(package + "/config.xml");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"200\" height=\"100\"/>");
    config.close();
    auto *widget = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    // Calls Qt's own addItem by its qualified name, which leaves out whatever the page class adds
    // to it.
    page->QGraphicsScene::addItem(widget);
    // Lives on the stack although it has a parent: it is destroyed at the end of the test, before
    // the control view, and so is not deleted twice.
    OvToolWidget window(widget, mBoard->board.controlView());
    QVERIFY(!page->items().contains(widget));
    // The 200 by 100 of the package's configuration, plus 66 each way for the margins.
    QCOMPARE(window.size(), QSize(266, 166));
    window.show();
    // A scene deletes the items it still holds. The widget survives because the window took it off
    // the page first.
    delete page;
    // With its page gone, the window belongs to no document the board could switch to: a change of
    // document leaves it visible if it was visible, and hidden if it was hidden.
    mBoard->showNewDocument(1);
    QVERIFY(window.isVisible());
    window.hide();
    mBoard->showNewDocument(1);
    QVERIFY(!window.isVisible());
}

void tst_OvBoardControllerWidgets::toolWindowButtons()
{
    OvBoardController &board = mBoard->board;
    OvGraphicsW3CWidgetItem *widget = placeWidget();
    QVERIFY(widget);
    board.moveGraphicsWidgetToControlView(widget);
    QPointer<OvToolWidget> window = board.controlView()->findChild<OvToolWidget *>();
    QVERIFY(window);
    OvGraphicsWidgetItem *copy = window->graphicsWidget();
    // The drag bar moves the window.
    const QPoint start = window->pos();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // Built by hand so that the event carries the left button as held down. The pointer goes from
    // (100, 20) to (130, 30), hence the expected shift of (30, 10).
    QMouseEvent drag(QEvent::MouseMove, QPoint(130, 30), window->mapToGlobal(QPoint(130, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drag);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(130, 30));
    QCOMPARE(window->pos(), start + QPoint(30, 10));

    // The unpin button puts the widget back on the page.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    QVERIFY(scene()->items().contains(copy));
    // Also needed for the second half: findChild below must not come upon this first window again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    // The close button ends a window and its widget.
    OvGraphicsW3CWidgetItem *other = placeWidget();
    board.moveGraphicsWidgetToControlView(other);
    window = board.controlView()->findChild<OvToolWidget *>();
    QVERIFY(window);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Closing hides the window at once; the deletion itself follows with the deferred events.
    QVERIFY(!window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void tst_OvBoardControllerWidgets::toolOnlyWidgetHasNoUnpinButton()
{
    // A package that may only be a tool goes to its window, not the page.
    QVERIFY(!placeWidget(QStringLiteral("tool")));
    QPointer<OvToolWidget> window = mBoard->board.controlView()->findChild<OvToolWidget *>();
    QVERIFY(window && window->isVisible());
    OvGraphicsWidgetItem *widget = window->graphicsWidget();
    QVERIFY(widget && !widget->canBeContent());
    QVERIFY(itemsOfType(scene(), OvGraphicsItemType::W3CWidgetItemType).isEmpty());
    const int steps = mBoard->stack.count();

    // Where the unpin button would be, a click does nothing of its own.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    // Gives a deletion the click might have scheduled the chance to happen, so that the checks
    // below would notice it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->graphicsWidget(), widget);
    QVERIFY(itemsOfType(scene(), OvGraphicsItemType::W3CWidgetItemType).isEmpty());
    QCOMPARE(mBoard->stack.count(), steps);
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
        // Must exist before addItem, which does not return until its modal dialog is closed. The
        // braces end the helper before the results are compared.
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

    // Through the main window's action, as its menu reaches it.
    lastFolder->set(QDir::homePath());
    {
        OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
            typeFileName(dialog, picture);
            // Goes through the base class because accept is protected in QFileDialog but public in
            // QDialog. The call is virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        mBoard->window.actionAdd->trigger();
    }
    QCOMPARE(board.paletteManager()->pendingUrl(), QUrl::fromLocalFile(picture));
    QVERIFY(board.paletteManager()->addItemPalette()->isVisible());
    QCOMPARE(lastFolder->get().toString(), QDir(mFiles.path()).absolutePath());
    // Choosing a file only makes it pending; the page stays unchanged until one of the palette's
    // actions is used.
    QVERIFY(itemsOfType(scene(), OvGraphicsItemType::PixmapItemType).isEmpty());
    // Chosen for the library, it is among the user's pictures.
    mBoard->window.actionAddItemToLibrary->trigger();
    const QStringList stored
        = QDir(OvSettings::userImageDirectory()).entryList({QStringLiteral("CapturedImage-*.png")}, QDir::Files);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(QImage(OvSettings::userImageDirectory() + "/" + stored.first()).size(), QSize(10, 10));
}

void tst_OvBoardControllerWidgets::importedPagesAreShown()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(5);
    OvDocumentController documents(&mBoard->window);
    // The application holds a plain pointer to this local controller, so it is cleared at the end
    // of the test before the controller is destroyed.
    OvApplication::documentController = &documents;
    const QString file = mFiles.filePath("handout.pdf");
    QVERIFY(writeFile(file, "%PDF handout"));

    {
        OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
            typeFileName(dialog, file);
            static_cast<QDialog *>(dialog)->accept();
        });
        board.importPage();
    }
    QCOMPARE(mPdfImporter->paths, QStringList({file}));
    QCOMPARE(document->pageCount(), 6);
    // Indexes start at 0: the imported page is the sixth, appended after the five there were, and
    // the board moves to it.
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
    // Polled, since the change of address may only show once events have been processed.
    QTRY_COMPARE(widget->url(), QUrl::fromLocalFile(wrapper));

    const QByteArray apple = zip({{"Info.plist", "<plist/>"}, {"main.html", "<p>apple</p>"}});
    auto *appleWidget = dynamic_cast<OvGraphicsAppleWidgetItem *>(board.downloadFinished(
        true, QUrl("http://h/w.wdgt"), QUrl(), "application/vnd.apple-widget", apple, QPointF(), QSize()));
    QVERIFY(appleWidget);
    const QUrl before = appleWidget->url();
    board.freezeW3CWidget(appleWidget, true);
    // A fixed wait, because a change that should not happen cannot be polled for: a retrying
    // comparison would pass at once, before a late load could show.
    QTest::qWait(100);
    QCOMPARE(appleWidget->url(), before);
    // Other items and none at all are passed by.
    board.freezeW3CWidget(scene()->addHtmlText(QStringLiteral("text"), QPointF()), true);
    board.freezeW3CWidget(nullptr, true);
}

QTEST_MAIN(tst_OvBoardControllerWidgets)
#include "tst_OvBoardControllerWidgets.moc"
