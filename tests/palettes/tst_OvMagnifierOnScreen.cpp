#include "../board/ProgramOnScreen.h"

#include <QClipboard>
#include <QMimeData>
#include <QtTest>

// The built program on a real X server: the magnifier put on the board from
// the tools catalogue's identifier shows at the board's middle, follows a
// drag by its glass, shows the page under it twice as large, and goes with
// its close button.
class tst_OvMagnifierOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void magnifierEnlargesWhatLiesUnderItWhereverItIsDragged();

private:
    // The bounds of the magnifier's round grey rim on the board, between the
    // toolbar and the stylus palette; empty when none shows.
    static QRect rim(const QImage &shot);
    // The bounds of the dark ink within the area.
    static QRect inkIn(const QImage &shot, const QRect &area);

    ProgramOnScreen mProgram;
};

// Where the board lies on the 1280 x 1024 screen, without the toolbar above,
// the stylus palette below and the collapsed docks' tabs at either side.
static const QRect boardArea(40, 80, 1200, 850);
static const QPoint penButton(357, 977);

void tst_OvMagnifierOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
}

QRect tst_OvMagnifierOnScreen::rim(const QImage &shot)
{
    const QColor grey(190, 190, 190);
    const QRect all = OvProgramOnScreen::colourBounds(shot.copy(boardArea), grey).translated(boardArea.topLeft());
    if (all.isEmpty())
        return all;
    // The buttons and the handle of its foot reach below the rim: its upper
    // half alone gives its width.
    const QRect upper(all.topLeft(), QSize(all.width(), all.width() / 2));
    const QRect half = OvProgramOnScreen::colourBounds(shot.copy(upper), grey).translated(upper.topLeft());
    return QRect(half.topLeft(), QSize(half.width(), half.width()));
}

QRect tst_OvMagnifierOnScreen::inkIn(const QImage &shot, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 100)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

void tst_OvMagnifierOnScreen::magnifierEnlargesWhatLiesUnderItWhereverItIsDragged()
{
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    // A right click gives the board the keyboard and draws nothing.
    ProgramOnScreen::run("xdotool", {"mousemove", "1200", "900", "click", "3"});
    OvProgramOnScreen::settle();
    QVERIFY(rim(ProgramOnScreen::screen()).isEmpty());

    // The magnifier, as the library hands it to the board: its identifier.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/magnifier"))});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    mProgram.key("ctrl+v");
    QImage shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "magnifier-shown.png"));
    // A round glass a fifth of the board's width across, in its middle.
    const QRect shown = rim(shot);
    QVERIFY2(!shown.isEmpty(), "no magnifier on the board");
    QVERIFY2(qAbs(shown.width() - (1280 / 5 - 26)) <= 4,
             qPrintable(QString("the magnifier is %1 wide").arg(shown.width())));
    QVERIFY2(qAbs(shown.center().x() - 640) <= 4 && shown.top() > 300 && shown.bottom() < 800,
             qPrintable(QString("the magnifier is at %1, %2").arg(shown.x()).arg(shown.y())));
    const QPoint centre = shown.center();

    // Dragged by its glass (its buttons lie along its foot) 300 pixels to the right.
    const QPoint grip = centre - QPoint(0, 50);
    mProgram.drag(ProgramOnScreen::path(QLineF(grip, grip + QPoint(300, 0))));
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "magnifier-dragged.png"));
    QCOMPARE(rim(shot).translated(-300, 0), shown);

    // A short stroke with the pen where the magnifier was.
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(penButton.x()), QString::number(penButton.y()),
                                     "click", "1"});
    QTest::qWait(500);
    const QLineF stroke(centre - QPoint(25, 0), centre + QPoint(25, 0));
    mProgram.drag(ProgramOnScreen::path(stroke));
    const QRect drawn = inkIn(ProgramOnScreen::screen(), QRect(centre - QPoint(60, 30), QSize(120, 60)));
    QVERIFY2(drawn.width() >= 45 && drawn.width() <= 60, qPrintable(QString("the stroke is %1 long").arg(drawn.width())));

    // Back over the stroke, the glass shows it twice as long.
    mProgram.drag(ProgramOnScreen::path(QLineF(grip + QPoint(300, 0), grip)));
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "magnifier-over-stroke.png"));
    QCOMPARE(rim(shot), shown);
    const int glass = shown.width() / 2 - 20;
    const QRect magnified = inkIn(shot, QRect(centre - QPoint(glass, glass / 2), QSize(2 * glass, glass)));
    QVERIFY2(qAbs(magnified.width() - 2 * drawn.width()) <= 6 && qAbs(magnified.center().x() - drawn.center().x()) <= 4,
             qPrintable(QString("the stroke %1 long shows %2 long in the magnifier")
                            .arg(drawn.width())
                            .arg(magnified.width())));
    QVERIFY2(magnified.height() > drawn.height(), "the magnifier did not thicken the stroke");

    // Its close button, second from the right along its foot, takes it away
    // and leaves the stroke as drawn.
    const QRect widget = shown.adjusted(-13, -13, 13, 13);
    const QPoint close = widget.topLeft() + QPoint(widget.width() - 63, widget.height() - 13);
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(close.x()), QString::number(close.y())});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"click", "1"});
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "magnifier-closed.png"));
    QVERIFY2(rim(shot).isEmpty(), "the close button left the magnifier");
    QCOMPARE(inkIn(shot, QRect(centre - QPoint(60, 30), QSize(120, 60))), drawn);
    QVERIFY(mProgram.quit(program));
}

QTEST_MAIN(tst_OvMagnifierOnScreen)
#include "tst_OvMagnifierOnScreen.moc"
