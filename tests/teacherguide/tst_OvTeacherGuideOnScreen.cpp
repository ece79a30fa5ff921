#include "OvProgramOnScreen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

using namespace OvProgramOnScreen;

namespace {

const int dockRight = 260;

bool near(QRgb pixel, const QColor &colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The rows of the dock where a band of the colour runs across most of its
// width, one row for each band, from the top.
QList<int> bandsOf(const QImage &shot, const QColor &colour, int tolerance, int minimumRun)
{
    QList<int> bands;
    int last = -10;
    for (int y = 80; y < shot.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < dockRight; ++x) {
            run = near(shot.pixel(x, y), colour, tolerance) ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        if (longest > minimumRun) {
            if (y > last + 3)
                bands << y;
            last = y;
        }
    }
    return bands;
}

// The text fields of the dock: their grey top borders.
QList<int> fieldsOf(const QImage &shot)
{
    return bandsOf(shot, QColor(0x99, 0x99, 0x99), 12, 100);
}

// The bands from top (inclusive) to bottom (exclusive).
QList<int> between(const QList<int> &bands, int top, int bottom)
{
    QList<int> inside;
    for (int y : bands) {
        if (y > top && y < bottom)
            inside << y;
    }
    return inside;
}

// The add rows: the middle of each "+" icon at their left, from the top
// (the first three are the add rows before any entry is added).
QList<int> addRowsOf(const QImage &shot)
{
    QList<int> rows;
    int start = -1;
    for (int y = 80; y < shot.height(); ++y) {
        // Inside the tree's grey, left of the rows' texts.
        bool dark = false;
        for (int x = 33; x <= 45 && !dark; ++x)
            dark = qGray(shot.pixel(x, y)) < 80 && near(shot.pixel(30, y), QColor(200, 200, 200), 8);
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            if (y - start >= 8)
                rows << (start + y) / 2;
            start = -1;
        }
    }
    return rows;
}

int pixelsNear(const QImage &shot, const QColor &colour, int tolerance)
{
    int found = 0;
    for (int y = 80; y < shot.height(); ++y)
        for (int x = 0; x < dockRight; ++x)
            found += near(shot.pixel(x, y), colour, tolerance) ? 1 : 0;
    return found;
}

void type(const QString &text)
{
    runTool("xdotool", {"type", "--delay", "30", text});
    QTest::qWait(300);
}

void key(const QString &name)
{
    runTool("xdotool", {"key", name});
    QTest::qWait(700);
}

} // namespace

// The teacher guide in the built program, as a teacher uses it: notes typed
// for a page in the left dock stay with that page, in presentation, after a
// page change and after a restart.
class tst_OvTeacherGuideOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void notesStayWithTheirPage();

private:
    // Opens the guide's tab of the left dock; false when it is not there.
    static bool openGuide();
};

void tst_OvTeacherGuideOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY2(!QStandardPaths::findExecutable("xmllint").isEmpty(), "xmllint is needed (scripts/packages.txt)");
}

bool tst_OvTeacherGuideOnScreen::openGuide()
{
    const QImage shot = screen();
    saveShot(shot, "guide-collapsed.png");
    // The guide's tab is the first of the dock, over the page strip's: the
    // middle of its book's dark lines.
    // An unselected tab is drawn faded; the tabs stand at the open dock's
    // right edge, or at the board's left edge while it is collapsed.
    const bool collapsed = qGray(shot.pixel(10, 400)) > 250;
    const QRect area(collapsed ? 3 : 276, 88, 22, 36);
    QPoint sum;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 235) {
                sum += QPoint(x, y);
                ++count;
            }
        }
    }
    if (count < 20)
        return false;
    const QPoint tab = sum / count;
    // A first click makes it the dock's tab, a second opens the dock when
    // it is still collapsed (the board's white where the dock goes).
    click(tab);
    QTest::qWait(800);
    if (collapsed && qGray(screen().pixel(10, 400)) > 250) {
        click(tab);
        QTest::qWait(800);
    }
    return true;
}

void tst_OvTeacherGuideOnScreen::notesStayWithTheirPage()
{
    ProgramRun program;
    QString window = startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(1500);
    runTool("xdotool", {"windowfocus", window});
    // Pages 1 and 2 after the title page; the board shows page 2.
    click(QPoint(700, 400));
    key("Insert");
    key("Insert");
    QVERIFY2(openGuide(), "no tab of the teacher guide at the board's left edge");
    QImage shot = screen();
    saveShot(shot, "guide-edition.png");

    // Title, comment, an action and a link for page 2. Each text field shows
    // as two grey bands (its top and bottom borders).
    QList<int> addRows = addRowsOf(shot);
    QVERIFY2(addRows.size() >= 3, qPrintable(QString("add rows: %1").arg(addRows.size())));
    QList<int> fields = between(fieldsOf(shot), 0, addRows.first());
    QVERIFY2(fields.size() >= 3, qPrintable(QString("fields above the tree: %1").arg(fields.size())));
    click(QPoint(120, fields.at(0) + 8));
    type("Rivers");
    click(QPoint(120, fields.at(2) + 8));
    type("Bring the atlas");
    click(QPoint(120, addRowsOf(screen()).first()));
    shot = screen();
    saveShot(shot, "guide-action.png");
    addRows = addRowsOf(shot);
    fields = between(fieldsOf(shot), addRows.at(0), shot.height());
    QVERIFY2(!fields.isEmpty(), "no task field under the add row");
    click(QPoint(120, fields.first() + 8));
    type("Read page four");
    click(QPoint(120, addRowsOf(screen()).last()));
    shot = screen();
    saveShot(shot, "guide-link.png");
    fields = between(fieldsOf(shot), addRowsOf(shot).last(), shot.height());
    QVERIFY2(fields.size() >= 3, qPrintable(QString("link fields: %1").arg(fields.size())));
    click(QPoint(120, fields.at(0) + 8));
    type("Atlas");
    click(QPoint(120, fields.at(2) + 8));
    type("example.org/atlas");
    key("Return");

    // A new page 3 and back: page 2 shows its notes in presentation, the action
    // in the teacher's blue.
    click(QPoint(700, 400));
    key("Insert");
    key("Prior");
    shot = screen();
    saveShot(shot, "guide-presentation.png");
    QVERIFY2(pixelsNear(shot, QColor(Qt::blue), 40) > 20, "no teacher's action in blue");
    QVERIFY2(quit(program), "the program did not end normally");

    // Stored in the page file.
    const QStringList pages = storedPages();
    const QString page2 = pages.filter(QRegularExpression("/page002\\.svg$")).value(0);
    QVERIFY2(!page2.isEmpty(), qPrintable(pages.join(' ')));
    QCOMPARE(xpathCount(page2, "//*[local-name()='teacherGuide']/*[local-name()='title' and @value='Rivers']"), 1);
    QCOMPARE(xpathCount(page2, "//*[local-name()='comment' and @value='Bring the atlas']"), 1);
    QCOMPARE(xpathCount(page2, "//*[local-name()='action' and @owner='0' and @task='Read page four']"), 1);
    QCOMPARE(xpathCount(page2, "//*[local-name()='link' and @title='Atlas' and @url='http://example.org/atlas']"), 1);

    // After a restart, page 2 (before the last page) still holds them.
    ProgramRun again;
    window = startProgram(again, {});
    QVERIFY2(!window.isEmpty(), "no visible main window after the restart");
    QTest::qWait(1500);
    runTool("xdotool", {"windowfocus", window});
    click(QPoint(700, 400));
    key("End");
    key("Prior");
    // The dock opens as it was left; collapsed, its tab opens it.
    for (int attempt = 0; attempt < 2 && pixelsNear(screen(), QColor(Qt::blue), 40) <= 20; ++attempt)
        openGuide();
    shot = screen();
    saveShot(shot, "guide-after-restart.png");
    QVERIFY2(pixelsNear(shot, QColor(Qt::blue), 40) > 20, "no teacher's action after the restart");
    QVERIFY(quit(again));
}

QTEST_MAIN(tst_OvTeacherGuideOnScreen)
#include "tst_OvTeacherGuideOnScreen.moc"
