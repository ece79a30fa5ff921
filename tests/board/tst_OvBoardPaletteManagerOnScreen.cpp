#include "OvProgramOnScreen.h"
#include "OvStoredDocumentFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSettings>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::runTool;

// The built program on a real X server of the size the test is built for,
// with both docks open as a new user finds them: for one to four users and
// both drawing-palette orientations, every stylus palette and user 0's
// drawing palette show whole, on the screen, and the page dock's Pages,
// Previous and Next buttons stay clear of them.
class tst_OvBoardPaletteManagerOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void palettesLeaveTheDocksButtonsAndEachOtherFree_data();
    void palettesLeaveTheDocksButtonsAndEachOtherFree();

private:
    // How many times the picture shows whole in area, as buttons of that
    // icon size show it.
    static int countPictures(QImage shot, const QString &picture, const QRect &area,
                             const QSize &iconSize = QSize(50, 50));
    static void chooseUsers(int users);
};

void tst_OvBoardPaletteManagerOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");

    // A document of three pages, the second one shown, so that Previous and
    // Next are both there to be seen: a first start draws on one page, the
    // program's own page writer adds two.
    QVERIFY2(OvStoredDocumentFixture::storeDrawnDocument(3), "the program stored no drawn page");
}

int tst_OvBoardPaletteManagerOnScreen::countPictures(QImage shot, const QString &picture, const QRect &area,
                                                     const QSize &iconSize)
{
    int count = 0;
    for (QPoint at = findPicture(shot, picture, area, iconSize); !at.isNull() && count < 8;
         at = findPicture(shot, picture, area, iconSize)) {
        ++count;
        // Found once: painted over, so that the next search finds another.
        QPainter(&shot).fillRect(QRect(at - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize),
                                 Qt::magenta);
    }
    return count;
}

void tst_OvBoardPaletteManagerOnScreen::chooseUsers(int users)
{
    const QImage now = OvProgramOnScreen::grabScreen();
    const QPoint split = findPicture(now, QStringLiteral(":/images/toolbar/splitMode.png"),
                                     QRect(0, 0, now.width(), 70), QSize(32, 32));
    QVERIFY2(!split.isNull(), "no split button on the toolbar");
    click(split);
    QStringList keys{"key"};
    for (int i = 0; i < users; ++i)
        keys << "Down";
    keys << "Return";
    runTool("xdotool", keys);
    OvProgramOnScreen::settle();
}

void tst_OvBoardPaletteManagerOnScreen::palettesLeaveTheDocksButtonsAndEachOtherFree_data()
{
    QTest::addColumn<bool>("horizontalDrawing");
    QTest::newRow("vertical drawing palettes") << false;
    QTest::newRow("horizontal drawing palettes") << true;
}

void tst_OvBoardPaletteManagerOnScreen::palettesLeaveTheDocksButtonsAndEachOtherFree()
{
    QFETCH(bool, horizontalDrawing);
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    {
        // Both docks open, as a new user finds them.
        QSettings settings(data + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Board/LeftLibPaletteBoardModeIsCollapsed"), false);
        settings.setValue(QStringLiteral("Board/RightLibPaletteBoardModeIsCollapsed"), false);
        settings.setValue(QStringLiteral("App/DrawingPaletteOrientationHorizontal"), horizontalDrawing);
    }
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    runTool("xdotool", {"windowfocus", "--sync", window});
    runTool("xdotool", {"key", "Next"});
    OvProgramOnScreen::settle();
    QImage shot = OvProgramOnScreen::grabScreen();
    const QRect screen = shot.rect();
    const QRect toolBar(0, 0, screen.width(), 70);
    const QPoint drawing = findPicture(shot, QStringLiteral(":/images/drawingPalette/paint-palette.png"), toolBar,
                                       QSize(32, 32));
    QVERIFY2(!drawing.isNull(), "no drawing button on the toolbar");

    for (int users = 1; users <= 4; ++users) {
        if (users > 1)
            chooseUsers(users);
        if (QTest::currentTestFailed())
            return;
        if (users == 1) {
            // User 0's drawing palette, opened from the toolbar.
            click(drawing);
        }
        shot = OvProgramOnScreen::grabScreen();
        const QString name = QString("palettes-%1x%2-%3-users-%4.png")
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(users)
                                 .arg(horizontalDrawing ? "horizontal" : "vertical");
        OvProgramOnScreen::saveShot(shot, name);
        const QByteArray where = name.toUtf8();
        const QRect board(0, toolBar.bottom() + 1, screen.width(), screen.height() - toolBar.height());
        // Each stylus palette whole: its first and its last tool show.
        QCOMPARE(countPictures(shot, QStringLiteral(":/images/stylusPalette/pen.png"), board), users);
        QCOMPARE(countPictures(shot, QStringLiteral(":/images/stylusPalette/laser.png"), board), users);
        if (users == 1)
            QVERIFY2(countPictures(shot, QStringLiteral(":/images/stylusPalette/captureArea.png"), board) == 1,
                     where.constData());
        // User 0's drawing palette whole: its first and its last button.
        QVERIFY2(countPictures(shot, QStringLiteral(":/images/drawingPalette/shapeArrow.png"), board) >= 1,
                 where.constData());
        QVERIFY2(countPictures(shot, QStringLiteral(":/images/drawingPalette/alignArrow.png"), board) >= 1,
                 where.constData());
        // The page dock's buttons (42 x 42 icons), at the foot of the left dock.
        const QRect dockFoot(0, screen.height() - 120, screen.width() / 2, 120);
        for (const char *button : {":/images/toolbar/newDocument.png", ":/images/toolbar/previousPageOn.png",
                                   ":/images/toolbar/nextPageOn.png"})
            QVERIFY2(!findPicture(shot, QString::fromLatin1(button), dockFoot, QSize(42, 42)).isNull(),
                     qPrintable(QString("%1 is covered in %2").arg(button, name)));
    }
    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvBoardPaletteManagerOnScreen)
#include "tst_OvBoardPaletteManagerOnScreen.moc"
