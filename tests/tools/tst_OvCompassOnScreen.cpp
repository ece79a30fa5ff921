#include "OvProgramOnScreen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

using OvProgramOnScreen::runTool;

// The built program on a real X server: a compass put on the page from the
// tools catalogue's identifier, moved by its body, its pencil dragged a full
// turn round the needle, which leaves one closed circle that one undo takes
// away and the stored page keeps.
class tst_OvCompassOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pencilDrawsACircle();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    static void key(const QString &name);
    static QRect changedArea(const QImage &before, const QImage &after);
    // How many of the circle's points (every 30 degrees, away from where the compass lies) have ink near them.
    static int inkedPointsOnCircle(const QImage &shot, const QPointF &centre, qreal radius);
    void keep(const QImage &shot, const QString &name);
};

// Where the needle is brought, so that the whole circle lies on the board.
static const QPoint needleAt(560, 500);
constexpr int compassRadius = 300;

void tst_OvCompassOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

void tst_OvCompassOnScreen::keep(const QImage &shot, const QString &name)
{
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));
}

void tst_OvCompassOnScreen::key(const QString &name)
{
    OvProgramOnScreen::key(name);
}

QRect tst_OvCompassOnScreen::changedArea(const QImage &before, const QImage &after)
{
    // Between the toolbar and the stylus palette, which shows the tool change.
    QRect area;
    for (int y = 100; y < after.height() - 150; ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

int tst_OvCompassOnScreen::inkedPointsOnCircle(const QImage &shot, const QPointF &centre, qreal radius)
{
    int inked = 0;
    for (int degrees = 60; degrees <= 330; degrees += 30) {
        const qreal radians = degrees * M_PI / 180;
        const QPoint point = (centre + radius * QPointF(std::cos(radians), std::sin(radians))).toPoint();
        bool dark = false;
        for (int dy = -3; dy <= 3 && !dark; ++dy) {
            for (int dx = -3; dx <= 3 && !dark; ++dx)
                dark = qGray(shot.pixel(point + QPoint(dx, dy))) < 100;
        }
        inked += dark;
    }
    return inked;
}

void tst_OvCompassOnScreen::pencilDrawsACircle()
{
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    // A right click gives the board the keyboard and draws nothing.
    runTool("xdotool", {"mousemove", "1200", "950", "click", "3"});
    OvProgramOnScreen::settle();
    const QImage empty = screen();

    // The compass, as the library hands it to the board: its identifier.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/compass"))});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    key("ctrl+v");
    const QImage withCompass = screen();
    keep(withCompass, "compass-shown.png");
    const QRect compass = changedArea(empty, withCompass);
    QVERIFY2(qAbs(compass.width() - 300) <= 3 && qAbs(compass.height() - 48) <= 3,
             qPrintable(QString("the compass on the screen is %1 x %2").arg(compass.width()).arg(compass.height())));

    // Placing a tool hands the user the selector: the compass is dragged by
    // its needle's arm to where its circle fits on the board.
    const QPoint arm(compass.left() + 90, compass.center().y());
    OvProgramOnScreen::drag({arm, arm + (needleAt - QPoint(compass.left(), compass.center().y())) / 2,
                             arm + needleAt - QPoint(compass.left(), compass.center().y())});
    const QImage moved = screen();
    const QRect placed = changedArea(empty, moved);
    QVERIFY2(qAbs(placed.left() - needleAt.x()) <= 3 && qAbs(placed.center().y() - needleAt.y()) <= 3,
             qPrintable(QString("the compass was moved to %1, %2").arg(placed.left()).arg(placed.center().y())));

    // The pencil taken round the needle clockwise, a little more than a full turn.
    QList<QPoint> turn;
    const qreal grip = compassRadius - 8;
    for (int degrees = 0; degrees <= 380; degrees += 10) {
        const qreal radians = degrees * M_PI / 180;
        turn << (QPointF(needleAt) + grip * QPointF(std::cos(radians), std::sin(radians))).toPoint();
    }
    OvProgramOnScreen::drag(turn);
    runTool("xdotool", {"mousemove", "1200", "950"});
    OvProgramOnScreen::settle();
    QImage shot = screen();
    keep(shot, "compass-circle.png");
    QCOMPARE(inkedPointsOnCircle(shot, needleAt, compassRadius), 10);
    QCOMPARE(inkedPointsOnCircle(empty, needleAt, compassRadius), 0);

    // One undo takes the whole circle away, one redo brings it back.
    key("ctrl+z");
    shot = screen();
    keep(shot, "compass-undone.png");
    QCOMPARE(inkedPointsOnCircle(shot, needleAt, compassRadius), 0);
    key("ctrl+y");
    QCOMPARE(inkedPointsOnCircle(screen(), needleAt, compassRadius), 10);

    QVERIFY(OvProgramOnScreen::quit(program));

    // The stored page holds one ink polygon as wide and high as the circle,
    // beside the short strokes of the centre cross.
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    bool ok = false;
    const int polygons =
        runTool("xmllint", {"--xpath", "count(//*[local-name()='polygon'])", pages.first()}, &ok).toInt();
    QVERIFY2(ok, qPrintable(pages.first()));
    int circles = 0;
    for (int i = 1; i <= polygons; ++i) {
        const QString points = runTool(
            "xmllint", {"--xpath", QString("string((//*[local-name()='polygon'])[%1]/@points)").arg(i), pages.first()},
            &ok);
        QVERIFY(ok);
        qreal top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
        for (const QString &pair : points.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(',');
            QCOMPARE(xy.size(), 2);
            top = std::min(top, xy[1].toDouble()), bottom = std::max(bottom, xy[1].toDouble());
            left = std::min(left, xy[0].toDouble()), right = std::max(right, xy[0].toDouble());
        }
        if (right - left < 20 && bottom - top < 20)
            continue;
        ++circles;
        QVERIFY2(qAbs(right - left - 2 * compassRadius) < 12 && qAbs(bottom - top - 2 * compassRadius) < 12,
                 qPrintable(QString("a stored stroke of %1 x %2").arg(right - left).arg(bottom - top)));
    }
    QCOMPARE(circles, 1);
}

QTEST_MAIN(tst_OvCompassOnScreen)
#include "tst_OvCompassOnScreen.moc"
