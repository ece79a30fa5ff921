#include "ProgramOnScreen.h"

#include <QDir>
#include <QtTest>

// The built program on a real X server: the pen drawn with the mouse lays
// its ink under the pointer's path at the first zoom, zoomed in with the
// keys, and after the keys scrolled the board; what was drawn before moves
// with the board.
class tst_OvBoardViewOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inkLiesUnderThePointerAtEveryZoomAndScroll();

private:
    void keep(const QImage &shot, const QString &name);

    ProgramOnScreen mProgram;
};

void tst_OvBoardViewOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
}

void tst_OvBoardViewOnScreen::keep(const QImage &shot, const QString &name)
{
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));
}

void tst_OvBoardViewOnScreen::inkLiesUnderThePointerAtEveryZoomAndScroll()
{
    const QLineF first(300, 400, 500, 450);
    const QLineF second(700, 350, 760, 700);
    const QLineF third(400, 600, 600, 800);

    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    // A right click gives the board the keyboard and draws nothing.
    ProgramOnScreen::run("xdotool", {"mousemove", "1000", "850", "click", "3"});
    OvProgramOnScreen::settle();
    QImage shot = ProgramOnScreen::screen();
    for (const QLineF &line : {first, second, third})
        QVERIFY(ProgramOnScreen::blankAlong(shot, line));

    mProgram.drag(ProgramOnScreen::path(first));
    shot = ProgramOnScreen::screen();
    keep(shot, "board-view-zoom-1.png");
    QVERIFY2(ProgramOnScreen::inkAlong(shot, first), "the stroke at zoom 1 is not under the pointer's path");

    // Twice the board's zoom step around the page's centre: the first stroke
    // goes off where it was drawn.
    mProgram.key("ctrl+plus");
    mProgram.key("ctrl+plus");
    shot = ProgramOnScreen::screen();
    QVERIFY2(ProgramOnScreen::blankAlong(shot, first), "Control and plus did not zoom the board");
    mProgram.drag(ProgramOnScreen::path(second));
    shot = ProgramOnScreen::screen();
    keep(shot, "board-view-zoom-2.png");
    QVERIFY2(ProgramOnScreen::inkAlong(shot, second), "the stroke zoomed in is not under the pointer's path");

    // Control and Left twice on the first page: the board goes 200 pixels
    // to the left, the second stroke with it.
    mProgram.key("ctrl+Left");
    mProgram.key("ctrl+Left");
    shot = ProgramOnScreen::screen();
    QVERIFY2(ProgramOnScreen::blankAlong(shot, second), "Control and Left did not scroll the board");
    QVERIFY2(ProgramOnScreen::inkAlong(shot, second.translated(-200, 0)), "the board did not scroll as far as its ink");
    mProgram.drag(ProgramOnScreen::path(third));
    shot = ProgramOnScreen::screen();
    keep(shot, "board-view-scrolled.png");
    QVERIFY2(ProgramOnScreen::inkAlong(shot, third), "the stroke after scrolling is not under the pointer's path");
    QVERIFY(mProgram.quit(program));
}

QTEST_MAIN(tst_OvBoardViewOnScreen)
#include "tst_OvBoardViewOnScreen.moc"
