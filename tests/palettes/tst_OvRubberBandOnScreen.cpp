#include "../board/ProgramOnScreen.h"

#include <QtTest>

// The built program on a real X server: the selector dragged over the
// board draws a translucent band from the press to the pointer, which goes
// on release and leaves the strokes inside it selected: Delete takes those
// and keeps the one outside.
class tst_OvRubberBandOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bandSelectsTheStrokesInside();

private:
    static void press(const QPoint &at);

    ProgramOnScreen mProgram;
};

// The stylus palette's buttons on the 1280 x 1024 screen, centred at its foot.
static const QPoint selectorButton(623, 977);

void tst_OvRubberBandOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
}

void tst_OvRubberBandOnScreen::press(const QPoint &at)
{
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"mousedown", "1"});
}

void tst_OvRubberBandOnScreen::bandSelectsTheStrokesInside()
{
    const QLineF first(300, 300, 450, 350);
    const QLineF second(500, 380, 650, 300);
    const QLineF outside(850, 600, 1050, 650);
    const QRect band(QPoint(250, 250), QPoint(700, 450));

    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    // A right click gives the board the keyboard and draws nothing.
    ProgramOnScreen::run("xdotool", {"mousemove", "1200", "900", "click", "3"});
    OvProgramOnScreen::settle();
    for (const QLineF &line : {first, second, outside})
        mProgram.drag(ProgramOnScreen::path(line));
    const QImage drawn = ProgramOnScreen::screen();
    for (const QLineF &line : {first, second, outside})
        QVERIFY(ProgramOnScreen::inkAlong(drawn, line));

    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(selectorButton.x()),
                                     QString::number(selectorButton.y()), "click", "1"});
    QTest::qWait(500);
    const QImage before = ProgramOnScreen::screen();

    // Held at the far corner, the band covers the dragged rectangle: tinted
    // where the board was blank, edged in the same tint, and nothing beyond.
    press(band.topLeft());
    for (int step = 1; step <= 8; ++step) {
        QTest::qWait(50);
        const QPoint at = band.topLeft() + (band.bottomRight() - band.topLeft()) * step / 8;
        ProgramOnScreen::run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    QTest::qWait(500);
    const QImage held = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(held, "band-held.png"));
    ProgramOnScreen::run("xdotool", {"mouseup", "1"});
    OvProgramOnScreen::settle();

    QRect changed;
    for (int y = 100; y < 850; ++y) {
        for (int x = 0; x < held.width(); ++x) {
            if (held.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2((changed.topLeft() - band.topLeft()).manhattanLength() <= 4
                 && (changed.bottomRight() - band.bottomRight()).manhattanLength() <= 4,
             qPrintable(QString("the band covers %1,%2 to %3,%4")
                            .arg(changed.left())
                            .arg(changed.top())
                            .arg(changed.right())
                            .arg(changed.bottom())));
    const QColor tint(held.pixel(band.center().x(), band.bottom() - 20));
    QVERIFY2(tint != QColor(Qt::white) && tint.blue() > tint.red(),
             qPrintable(QString("the band's inside is %1").arg(tint.name())));
    QCOMPARE(QColor(held.pixel(band.right() + 20, band.bottom() - 20)), QColor(Qt::white));

    // Released, the band goes; Delete removes what it held.
    const QImage released = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(released, "band-released.png"));
    QCOMPARE(QColor(released.pixel(band.center().x(), band.bottom() - 20)), QColor(Qt::white));
    mProgram.key("Delete");
    const QImage deleted = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(deleted, "band-deleted.png"));
    QVERIFY2(ProgramOnScreen::blankAlong(deleted, first) && ProgramOnScreen::blankAlong(deleted, second),
             "Delete left a stroke that lay inside the band");
    QVERIFY2(ProgramOnScreen::inkAlong(deleted, outside), "Delete took the stroke outside the band");
    QVERIFY(mProgram.quit(program));
}

QTEST_MAIN(tst_OvRubberBandOnScreen)
#include "tst_OvRubberBandOnScreen.moc"
