#include "../board/ProgramOnScreen.h"

#include <QClipboard>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QtTest>

// The built program on a real X server: a ruler put on the page from the
// tools catalogue's identifier, a wavy pen drag over it that leaves one
// straight stroke along its edge, undo, closing the ruler with the selector,
// and the stroke kept in the stored page.
class tst_OvRulerOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void penDrawsAlongTheRuler();
    void aPageOfToolsAloneIsKept();

private:
    static QRect changedArea(const QImage &before, const QImage &after);
    // Whether ink lies just below the ruler's bottom edge from x0 to x1.
    static bool inkBelowEdge(const QImage &shot, int edgeY, int x0, int x1);
    static QStringList storedPages();
    void keep(const QImage &shot, const QString &name);

    ProgramOnScreen mProgram;
};

void tst_OvRulerOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

void tst_OvRulerOnScreen::keep(const QImage &shot, const QString &name)
{
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));
}

QRect tst_OvRulerOnScreen::changedArea(const QImage &before, const QImage &after)
{
    // Between the toolbar and the stylus palette, which shows the tool change.
    QRect area;
    for (int y = 100; y < after.height() - 150; y += 1) {
        for (int x = 0; x < after.width(); x += 1) {
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

bool tst_OvRulerOnScreen::inkBelowEdge(const QImage &shot, int edgeY, int x0, int x1)
{
    for (int x = x0; x <= x1; x += 10) {
        bool dark = false;
        for (int y = edgeY + 1; y <= edgeY + 5 && !dark; ++y)
            dark = qGray(shot.pixel(x, y)) < 110;
        if (!dark)
            return false;
    }
    return true;
}

QStringList tst_OvRulerOnScreen::storedPages()
{
    QStringList pages;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"page*.svg"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    return pages;
}

// The stylus palette's buttons on the 1280 x 1024 screen, centred at its foot.
static const QPoint penButton(357, 977);
static const QPoint selectorButton(623, 977);

static void click(const QPoint &at)
{
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    OvProgramOnScreen::settle();
}

void tst_OvRulerOnScreen::penDrawsAlongTheRuler()
{
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    // A right click gives the board the keyboard and draws nothing.
    ProgramOnScreen::run("xdotool", {"mousemove", "1200", "950", "click", "3"});
    OvProgramOnScreen::settle();
    const QImage empty = ProgramOnScreen::screen();

    // The ruler, as the library hands it to the board: its identifier.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/ruler"))});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    mProgram.key("ctrl+v");
    const QImage withRuler = ProgramOnScreen::screen();
    keep(withRuler, "ruler-shown.png");
    const QRect ruler = changedArea(empty, withRuler);
    QVERIFY2(qAbs(ruler.width() - 800) <= 3 && qAbs(ruler.height() - 96) <= 3,
             qPrintable(QString("the ruler on the screen is %1 x %2").arg(ruler.width()).arg(ruler.height())));
    const int edge = ruler.bottom();
    // Placing a tool hands the user the selector: back to the pen, on the stylus palette.
    click(penButton);

    // A wavy drag in the lower half of the ruler.
    QList<QPoint> wavy;
    for (int step = 0; step <= 10; ++step)
        wavy << QPoint(ruler.left() + 100 + step * 40, ruler.top() + 62 + (step % 2 ? 20 : 0));
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(wavy.first().x() - 20),
                                     QString::number(wavy.first().y())});
    QTest::qWait(200);
    mProgram.drag(wavy);
    QImage shot = ProgramOnScreen::screen();
    keep(shot, "ruler-stroke.png");
    QVERIFY2(inkBelowEdge(shot, edge, ruler.left() + 105, ruler.left() + 495), "no stroke along the ruler's edge");
    QVERIFY2(!inkBelowEdge(shot, edge, ruler.left() + 530, ruler.left() + 560), "the stroke runs past the pointer");
    // Straight: nothing was drawn where the pointer went over the ruler.
    for (const QPoint &point : wavy.mid(1, wavy.size() - 2))
        QVERIFY2(shot.pixel(point) == withRuler.pixel(point), "freehand ink on the ruler");

    // One undo takes the stroke away.
    mProgram.key("ctrl+z");
    shot = ProgramOnScreen::screen();
    QVERIFY2(!inkBelowEdge(shot, edge, ruler.left() + 105, ruler.left() + 495), "undo left the stroke");
    mProgram.drag(wavy);
    QVERIFY2(inkBelowEdge(ProgramOnScreen::screen(), edge, ruler.left() + 105, ruler.left() + 495),
             "no stroke along the ruler the second time");

    // The selector shows the close button at the 5 mm mark and closes the ruler with it.
    click(selectorButton);
    const QPoint close(ruler.left() + 30, ruler.center().y());
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(close.x() + 60), QString::number(close.y())});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(close.x()), QString::number(close.y())});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"click", "1"});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"mousemove", "1200", "950"});
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    keep(shot, "ruler-closed.png");
    const QPoint middle = ruler.center();
    QCOMPARE(QColor(shot.pixel(middle)), QColor(empty.pixel(middle)));
    QVERIFY2(inkBelowEdge(shot, edge, ruler.left() + 105, ruler.left() + 495), "closing the ruler took the stroke");
    QVERIFY(mProgram.quit(program));

    // The stored page holds the stroke: polygons in one thin horizontal band.
    const QStringList pages = storedPages();
    QCOMPARE(pages.size(), 1);
    bool ok = false;
    const QString count =
        ProgramOnScreen::run("xmllint", {"--xpath", "count(//*[local-name()='polygon'])", pages.first()}, &ok);
    QVERIFY2(ok, qPrintable(pages.first()));
    QVERIFY2(count.toInt() >= 1, qPrintable(count));
    const QString points = ProgramOnScreen::run(
        "xmllint", {"--xpath", "string((//*[local-name()='polygon'])[1]/@points)", pages.first()}, &ok);
    QVERIFY(ok);
    qreal top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    const QStringList pairs = points.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const QStringList xy = pair.split(',');
        QCOMPARE(xy.size(), 2);
        top = std::min(top, xy[1].toDouble()), bottom = std::max(bottom, xy[1].toDouble());
        left = std::min(left, xy[0].toDouble()), right = std::max(right, xy[0].toDouble());
    }
    QVERIFY2(bottom - top < 12, qPrintable(QString("the stored stroke is %1 high").arg(bottom - top)));
    QVERIFY2(right - left > 350, qPrintable(QString("the stored stroke is %1 long").arg(right - left)));
}

// Tools are what the user put on the page: a new document that holds only
// a ruler, a compass, a protractor, a curtain and a mask is stored at the end and
// found again at the next start.
void tst_OvRulerOnScreen::aPageOfToolsAloneIsKept()
{
    for (const QString &page : storedPages())
        QDir(QFileInfo(page).absolutePath()).removeRecursively();
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    const QImage empty = ProgramOnScreen::screen();
    for (const char *tool : {"ruler", "compass", "protractor", "mask", "cache"}) {
        auto *data = new QMimeData;
        data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/") + tool)});
        QGuiApplication::clipboard()->setMimeData(data);
        QGuiApplication::sync();
        mProgram.key("ctrl+v");
    }
    const QImage withTools = ProgramOnScreen::screen();
    keep(withTools, "tools-alone.png");
    QVERIFY2(changedArea(empty, withTools).width() > 400, "the tools are not on the page");
    QVERIFY(mProgram.quit(program));

    QStringList pages = storedPages();
    QCOMPARE(pages.size(), 1);
    for (const char *element : {"ruler", "compass", "protractor", "curtain", "cache"}) {
        bool ok = false;
        const QString count = ProgramOnScreen::run(
            "xmllint", {"--xpath", QString("count(//*[local-name()='%1'])").arg(element), pages.first()}, &ok);
        QVERIFY2(ok && count == "1", qPrintable(QString("%1: %2").arg(element, count)));
    }

    QVERIFY2(mProgram.start(program), "no visible main window after the restart");
    const QImage again = ProgramOnScreen::screen();
    keep(again, "tools-alone-restarted.png");
    QVERIFY2(changedArea(empty, again).width() > 400, "the tools are gone after the restart");
    QVERIFY(mProgram.quit(program));
    QCOMPARE(storedPages(), pages);
}

QTEST_MAIN(tst_OvRulerOnScreen)
#include "tst_OvRulerOnScreen.moc"
