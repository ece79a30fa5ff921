/*
 * Tests how the application controller switches between board, web, documents, editor,
 * presentation and desktop, and what follows from the current mode: visible toolbars, messages,
 * clipboard actions. It also covers placing captured pictures, starting the calibration program,
 * opening files and collecting inline scripts. Before each test init() builds the window and the
 * controllers in dependency order and publishes them in OvApplication's static pointers; cleanup()
 * removes both. Web addresses meant for the system's browser are caught by a recorder, so no real
 * browser starts.
 */
#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvMimeFormats.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "documents/OvDocumentController.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvMessageWindow.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvWebController.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QProcess>
#include <QtTest>

namespace {

// Where the web controller sends the external browser: the URLs it opened.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this by its name, so it has to remain a slot that takes one QUrl.
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

class tst_OvApplicationController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void boardModeShowsBoardToolbar();
    void externalBrowserEntersDesktopMode();
    void internalBrowserShowsWebMode();
    void documentsModeShowsDocuments();
    void editorOpensInsideWindow();
    void presentationHidesToolbarsAndStaysAfterDesktop();
    void leavingDesktopShowsStoredMode();
    void modeButtonsFollowWindowWidth_data();
    void modeButtonsFollowWindowWidth();
    void messagesGoToCurrentMode();
    void clipboardFollowsMode_data();
    void clipboardFollowsMode();
    void capturedPixmapFitsPage_data();
    void capturedPixmapFitsPage();
    void calibrationWithoutProgramSaysSo();
    void calibrationRunsProgramWithoutShell();
    void calibrationLeavesNoProcessBehind_data();
    void calibrationLeavesNoProcessBehind();
    void missingFileIsNotImported();
    void inlineScriptsAreSortedJsFiles();

private:
    OvApplicationController *makeController();
    void setMode(OvApplicationController *controller, int mode);
    QString shownBoardMessage() const;
    QString shownDocumentsMessage() const;

    // These mirror OvApplication's static pointers; init() and cleanup() must set and clear both
    // together.
    OvMainWindow *mWindow = nullptr;
    OvBoardController *mBoard = nullptr;
    OvWebController *mWeb = nullptr;
    OvDocumentController *mDocuments = nullptr;
    OvApplicationController *mController = nullptr;
    // Lives as long as the test object, and so outlasts the URL handlers that point to it;
    // cleanupTestCase() takes them off.
    UrlRecorder mBrowser;
};

void tst_OvApplicationController::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Handed to every controller made here, so it has to exist before the first init().
    OvApplication::staticMemoryCleaner = new QObject;
    OvSettings::settings()->init();
    // Both schemes are caught, since the home page may use either one.
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, &mBrowser, "open");
}

void tst_OvApplicationController::cleanupTestCase()
{
    for (const char *scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// The controllers as the application makes them.
void tst_OvApplicationController::init()
{
    // Set again before each test because the settings outlive the controllers and some tests turn
    // this off.
    OvSettings::settings()->webUseExternalBrowser->set(true);
    mWindow = new OvMainWindow(nullptr, Qt::FramelessWindowHint);
    OvApplication::mainWindow = mWindow;
    mBoard = new OvBoardController(mWindow);
    // Must come before makeController(), which takes the board's views and its right palette.
    mBoard->init();
    OvApplication::boardController = mBoard;
    mWeb = new OvWebController(mWindow);
    OvApplication::webController = mWeb;
    mDocuments = new OvDocumentController(mWindow);
    OvApplication::documentController = mDocuments;
    // Last of the four, as it is built from parts of the board and the window.
    mController = makeController();
    OvApplication::applicationController = mController;
    // Anything opened while the controllers were being made does not count for the test.
    mBrowser.urls.clear();
}

OvApplicationController *tst_OvApplicationController::makeController()
{
    return new OvApplicationController(mBoard->controlView(), mBoard->displayView(), mWindow,
                                       OvApplication::staticMemoryCleaner, mBoard->paletteManager()->rightPalette());
}

void tst_OvApplicationController::cleanup()
{
    // The controller goes first because it was given the board's views and palette. The window
    // that all of them were made with goes last.
    delete mController;
    // Clearing the static pointer along with the member keeps other code from reaching a deleted
    // controller.
    OvApplication::applicationController = mController = nullptr;
    delete mBoard;
    OvApplication::boardController = mBoard = nullptr;
    delete mWeb;
    OvApplication::webController = mWeb = nullptr;
    delete mDocuments;
    OvApplication::documentController = mDocuments = nullptr;
    delete mWindow;
    OvApplication::mainWindow = mWindow = nullptr;
}

// Brings the controller into a mode and confirms it. A failed check leaves just this helper: the
// test is marked as failed but its remaining lines still run.
void tst_OvApplicationController::setMode(OvApplicationController *controller, int mode)
{
    switch (mode) {
    case OvApplicationController::Board:
        controller->showBoard();
        break;
    case OvApplicationController::Internet:
        // With the external browser on, showInternet() would go to the desktop and leave the main
        // mode as it was, so the check below would fail.
        OvSettings::settings()->webUseExternalBrowser->set(false);
        controller->showInternet(true);
        break;
    case OvApplicationController::Document:
        controller->showDocument();
        break;
    case OvApplicationController::PelorinEditor:
        controller->showPelorinEditor();
        break;
    case OvApplicationController::Presentation:
        controller->showPresentation();
        break;
    }
    QCOMPARE(int(controller->mainMode()), mode);
    // Forgets addresses opened by the switch itself, so a test sees just its own.
    mBrowser.urls.clear();
}

// The text of the board's status bubble while it is up; empty while it is down.
QString tst_OvApplicationController::shownBoardMessage() const
{
    const auto *bubble = mBoard->controlView()->findChild<OvMessageWindow *>();
    // isHidden() asks about the bubble alone. isVisible() would also be false whenever a parent
    // window is not shown. A bubble that does not exist yet counts as down.
    if (!bubble || bubble->isHidden())
        return QString();
    const auto *text = bubble->findChild<QLabel *>();
    return text ? text->text() : QString();
}

// The same for the bubble over the documents screen's pages.
QString tst_OvApplicationController::shownDocumentsMessage() const
{
    const OvMessageWindow *bubble = mDocuments->messageWindow();
    return bubble && !bubble->isHidden() ? bubble->text() : QString();
}

void tst_OvApplicationController::boardModeShowsBoardToolbar()
{
    // Starts from a tool other than the expected one: 3 has to become 0 when the board is shown.
    OvDrawingController::drawingController(0)->setStylusTool(3);
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    // A detour through documents, so that showing the board is a real change. It accounts for the
    // first of the two signals counted below.
    mController->showDocument();
    mController->showBoard();

    QCOMPARE(mController->mainMode(), OvApplicationController::Board);
    QVERIFY(!mController->isShowingDesktop());
    QVERIFY(mWindow->isVisible());
    QVERIFY(!mWindow->boardToolBar->isHidden());
    QVERIFY(mWindow->webToolBar->isHidden());
    QVERIFY(mWindow->documentToolBar->isHidden());
    QVERIFY(mWindow->splitToolBar->isHidden());
    QCOMPARE(mWindow->stackedLayout->currentWidget(), mWindow->boardWidget);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.last().first().value<OvApplicationController::MainMode>(), OvApplicationController::Board);
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), 0);
    // The board shows itself: its button is down.
    QVERIFY(mWindow->boardBoardButton->isChecked());
}

void tst_OvApplicationController::externalBrowserEntersDesktopMode()
{
    mController->showBoard();
    // The spies are set after showBoard(), so that its own mode change is not counted.
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    QSignalSpy desktop(mController, &OvApplicationController::desktopMode);

    mController->showInternet(true);

    // The desktop is a state beside the main mode: the mode stays Board and sends no signal, and
    // desktopMode(true) reports the change instead.
    QCOMPARE(modes.count(), 0);
    QCOMPARE(mController->mainMode(), OvApplicationController::Board);
    QVERIFY(mController->isShowingDesktop());
    QCOMPARE(desktop.count(), 1);
    QCOMPARE(desktop.first().first().toBool(), true);
    QVERIFY(!mWindow->isVisible());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), 3);
    QVERIFY(OvDrawingController::drawingController(0)->isInDesktopMode());
    // The board is hidden and the system's browser opens the home page, once.
    QVERIFY(!mWindow->boardBoardButton->isChecked());
    // Comparing whole lists also proves the address was opened once. fromUserInput() completes a
    // home page written without a scheme, which a plain QUrl would not.
    QCOMPARE(mBrowser.urls,
             QList<QUrl>({QUrl::fromUserInput(OvSettings::settings()->webHomepage->get().toString())}));
}

void tst_OvApplicationController::internalBrowserShowsWebMode()
{
    // Undoes the value from init(); it has to happen before showInternet(), which chooses its path
    // by it.
    OvSettings::settings()->webUseExternalBrowser->set(false);
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    mController->showInternet(true);

    QCOMPARE(mController->mainMode(), OvApplicationController::Internet);
    QCOMPARE(modes.count(), 1);
    QVERIFY(!mWindow->webToolBar->isHidden());
    QVERIFY(mWindow->boardToolBar->isHidden());
    // The web controller shows its own browser, not the system's.
    QVERIFY(mBrowser.urls.isEmpty());
    QVERIFY(!mWindow->boardBoardButton->isChecked());
    // The counterpart of the external browser test: here the main mode changes and the desktop is
    // left out.
    QVERIFY(!mController->isShowingDesktop());
}

void tst_OvApplicationController::documentsModeShowsDocuments()
{
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    mController->showDocument();

    QCOMPARE(mController->mainMode(), OvApplicationController::Document);
    QVERIFY(!mWindow->documentToolBar->isHidden());
    QVERIFY(mWindow->boardToolBar->isHidden());
    // The toolbar and the page in the stack are separate widgets, so both are checked.
    QCOMPARE(mWindow->stackedLayout->currentWidget(), mWindow->documentsWidget);
    QCOMPARE(modes.count(), 1);
    // The board is hidden.
    QVERIFY(!mWindow->boardBoardButton->isChecked());
}

void tst_OvApplicationController::editorOpensInsideWindow()
{
    // The external browser setting (on) does not reach the editor.
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    mController->showPelorinEditor();

    QCOMPARE(mController->mainMode(), OvApplicationController::PelorinEditor);
    QVERIFY(!mController->isShowingDesktop());
    QCOMPARE(modes.count(), 1);
    // None of the three mode toolbars belongs to the editor, so all of them have to be hidden.
    QVERIFY(mWindow->boardToolBar->isHidden());
    QVERIFY(mWindow->webToolBar->isHidden());
    QVERIFY(mWindow->documentToolBar->isHidden());
    QVERIFY(mBrowser.urls.isEmpty());
    QVERIFY(!mWindow->boardBoardButton->isChecked());
}

void tst_OvApplicationController::presentationHidesToolbarsAndStaysAfterDesktop()
{
    mController->showPresentation();
    QCOMPARE(mController->mainMode(), OvApplicationController::Presentation);
    QVERIFY(mWindow->boardToolBar->isHidden());

    mController->showDesktop(false);
    // Set after showDesktop(), so that just the signals of hideDesktop() are counted.
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    QSignalSpy desktop(mController, &OvApplicationController::desktopMode);
    // Remembered instead of assumed, since the point is that leaving the desktop does not touch
    // the button, whichever state it is in.
    const bool boardShown = mWindow->boardBoardButton->isChecked();
    mController->hideDesktop();

    QCOMPARE(modes.count(), 0);
    QCOMPARE(mController->mainMode(), OvApplicationController::Presentation);
    QVERIFY(!mController->isShowingDesktop());
    QCOMPARE(desktop.count(), 1);
    QCOMPARE(desktop.first().first().toBool(), false);
    // Nothing is asked of the board or the browser.
    QCOMPARE(mWindow->boardBoardButton->isChecked(), boardShown);
    QVERIFY(mBrowser.urls.isEmpty());
    // No mode is shown again: the window stays hidden.
    QVERIFY(!mWindow->isVisible());
}

void tst_OvApplicationController::leavingDesktopShowsStoredMode()
{
    mController->showDocument();
    mController->showDesktop(false);
    QVERIFY(!mWindow->isVisible());
    QSignalSpy modes(mController, &OvApplicationController::mainModeChanged);
    mController->hideDesktop();

    // The stored mode is announced again although mainMode() never changed, and the window comes
    // back with it. Presentation mode differs: there leaving the desktop sends no mode signal.
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.first().first().value<OvApplicationController::MainMode>(), OvApplicationController::Document);
    QVERIFY(mWindow->isVisible());
    QVERIFY(!mController->isShowingDesktop());
}

void tst_OvApplicationController::modeButtonsFollowWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("boardButtonVisible");
    QTest::addColumn<int>("iconWidth");

    // The two rows sit on either side of the limit: up to 1024 pixels the board button disappears
    // and the icons shrink to 42, from 1025 on it shows and they are 48.
    QTest::newRow("1024 is narrow") << 1024 << false << 42;
    QTest::newRow("1025 is wide") << 1025 << true << 48;
}

void tst_OvApplicationController::modeButtonsFollowWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, boardButtonVisible);
    QFETCH(int, iconWidth);

    mController->showBoard();
    // A minimum width would otherwise stop the window from shrinking to the narrow size. The
    // comparison after the resize confirms that it took.
    mWindow->setMinimumWidth(0);
    mWindow->resize(width, 700);
    QCOMPARE(mWindow->width(), width);
    mController->screenLayoutChanged();
    // The display manager lays the window over the screen; lay it out again at the width.
    mWindow->resize(width, 700);
    // Shown once more so that the toolbars are laid out for the width just set.
    mController->showBoard();

    QCOMPARE(mWindow->boardBoardAction->isVisible(), boardButtonVisible);
    QCOMPARE(mWindow->actionClearPage->isVisible(), boardButtonVisible);
    // The split toolbar keeps the size chosen by window width, which makes it the one to measure
    // here.
    QCOMPARE(mWindow->splitToolBar->iconSize().width(), iconWidth);
    // The board's toolbar then takes the size of its texts, which follows the screen.
    const bool wideScreen = QGuiApplication::primaryScreen()->geometry().width() > 1399;
    // Depends on the machine running the test: on a screen 1400 or more pixels wide the icons are
    // 48, otherwise 44, whatever the window's width.
    QCOMPARE(mWindow->boardToolBar->iconSize().width(), wideScreen ? 48 : 44);
    // The action of the current mode is disabled, while the ones leading elsewhere stay enabled.
    QVERIFY(!mWindow->boardBoardAction->isEnabled());
    QVERIFY(mWindow->webWebAction->isEnabled());
    QVERIFY(mWindow->documentDocumentAction->isEnabled());
}

// In documents mode the board's bubble goes down; the documents screen has
// no bubble of its own yet, so the message itself is not seen there.
void tst_OvApplicationController::messagesGoToCurrentMode()
{
    // A freshly made controller is in board mode, so the first message needs no switch.
    mController->showMessage("one");
    QCOMPARE(shownBoardMessage(), QString("one"));

    QCOMPARE(shownDocumentsMessage(), QString());

    setMode(mController, OvApplicationController::Document);
    mController->showMessage("two");
    QCOMPARE(shownBoardMessage(), QString());
    // The text appears in the documents bubble, and the board's one is taken down, so a single
    // message is up at a time.
    QCOMPARE(shownDocumentsMessage(), QString("two"));
    // A message the board put up by itself goes down at the next one.
    mBoard->showMessage("board's own");
    mController->showMessage("three");
    QCOMPARE(shownBoardMessage(), QString());
    QCOMPARE(shownDocumentsMessage(), QString("three"));

    // Presentation uses the board's bubble again, and the documents bubble goes down in turn.
    setMode(mController, OvApplicationController::Presentation);
    mController->showMessage("four");
    QCOMPARE(shownBoardMessage(), QString("four"));
    QCOMPARE(shownDocumentsMessage(), QString());
}

void tst_OvApplicationController::clipboardFollowsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("toBoard");

    QTest::newRow("board") << int(OvApplicationController::Board) << true;
    QTest::newRow("documents") << int(OvApplicationController::Document) << false;
    QTest::newRow("web") << int(OvApplicationController::Internet) << false;
    QTest::newRow("presentation") << int(OvApplicationController::Presentation) << false;
    QTest::newRow("editor") << int(OvApplicationController::PelorinEditor) << false;
}

// The edit actions reach the board in board mode only; in documents and web
// mode they go to those controllers, which leave the board's page and the
// clipboard alone.
void tst_OvApplicationController::clipboardFollowsMode()
{
    QFETCH(int, mode);
    QFETCH(bool, toBoard);
    OvGraphicsScene *page = mBoard->activeScene();
    QVERIFY(page);
    // Copy works on the selection, so anything already selected would be copied along with the
    // test picture and spoil the counts.
    for (QGraphicsItem *item : page->selectedItems())
        item->setSelected(false);
    QPixmap pixels(40, 30);
    pixels.fill(Qt::green);
    OvGraphicsPixmapItem *picture = page->addPixmap(pixels, nullptr, QPointF(), 1.0, false);
    picture->setSelected(true);
    const auto pictures = [page]() {
        // The page the board goes on with may hold pictures of other rows.
        int count = 0;
        for (QGraphicsItem *item : page->items())
            count += item->type() == OvGraphicsItemType::PixmapItemType ? 1 : 0;
        return count;
    };
    const int before = pictures();
    // A known text acts as a marker: outside board mode it has to survive the copy, while on the
    // board the copied item replaces it and the text reads as empty.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    setMode(mController, mode);

    mController->actionCopy();
    QCOMPARE(QApplication::clipboard()->mimeData()->hasFormat(OvMimeFormats::mimeTypeOlvanePageItem), toBoard);
    QCOMPARE(QApplication::clipboard()->text(), toBoard ? QString() : QStringLiteral("kept"));
    mController->actionPaste();
    // On the board the paste adds one picture; in the other modes the count stays the same.
    QCOMPARE(pictures(), before + (toBoard ? 1 : 0));
    // The pasted copy is the selection now: cut takes it off again.
    mController->actionCut();
    // On the board the count falls from before + 1 back to before; elsewhere it never moved.
    QCOMPARE(pictures(), before);
    // Makes sure that the cut took the pasted copy and not the original, which the count alone
    // cannot tell.
    QCOMPARE(picture->QGraphicsItem::scene(), page);
    QApplication::clipboard()->clear();
}

void tst_OvApplicationController::capturedPixmapFitsPage_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<qreal>("systemScale");
    QTest::addColumn<bool>("pageMode");
    // A picture that fits is scaled by 1 / systemScale: in the first row 1000 x 500 at scale 2
    // becomes 500 x 250, factor 0.5. A larger one gets the smaller of the width and height ratios.
    QTest::addColumn<qreal>("scaleFactor");
    // Stays at the origin except in page mode. There y is half the scaled height less half the
    // page's, in whole numbers: 400 / 2 - 541 / 2 = 200 - 270 = -70.
    QTest::addColumn<QPointF>("position");

    // The page is 800 x 541.
    QTest::newRow("fits at scale 2") << QSize(1000, 500) << qreal(2) << false << qreal(0.5) << QPointF(0, 0);
    // The width decides: 800 / 2000 = 0.4 is smaller than 541 / 1000 = 0.541.
    QTest::newRow("too large at scale 1") << QSize(2000, 1000) << qreal(1) << false << qreal(0.4) << QPointF(0, 0);
    // The height decides: 541 / 1082 = 0.5, while the width alone would allow 800 / 400 = 2.
    QTest::newRow("too tall at scale 1") << QSize(400, 1082) << qreal(1) << false << qreal(0.5) << QPointF(0, 0);
    // In page mode the height limit is the picture's own: 2000 x 1000 fits in 800 x 1000 as 800 x 400.
    QTest::newRow("page mode") << QSize(2000, 1000) << qreal(1) << true << qreal(0.4) << QPointF(0, 200 - 270);
}

void tst_OvApplicationController::capturedPixmapFitsPage()
{
    QFETCH(QSize, picture);
    QFETCH(qreal, systemScale);
    QFETCH(bool, pageMode);
    QFETCH(qreal, scaleFactor);
    QFETCH(QPointF, position);

    // A static function that works from sizes alone, so no screen capture is needed.
    const OvApplicationController::CapturedPlacement placement =
        OvApplicationController::placeCapturedPixmap(picture, QSize(800, 541), systemScale, pageMode);
    QCOMPARE(placement.scaleFactor, scaleFactor);
    QCOMPARE(placement.position, position);
}

namespace {

// A shell script the calibration action can start as its program.
bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    // The caller wraps the call in QVERIFY, so a false result stops the test before it starts a
    // script that is not there.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The first line names the interpreter, which lets the system start the file directly as a
    // program.
    file.write("#!/bin/sh\n" + body);
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void tst_OvApplicationController::calibrationWithoutProgramSaysSo()
{
    // No program is started for an empty setting, in board mode or another.
    OvSettings::settings()->appCalibrateAppPath->set(QString());
    // Processes started for calibration are looked for among the children of the controller's
    // parent.
    QObject *owner = mController->parent();
    QVERIFY(owner);
    // Taken as a starting value, since the owner may have process children of its own. The search
    // stays at direct children.
    const int before = owner->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly).count();
    mController->runCalibrateApp();
    QCOMPARE(shownBoardMessage(), QString("Application not defined"));
    // Outside board mode the message is the web controller's (which shows
    // none yet), not the board's.
    mBoard->hideMessage();
    setMode(mController, OvApplicationController::Document);
    mController->runCalibrateApp();
    QCOMPARE(shownBoardMessage(), QString());
    QCOMPARE(owner->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly).count(), before);
}

void tst_OvApplicationController::calibrationRunsProgramWithoutShell()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString marker = folder.filePath("ran");
    // A name a shell would split at the blank and end at the ";".
    const QString script = folder.filePath("calibrate me;touch injected");
    // The script appends its number of arguments to the marker file. One run without arguments
    // leaves exactly "0" and a newline; a second run would add another line.
    QVERIFY(writeScript(script, QString("echo \"$#\" >> '%1'\n").arg(marker).toUtf8()));

    OvSettings::settings()->appCalibrateAppPath->set(script);
    mController->runCalibrateApp();
    // The settings are shared by all tests here, so the path is emptied again at once.
    OvSettings::settings()->appCalibrateAppPath->set(QString());

    QFile ran(marker);
    // Read without any waiting, so runCalibrateApp() has to return after the program has finished,
    // not just after starting it.
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), QByteArray("0\n"));
    // Looked for both next to the script and in the working directory, since a shell would run the
    // touch wherever it was started.
    QVERIFY(!QFile::exists(folder.filePath("injected")));
    QVERIFY(!QFile::exists("injected"));
}

void tst_OvApplicationController::calibrationLeavesNoProcessBehind_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("exists");

    QTest::newRow("program that ends") << "calibrate" << true;
    // A program that cannot be started never reports an end, so its process object has to be freed
    // along another path.
    QTest::newRow("program that is missing") << "no-such-calibration" << false;
}

void tst_OvApplicationController::calibrationLeavesNoProcessBehind()
{
    QFETCH(QString, program);
    QFETCH(bool, exists);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(program);
    if (exists)
        QVERIFY(writeScript(path, "exit 0\n"));
    QObject *owner = mController->parent();
    QVERIFY(owner);
    const int before = owner->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly).count();

    OvSettings::settings()->appCalibrateAppPath->set(path);
    mController->runCalibrateApp();
    OvSettings::settings()->appCalibrateAppPath->set(QString());
    // deleteLater() takes effect through an event, and no event loop runs here, so those events
    // are delivered by hand before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(owner->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly).count(), before);
}

void tst_OvApplicationController::missingFileIsNotImported()
{
    // Remembered to show that neither a missing path nor an empty one replaces the open document
    // or leaves board mode.
    OvDocumentProxy *shown = mBoard->selectedDocument();
    mController->openFile("/nonexistent/file.ovz");
    mController->openFile(QString());
    QCOMPARE(mBoard->selectedDocument(), shown);
    QCOMPARE(mController->mainMode(), OvApplicationController::Board);
}

void tst_OvApplicationController::inlineScriptsAreSortedJsFiles()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/widget-inline-js";
    // Removes what an earlier run may have left, and so also tests that a missing folder gives an
    // empty list.
    QDir(folder).removeRecursively();
    QVERIFY(mController->widgetInlineJavaScripts().isEmpty());

    // A directory whose name ends in .js: the suffix alone must not make it a script.
    QVERIFY(QDir().mkpath(folder + "/sub.js"));
    // Listed out of order on purpose, along with a file of another type and an empty script. The
    // accented letter tests that the content is decoded as UTF-8.
    const QList<QPair<QString, QByteArray>> files = {
        {"b.js", "var zeta = 1;"}, {"a.js", "var alpha = 'é';"}, {"c.txt", "not a script"}, {"empty.js", ""}};
    for (const auto &entry : files) {
        QFile file(folder + "/" + entry.first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.second);
    }
    // Two of the four files remain, with a.js before b.js. The empty script is left out and adds
    // no blank entry.
    QCOMPARE(mController->widgetInlineJavaScripts(),
             QStringList({QString::fromUtf8("var alpha = 'é';"), "var zeta = 1;"}));
    // The folder lies beside the test program and not in a temporary place, so it has to be
    // removed by hand.
    QDir(folder).removeRecursively();
}

// Creates the QApplication before the test object, as the widgets and the clipboard need one.
QTEST_MAIN(tst_OvApplicationController)
#include "tst_OvApplicationController.moc"
