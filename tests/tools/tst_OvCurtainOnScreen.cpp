#include "OvProgramOnScreen.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::runTool;

// The built program on a real X server: the user writes on a page, puts the
// measuring tools and two curtains on it and opens one curtain by dragging it; after a
// restart the page shows the same. Then the spotlight mask darkens the
// page, a press opens its hole there, and after another restart the mask
// is back over the page with the curtain still under it.
class tst_OvCurtainOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void curtainsToolsAndMaskStay();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    static void keep(const QImage &shot, const QString &name);
    static void pasteTool(const QString &name);
    // A click on the page away from everything: nothing stays selected.
    static void clickAside();
    // The bounds of the page's pixels near colour in after that were not in before.
    static QRect newColourBounds(const QImage &before, const QImage &after, const QColor &colour);
    static bool near(QRgb pixel, const QColor &colour);
    // A point of the page whose surroundings, 20 pixels each way, are all
    // near colour; null when there is none.
    static QPoint areaOf(const QImage &shot, const QColor &colour);
    // The share of the page's pixels that differ between two shots.
    static double differingShare(const QImage &a, const QImage &b);
    static void quit(QProcess &program);
    // Starts the program again and takes the selector, the pointer aside.
    static bool restart(QProcess &program);
    // The screen while the first button is held down at the point.
    static QImage pressedScreen(const QPoint &point);
    // The page file holding the tools, and the lines of its tool elements.
    static QString toolPage();
    static QStringList toolElements(const QString &page);
};

namespace {
// A curtain on the teacher's only screen over a light page.
const QColor curtainGrey(191, 191, 191);
// The mask of the default colour, opaque black.
const QColor maskBlack(0, 0, 0);
const QPoint aside(60, 850);
} // namespace

void tst_OvCurtainOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint", "rsvg-convert"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

void tst_OvCurtainOnScreen::keep(const QImage &shot, const QString &name)
{
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));
}

void tst_OvCurtainOnScreen::pasteTool(const QString &name)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/") + name)});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    runTool("xdotool", {"key", "ctrl+v"});
    OvProgramOnScreen::settle();
}

void tst_OvCurtainOnScreen::clickAside()
{
    runTool("xdotool", {"mousemove", QString::number(aside.x()), QString::number(aside.y()), "click", "1"});
    OvProgramOnScreen::settle();
}

bool tst_OvCurtainOnScreen::near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 12 && qAbs(qGreen(pixel) - colour.green()) < 12
        && qAbs(qBlue(pixel) - colour.blue()) < 12;
}

QRect tst_OvCurtainOnScreen::newColourBounds(const QImage &before, const QImage &after, const QColor &colour)
{
    // The page below the tool bar, whose buttons change with the page.
    QRect bounds;
    for (int y = 70; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (near(after.pixel(x, y), colour) && !near(before.pixel(x, y), colour))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QPoint tst_OvCurtainOnScreen::areaOf(const QImage &shot, const QColor &colour)
{
    for (int y = 110; y < shot.height() - 180; y += 10) {
        for (int x = 30; x < shot.width() - 30; x += 10) {
            bool all = true;
            for (int dy = -20; dy <= 20 && all; dy += 5) {
                for (int dx = -20; dx <= 20 && all; dx += 5)
                    all = near(shot.pixel(x + dx, y + dy), colour);
            }
            if (all)
                return QPoint(x, y);
        }
    }
    return QPoint();
}

double tst_OvCurtainOnScreen::differingShare(const QImage &a, const QImage &b)
{
    qint64 differing = 0;
    qint64 all = 0;
    for (int y = 80; y < a.height() - 150; y += 2) {
        for (int x = 0; x < a.width(); x += 2) {
            ++all;
            differing += !near(a.pixel(x, y), QColor(b.pixel(x, y)));
        }
    }
    return double(differing) / all;
}

bool tst_OvCurtainOnScreen::restart(QProcess &program)
{
    const QString window = OvProgramOnScreen::startProgram(program, {});
    if (window.isEmpty())
        return false;
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"key", "ctrl+f"});
    runTool("xdotool", {"mousemove", QString::number(aside.x()), QString::number(aside.y())});
    OvProgramOnScreen::settle();
    return true;
}

QImage tst_OvCurtainOnScreen::pressedScreen(const QPoint &point)
{
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"mousedown", "1"});
    OvProgramOnScreen::settle();
    const QImage shot = screen();
    runTool("xdotool", {"mouseup", "1"});
    return shot;
}

void tst_OvCurtainOnScreen::quit(QProcess &program)
{
    QVERIFY(OvProgramOnScreen::quit(program));
    QGuiApplication::clipboard()->clear();
}

QString tst_OvCurtainOnScreen::toolPage()
{
    for (const QString &page : OvProgramOnScreen::storedPages()) {
        QFile file(page);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("<ov:curtain"))
            return page;
    }
    return QString();
}

QStringList tst_OvCurtainOnScreen::toolElements(const QString &page)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression element("<ov:(curtain|ruler|compass|protractor|triangle|cache) [^>]*>");
    QStringList found;
    auto it = element.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

void tst_OvCurtainOnScreen::curtainsToolsAndMaskStay()
{
    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"mousemove", QString::number(aside.x()), QString::number(aside.y()), "click", "3"});
    // Something to hide: a page of tools alone is an empty page.
    runTool("xdotool", {"key", "ctrl+i"});
    OvProgramOnScreen::drag({QPoint(80, 150), QPoint(160, 150), QPoint(240, 160)});
    runTool("xdotool", {"key", "ctrl+f"});
    OvProgramOnScreen::settle();
    const QImage empty = screen();

    // A curtain hides a quarter of the screen, grey to the teacher.
    pasteTool("mask");
    clickAside();
    const QImage shown = screen();
    keep(shown, "curtain-shown.png");
    const QRect curtain = newColourBounds(empty, shown, curtainGrey);
    QVERIFY2(qAbs(curtain.width() - 640) < 24 && qAbs(curtain.height() - 512) < 24,
             qPrintable(QString("the curtain is %1 x %2").arg(curtain.width()).arg(curtain.height())));

    // A first press selects it; dragged then, it opens the page where it was.
    const QPoint from = curtain.center();
    runTool("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()), "click", "1"});
    // Longer than a double click.
    QTest::qWait(1000);
    OvProgramOnScreen::drag({from, from + QPoint(100, 0), from + QPoint(200, 0), from + QPoint(300, 0)});
    clickAside();
    const QImage opened = screen();
    keep(opened, "curtain-opened.png");
    const QRect moved = newColourBounds(empty, opened, curtainGrey);
    QVERIFY2(qAbs(moved.left() - (curtain.left() + 300)) < 12,
             qPrintable(QString("the curtain's left edge is at %1, was %2").arg(moved.left()).arg(curtain.left())));
    const QPoint uncovered = curtain.topLeft() + QPoint(100, curtain.height() / 2);
    QVERIFY2(!near(opened.pixel(uncovered), curtainGrey), "the page is still hidden where the curtain was");
    QVERIFY(near(opened.pixel(moved.center()), curtainGrey));

    // The other tools and a second curtain.
    for (const char *tool : {"ruler", "triangle", "protractor", "compass", "mask"})
        pasteTool(tool);
    clickAside();
    const QImage allTools = screen();
    keep(allTools, "curtain-all-tools.png");
    // Where the mask will be pressed: the open page, and a curtain.
    const QPoint openPage = areaOf(allTools, Qt::white);
    const QPoint onCurtain = areaOf(allTools, curtainGrey);
    QVERIFY(!openPage.isNull() && !onCurtain.isNull());
    quit(program);
    const QString page = toolPage();
    QVERIFY2(!page.isEmpty(), "no page file holds the curtains");
    QStringList stored = toolElements(page);
    QCOMPARE(stored.filter("<ov:curtain").size(), 2);
    for (const char *name : {"ruler", "triangle", "protractor", "compass"})
        QVERIFY2(stored.filter(QString("<ov:") + name + ' ').size() == 1, name);
    bool ok = false;
    runTool("xmllint", {"--noout", page}, &ok);
    QVERIFY2(ok, "xmllint refuses the page");
    runTool("rsvg-convert", {"-o", QDir(QStringLiteral(OV_BINARY_DIR)).filePath("curtain-page.png"), page}, &ok);
    QVERIFY2(ok, "rsvg-convert cannot render the page");

    // After a restart the tools are where they were.
    QProcess again;
    QVERIFY2(restart(again), "no visible main window after the restart");
    const QImage restored = screen();
    keep(restored, "curtain-restored.png");
    QVERIFY2(differingShare(allTools, restored) < 0.01,
             qPrintable(QString("%1 of the page differs after the restart").arg(differingShare(allTools, restored))));

    // The mask darkens the page; a press opens its hole on the page.
    pasteTool("cache");
    runTool("xdotool", {"mousemove", QString::number(aside.x()), QString::number(aside.y())});
    OvProgramOnScreen::settle();
    const QImage masked = screen();
    keep(masked, "mask-shown.png");
    QVERIFY2(OvProgramOnScreen::colourShare(masked, maskBlack) > 0.5, "the mask does not darken the page");
    QVERIFY(near(masked.pixel(openPage), maskBlack));
    const QImage hole = pressedScreen(openPage);
    keep(hole, "mask-hole.png");
    QVERIFY2(near(hole.pixel(openPage), Qt::white), "no hole where the mask was pressed");
    QVERIFY2(near(hole.pixel(openPage + QPoint(20, 0)), maskBlack), "the hole is larger than the default 20");
    QTest::qWait(400);
    QVERIFY2(near(screen().pixel(openPage), maskBlack), "the hole stays open after the release");
    quit(again);
    stored = toolElements(page);
    QCOMPARE(stored.filter("<ov:cache").size(), 1);

    // After another restart the mask hides the page again, the curtain
    // still under it: the hole shows the curtain's grey.
    QProcess third;
    QVERIFY2(restart(third), "no visible main window after the second restart");
    QVERIFY2(OvProgramOnScreen::colourShare(screen(), maskBlack) > 0.5, "the mask is not back");
    const QImage through = pressedScreen(onCurtain);
    keep(through, "mask-over-curtain.png");
    QVERIFY2(near(through.pixel(onCurtain), curtainGrey), "the hole does not show the curtain under the mask");
    quit(third);
}

QTEST_MAIN(tst_OvCurtainOnScreen)
#include "tst_OvCurtainOnScreen.moc"
