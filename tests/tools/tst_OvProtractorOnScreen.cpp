#include "OvProgramOnScreen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

using OvProgramOnScreen::runTool;

// The built program on a real X server: a protractor put on the page from
// the tools catalogue's identifier, its angle marker dragged round to 60
// degrees by its grip, and the protractor closed with its close button.
class tst_OvProtractorOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void markerMeasuresAndCloseHides();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    static QRect changedArea(const QImage &before, const QImage &after);
    // Whether anything but the white page shows near the point.
    static bool marked(const QImage &shot, const QPointF &point);
    void keep(const QImage &shot, const QString &name);
};

// The protractor's radius on the screen: 155 units, scaled 1.5 when it is made.
constexpr qreal screenRadius = 155 * 1.5;
// The middle of the marker's grip, just outside the rim.
constexpr qreal gripRadius = 165 * 1.5;

void tst_OvProtractorOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
}

void tst_OvProtractorOnScreen::keep(const QImage &shot, const QString &name)
{
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));
}

QRect tst_OvProtractorOnScreen::changedArea(const QImage &before, const QImage &after)
{
    QRect area;
    for (int y = 100; y < after.height() - 150; ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

bool tst_OvProtractorOnScreen::marked(const QImage &shot, const QPointF &point)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (qGray(shot.pixel(point.toPoint() + QPoint(dx, dy))) < 200)
                return true;
        }
    }
    return false;
}

static QPointF towards(const QPointF &centre, qreal radius, qreal degrees)
{
    const qreal radians = degrees * M_PI / 180;
    return centre + radius * QPointF(std::cos(radians), -std::sin(radians));
}

void tst_OvProtractorOnScreen::markerMeasuresAndCloseHides()
{
    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"mousemove", "1200", "950", "click", "3"});
    OvProgramOnScreen::settle();
    const QImage empty = screen();

    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/protractor"))});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    runTool("xdotool", {"key", "ctrl+v"});
    OvProgramOnScreen::settle();
    const QImage shown = screen();
    keep(shown, "protractor-shown.png");
    // A half disc, with the marker lying along its zero direction out past the rim.
    const QRect area = changedArea(empty, shown);
    const QPointF centre(area.left() + screenRadius, area.top() + screenRadius);
    QVERIFY2(qAbs(area.height() - screenRadius) < 15 && area.width() > 2 * screenRadius + 20
                 && area.width() < 2 * screenRadius + 50,
             qPrintable(QString("the protractor on the screen is %1 x %2").arg(area.width()).arg(area.height())));
    QVERIFY(marked(shown, towards(centre, screenRadius / 2, 90)));
    QVERIFY(marked(shown, towards(centre, gripRadius, 0)));
    QVERIFY(!marked(shown, towards(centre, gripRadius, 60)));

    // The grip taken round counter-clockwise to 60 degrees, as the selector does it.
    QList<QPoint> path;
    for (int degrees = 0; degrees <= 60; degrees += 5)
        path << towards(centre, gripRadius, degrees).toPoint();
    OvProgramOnScreen::drag(path);
    runTool("xdotool", {"mousemove", "1200", "950"});
    OvProgramOnScreen::settle();
    const QImage measured = screen();
    keep(measured, "protractor-60.png");
    QVERIFY2(marked(measured, towards(centre, gripRadius, 60)), "the marker is not at 60 degrees");
    QVERIFY2(!marked(measured, towards(centre, gripRadius, 0)), "the marker stayed at 0");

    // The close button appears for the selector on the left of the diameter.
    const QPointF close = centre + QPointF(-131 * 1.5, 0);
    runTool("xdotool", {"mousemove", QString::number(int(centre.x())), QString::number(int(centre.y() - 60))});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"mousemove", QString::number(int(close.x())), QString::number(int(close.y()))});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"click", "1"});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"mousemove", "1200", "950"});
    OvProgramOnScreen::settle();
    const QImage closed = screen();
    keep(closed, "protractor-closed.png");
    QVERIFY2(changedArea(empty, closed).isEmpty(), "the closed protractor is still on the page");

    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvProtractorOnScreen)
#include "tst_OvProtractorOnScreen.moc"
