/*
 * Runs the real widgets under the X server and checks them by position, by state and by the colour
 * of pixels in a screenshot. initTestCase() builds one window with its board and lays the palettes
 * over the board's control container; the tests then share them and run in the order in which the
 * slots are declared, not the order of their bodies. State carries over: the backgrounds palette
 * is closed by the second test, so the check that all palettes are visible has to come first.
 * Input goes through the external xdotool program, after which the helpers let the event loop run
 * so that the widgets can react.
 */
#include "app/OvApplication.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "browser/OvDownloadManager.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvBackgroundPalette.h"
#include "palettes/OvCircleFrame.h"
#include "palettes/OvColorPicker.h"
#include "palettes/OvDockDownloadWidget.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvDocumentToolsPalette.h"
#include "palettes/OvDraggableThumbnail.h"
#include "palettes/OvTabDockPalette.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include "OvProgramOnScreen.h"

#include <memory>

namespace {

// A floating palette holding a few small widgets in a row, as the
// preferences and the library show them.
class WidgetsPalette : public OvFloatingPalette
{
public:
    explicit WidgetsPalette(QWidget *parent)
        : OvFloatingPalette(Qt::TopLeftCorner, parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 14, 14, 14);
        picker = new OvColorPicker(this);
        picker->setFixedSize(52, 52);
        // The order matters to colourPickerAnswersLeftClicks(): it expects index 0 at the start,
        // and red, index 1, after one click.
        picker->setColors({QColor(Qt::black), QColor(220, 30, 30), QColor(30, 90, 220)});
        circle = new OvCircleFrame(this);
        circle->setFixedSize(52, 52);
        circle->setStyleSheet(QStringLiteral("background: white;"));
        circle->maxPenWidth = 50;
        circle->penWidth = 25;
        // Smaller than the thumbnail below, 80 x 60 in 140 x 90, which leaves the picture room to
        // be dragged about inside it. The plain orange lets the test recognise it after the move.
        QPixmap picture(80, 60);
        picture.fill(QColor(240, 160, 40));
        thumbnail = new OvDraggableThumbnail(this, picture);
        thumbnail->setFixedSize(140, 90);
        row->addWidget(picker);
        row->addWidget(circle);
        row->addWidget(thumbnail);
    }

    OvColorPicker *picker;
    OvCircleFrame *circle;
    OvDraggableThumbnail *thumbnail;
};

QRect globalRect(const QWidget *widget)
{
    // The screen starts at 0,0, so these global coordinates also serve as pixel positions in the
    // screenshots.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QPoint globalCentre(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace

// Every palette of this part laid over the board of a 1024 x 768 screen, used
// with the pointer through the X server, and photographed.
class tst_OvPalettesOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void palettesLieInsideTheScreen();
    void backgroundButtonClosesItsPalette();
    void dockTabCollapsesAndExpands();
    void colourPickerAnswersLeftClicks();
    void draggingAPaletteKeepsItOnTheBoard();
    void pictureDraggedWithinItsThumbnailMoves();

private:
    // A failed QVERIFY in a helper leaves the helper and marks the test as failed, but does not
    // stop the calling test function.
    void xdotool(const QStringList &arguments);
    // Buttons are numbered as X numbers them: 1 is the left one, 3 the right one.
    void click(const QPoint &point, int button = 1);
    void drag(const QPoint &from, const QPoint &to);
    QImage shoot(const QString &name);
    QList<QWidget *> palettes() const;

    // These three own their objects. The raw pointers below own nothing: the palettes made here
    // are children of mSurface, and the backgrounds palette comes from the board's palette
    // manager.
    std::unique_ptr<OvMainWindow> mWindow;
    std::unique_ptr<OvBoardController> mBoard;
    std::unique_ptr<OvGraphicsScene> mPage;
    QWidget *mSurface = nullptr;
    OvActionPalette *mStylus = nullptr;
    OvBackgroundPalette *mBackgrounds = nullptr;
    OvDocumentToolsPalette *mDocumentTools = nullptr;
    OvDockPalette *mDock = nullptr;
    WidgetsPalette *mWidgets = nullptr;
};

void tst_OvPalettesOnScreen::xdotool(const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!program.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QProcess process;
    process.start(program, arguments);
    // This blocks the event loop while the tool runs, which suits a click, as its events wait in
    // the queue until the qWait() below. A drag needs the loop running, so drag() does not use
    // this method.
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // Let the X server's events reach the widgets.
    QTest::qWait(150);
}

void tst_OvPalettesOnScreen::click(const QPoint &point, int button)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QString::number(button)});
}

void tst_OvPalettesOnScreen::drag(const QPoint &from, const QPoint &to)
{
    // One run of the tool for the whole gesture: a drag and drop runs its own
    // event loop from the press until the release, so the release must come
    // without the test's help.
    QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
    // In steps, as a hand moves.
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. For a drag
        // of 900 to the right the steps are 225, 450, 675 and 900; for one of 25 they are rounded,
        // but the fourth is still 25.
        const QPoint at = from + (to - from) * step / 4;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup") << QStringLiteral("1");
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!program.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
    // The macro keeps handling events while it polls, so the widgets receive the press and the
    // moves while the tool is still running.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, OvProgramOnScreen::deadline(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QTest::qWait(150);
}

QImage tst_OvPalettesOnScreen::shoot(const QString &name)
{
    // repaint() draws at once, but the result still has to reach the X server, hence the wait
    // before the grab.
    mWindow->repaint();
    QTest::qWait(300);
    // Window 0 stands for the whole screen, so the shot is 1024 x 768 and includes whatever lies
    // over the board.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // The picture is kept in the build directory for a person to look at. A failed save does not
    // fail the test, since the checks use the image in memory.
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    if (shot.save(file))
        qInfo("screenshot: %s", qPrintable(file));
    return shot;
}

QList<QWidget *> tst_OvPalettesOnScreen::palettes() const
{
    // The dock's tab is a widget of its own beside the dock, so it is listed and checked
    // separately.
    return {mStylus, mBackgrounds, mDocumentTools, mDock, mDock->tabPalette(), mWidgets};
}

void tst_OvPalettesOnScreen::initTestCase()
{
    // The tests depend on both: xdotool drives an X server, and the positions and screenshot sizes
    // assume this screen.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();

    // Without a frame the window's contents begin at 0,0 and fill the screen, with no title bar to
    // push the palettes down.
    mWindow = std::make_unique<OvMainWindow>(nullptr, Qt::FramelessWindowHint);
    OvApplication::mainWindow = mWindow.get();
    mBoard = std::make_unique<OvBoardController>(mWindow.get());
    mBoard->init();
    OvApplication::boardController = mBoard.get();
    mPage = std::make_unique<OvGraphicsScene>(nullptr);
    mBoard->controlView()->setScene(mPage.get());
    mWindow->setGeometry(0, 0, 1024, 768);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    mSurface = mBoard->controlContainer();
    QVERIFY(mSurface);

    // The right dock with the downloads of the queue, under the floating
    // palettes as on the board.
    mDock = new OvDockPalette(1, mSurface, "OvDockPalette");
    mDock->setOrientation(OvDockPalette::Right);
    auto *downloads = new OvDockDownloadWidget(mDock, "OvDockDownloadWidget");
    mDock->registerWidget(downloads);
    downloads->setVisibleState(true);
    mDock->addTab(downloads);
    mDock->show();
    // dockTabCollapsesAndExpands() counts on this width of 300, both before it collapses the dock
    // and after it expands it.
    mDock->resize(300, mSurface->height());
    for (const QString &name : {QStringLiteral("lesson.pdf"), QStringLiteral("song.mp3"), QStringLiteral("map.png")}) {
        sDownloadFileDesc desc;
        desc.name = name;
        desc.sourceUrl = QStringLiteral("http://127.0.0.1/") + name;
        OvDownloadManager::downloadManager()->addFileToDownload(desc);
    }
    // 3 GiB received of 4 GiB, or three quarters. The LL is needed: 3 << 30 is 3221225472, more
    // than a 32-bit int can hold.
    OvDownloadManager::downloadManager()->onDownloadProgress(1, 3LL << 30, 4LL << 30);

    // The stylus tools in a row at the bottom of the board.
    mStylus = new OvActionPalette(Qt::Horizontal, mSurface);
    mStylus->setObjectName(QStringLiteral("StylusPalette"));
    mStylus->setActions({mWindow->actionPen, mWindow->actionEraser, mWindow->actionMarker, mWindow->actionLine,
                         mWindow->actionPointer, mWindow->actionSelector, mWindow->actionHand,
                         mWindow->actionZoomIn, mWindow->actionZoomOut, mWindow->actionText,
                         mWindow->actionCapture});
    mStylus->setButtonIconSize(QSize(42, 42));
    mStylus->groupActions();
    mStylus->adjustSizeAndPosition();
    mStylus->setCustomPosition(true);
    // Centred across the surface. The y asked for is the full height, below the bottom edge, so
    // moveInsideParent() has to bring the palette back up; palettesLieInsideTheScreen() checks
    // that it did.
    mStylus->moveInsideParent(QPoint((mSurface->width() - mStylus->width()) / 2, mSurface->height()));
    mStylus->show();

    // The board's backgrounds palette, as its toolbar button opens it.
    mBackgrounds = mBoard->paletteManager()->backgroundPalette();
    QVERIFY(mBackgrounds);
    QCOMPARE(mBackgrounds->buttonSize(), QSize(128, 128));
    mBackgrounds->adjustSizeAndPosition(true, true);
    mBackgrounds->show();

    mDocumentTools = new OvDocumentToolsPalette(mSurface);
    mDocumentTools->resize(60, 100);
    mDocumentTools->setCustomPosition(true);
    mDocumentTools->show();
    mDocumentTools->updateMargins();
    mDocumentTools->moveInsideParent(QPoint(0, 0));

    mWidgets = new WidgetsPalette(mSurface);
    mWidgets->adjustSizeAndPosition();
    mWidgets->setCustomPosition(true);
    // Placed from the top of the stylus palette, so that one must already have its position, and
    // this palette its size, before the sum is right.
    mWidgets->moveInsideParent(QPoint(0, mStylus->y() - mWidgets->height() - paletteMargin));
    mWidgets->show();
    QTest::qWait(300);
}

void tst_OvPalettesOnScreen::cleanupTestCase()
{
    // The global pointers are cleared first, so that nothing finds a half-destroyed board or
    // window through them. The board goes before the window it was made with. The scene is not
    // reset here: a view does not own its scene, and mPage goes with the test object.
    OvApplication::boardController = nullptr;
    OvApplication::mainWindow = nullptr;
    mBoard.reset();
    mWindow.reset();
    OvDownloadManager::destroy();
}

void tst_OvPalettesOnScreen::palettesLieInsideTheScreen()
{
    const QImage shot = shoot(QStringLiteral("palettes-on-screen.png"));
    QCOMPARE(shot.size(), QSize(1024, 768));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (QWidget *palette : palettes()) {
        qInfo("%s at %d,%d, %dx%d", palette->metaObject()->className(), globalRect(palette).x(),
              globalRect(palette).y(), palette->width(), palette->height());
        QVERIFY2(palette->isVisible(), palette->metaObject()->className());
        QVERIFY2(screen.contains(globalRect(palette)), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                                     .arg(palette->metaObject()->className())
                                                                     .arg(globalRect(palette).x())
                                                                     .arg(globalRect(palette).y())
                                                                     .arg(palette->width())
                                                                     .arg(palette->height())));
    }
    // The stylus palette shows its grey around its last, unchecked button.
    const QPoint panel = globalRect(mStylus).topLeft() + QPoint(mStylus->width() - 10, 10);
    QCOMPARE(shot.pixelColor(panel), paletteColor);
    // The dock is drawn in its own grey, beside its tab.
    QCOMPARE(shot.pixelColor(globalRect(mDock).topLeft() + QPoint(3, 400)), QColor(204, 202, 202));
}

void tst_OvPalettesOnScreen::draggingAPaletteKeepsItOnTheBoard()
{
    const QRect before = globalRect(mStylus);
    // Grab the palette on its panel, above the buttons.
    const QPoint grip = before.topLeft() + QPoint(mStylus->width() / 2, 5);
    // Both grips lie 5 pixels below the palette's top edge. The palette must follow by exactly the
    // distance the pointer travelled.
    drag(grip, grip + QPoint(-150, -300));
    QTRY_COMPARE_WITH_TIMEOUT(globalRect(mStylus).topLeft(), before.topLeft() + QPoint(-150, -300), OvProgramOnScreen::deadline(10000));
    shoot(QStringLiteral("palettes-dragged.png"));

    // Past the right edge it stays the margin less its border inside.
    const QPoint grip2 = globalRect(mStylus).topLeft() + QPoint(mStylus->width() / 2, 5);
    // The grip was at the middle of the screen, about 512, less 150 from the first drag, so 900
    // more aims at about 1262. The last column is 1023, where the X server stops the pointer.
    drag(grip2, grip2 + QPoint(900, 0));
    QTRY_COMPARE_WITH_TIMEOUT(mStylus->x(), mSurface->width() - mStylus->width() - (paletteMargin - mStylus->border()), OvProgramOnScreen::deadline(10000));
    QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(globalRect(mStylus)));
}

void tst_OvPalettesOnScreen::dockTabCollapsesAndExpands()
{
    QCOMPARE(mDock->width(), 300);
    const QPoint tab = mDock->tabPaletteRect().topLeft() + QPoint(15, 25);
    // The rectangle of the tab is in the coordinates of the surface, not of the dock, so the
    // surface has to map it to the screen.
    click(mSurface->mapToGlobal(tab));
    QTRY_COMPARE_WITH_TIMEOUT(mDock->width(), 0, OvProgramOnScreen::deadline(10000));
    shoot(QStringLiteral("palettes-dock-collapsed.png"));
    QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(globalRect(mDock->tabPalette())));

    // Aims about 25 pixels below the top of the tab, whatever its height: at a height of 100 the
    // centre is row 49, and 49 - (50 - 25) is 24. The position is taken anew, as the tab moved
    // when the dock collapsed.
    click(globalCentre(mDock->tabPalette()) - QPoint(0, mDock->tabPalette()->height() / 2 - 25));
    QTRY_COMPARE_WITH_TIMEOUT(mDock->width(), 300, OvProgramOnScreen::deadline(10000));
}

void tst_OvPalettesOnScreen::colourPickerAnswersLeftClicks()
{
    OvColorPicker *picker = mWidgets->picker;
    QCOMPARE(picker->selectedColorIndex(), 0);
    click(globalCentre(picker));
    QTRY_COMPARE_WITH_TIMEOUT(picker->selectedColorIndex(), 1, OvProgramOnScreen::deadline(10000));
    click(globalCentre(picker), 3);
    // Compared at once, as there is no change to wait for; the 150 ms at the end of xdotool()
    // already gave the right click time to do something wrong.
    QCOMPARE(picker->selectedColorIndex(), 1);
    const QImage shot = shoot(QStringLiteral("palettes-colour-picked.png"));
    QCOMPARE(shot.pixelColor(globalCentre(picker)), QColor(220, 30, 30));
}

void tst_OvPalettesOnScreen::backgroundButtonClosesItsPalette()
{
    QVERIFY(mBackgrounds->isVisible());
    // The spy has to exist before the click, or the signal would be missed.
    QSignalSpy triggered(mWindow->actionCrossedLightBackground, &QAction::triggered);
    click(globalCentre(mBackgrounds->buttonForAction(mWindow->actionCrossedLightBackground)));
    QTRY_COMPARE_WITH_TIMEOUT(triggered.count(), 1, OvProgramOnScreen::deadline(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!mBackgrounds->isVisible(), OvProgramOnScreen::deadline(10000));
}

void tst_OvPalettesOnScreen::pictureDraggedWithinItsThumbnailMoves()
{
    OvDraggableThumbnail *thumbnail = mWidgets->thumbnail;
    // A QPointer turns null when its object is deleted, which is how the test sees that the drop
    // replaced the label.
    QPointer<QLabel> label = thumbnail->label();
    const QPoint from = globalCentre(label);
    // A picture of 80 x 60 inside a thumbnail of 140 x 90 has its centre at 100,60 at most, so
    // 25,10 more ends at 125,70 and is still dropped on the same thumbnail.
    drag(from, from + QPoint(25, 10));
    // Dropped on the same thumbnail: a move, so the dragged label has gone and
    // a new one shows the same picture.
    QTRY_VERIFY_WITH_TIMEOUT(!label, OvProgramOnScreen::deadline(10000));
    QVERIFY(thumbnail->label());
    QCOMPARE(thumbnail->label()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(240, 160, 40));
    shoot(QStringLiteral("palettes-final.png"));
}

QTEST_MAIN(tst_OvPalettesOnScreen)
#include "tst_OvPalettesOnScreen.moc"
