#include "OvProgramOnScreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

using namespace OvProgramOnScreen;

namespace {

const int dockRight = 260;
// From one tab of the dock to the next: 50 pixels and the space between.
const int tabPitch = 52;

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

// The white text fields of the title page (no grey border) inside the
// dock's grey: the top row of each, from the top.
QList<int> whiteFieldsOf(const QImage &shot)
{
    QList<int> fields;
    bool inField = false;
    for (int y = 80; y < shot.height(); ++y) {
        bool white = !near(shot.pixel(30, y), QColor(Qt::white), 4);
        for (int x = 45; x <= 220 && white; x += 5)
            white = near(shot.pixel(x, y), QColor(Qt::white), 4);
        if (white && !inField)
            fields << y;
        inField = white;
    }
    return fields;
}

int pixelsNear(const QImage &shot, const QColor &colour, int tolerance)
{
    int found = 0;
    for (int y = 80; y < shot.height(); ++y)
        for (int x = 0; x < dockRight; ++x)
            found += near(shot.pixel(x, y), colour, tolerance) ? 1 : 0;
    return found;
}

void pressKey(const QString &name)
{
    OvProgramOnScreen::key(name);
}

// Starts the built program and gives the board the keyboard (a click that
// leaves a dot of ink); the window's id, empty when none showed.
QString startOnTheBoard(ProgramRun &program)
{
    const QString window = startProgram(program, {});
    if (window.isEmpty())
        return window;
    click(QPoint(700, 400));
    return window;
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
    void titlePageShowsTheSession();
    void resourcesOpenAFileWithTheDesktopsProgram();
    void eachAddRowAddsItsEntry();

private:
    // Opens the tab of the left dock at index (0 the page strip, 1 the
    // guide, 2 the resources); false when it is not there.
    static bool openTab(int index);
};

void tst_OvTeacherGuideOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY2(!QStandardPaths::findExecutable("xmllint").isEmpty(), "xmllint is needed (scripts/packages.txt)");
}

bool tst_OvTeacherGuideOnScreen::openTab(int index)
{
    const QImage shot = screen();
    saveShot(shot, QString("tab%1-before.png").arg(index));
    // The dock's tabs, from the top: the page strip, the guide, the
    // resources. The middle of the tab picture's dark lines; an unselected
    // tab is drawn faded; the tabs stand at the open dock's right edge, or
    // at the board's left edge while it is collapsed.
    const bool collapsed = qGray(shot.pixel(10, 400)) > 250;
    const QRect area(collapsed ? 3 : 276, 88 + index * tabPitch, 22, 36);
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
    OvProgramOnScreen::settle();
    if (collapsed && qGray(screen().pixel(10, 400)) > 250) {
        click(tab);
        OvProgramOnScreen::settle();
    }
    return true;
}

void tst_OvTeacherGuideOnScreen::notesStayWithTheirPage()
{
    ProgramRun program;
    QVERIFY2(!startOnTheBoard(program).isEmpty(), "no visible main window");
    // Pages 1 and 2 after the title page; the board shows page 2.
    pressKey("Insert");
    pressKey("Insert");
    QVERIFY2(openTab(1), "no tab of the teacher guide at the board's left edge");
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
    pressKey("Return");

    // A new page 3 and back: page 2 shows its notes in presentation, the action
    // in the teacher's blue.
    click(QPoint(700, 400));
    pressKey("Insert");
    pressKey("Prior");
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
    QVERIFY2(!startOnTheBoard(again).isEmpty(), "no visible main window after the restart");
    pressKey("End");
    pressKey("Prior");
    // The dock opens as it was left; collapsed, its tab opens it.
    for (int attempt = 0; attempt < 2 && pixelsNear(screen(), QColor(Qt::blue), 40) <= 20; ++attempt)
        openTab(1);
    shot = screen();
    saveShot(shot, "guide-after-restart.png");
    QVERIFY2(pixelsNear(shot, QColor(Qt::blue), 40) > 20, "no teacher's action after the restart");
    QVERIFY(quit(again));
}

void tst_OvTeacherGuideOnScreen::titlePageShowsTheSession()
{
    ProgramRun program;
    QVERIFY2(!startOnTheBoard(program).isEmpty(), "no visible main window");
    pressKey("Home");
    const QImage board = screen();
    QVERIFY2(openTab(1), "no tab of the teacher guide at the board's left edge");
    QImage shot = screen();
    saveShot(shot, "title-page-edition.png");

    // The session title is the first field of the title page.
    const QList<int> fields = whiteFieldsOf(shot);
    QVERIFY2(!fields.isEmpty(), "no field on the title page");
    click(QPoint(150, fields.first() + 12));
    type("Volcanoes");
    // Back on the board: the title page is presented and its title written on
    // the board's page, right of the dock.
    click(QPoint(700, 600));
    shot = screen();
    saveShot(shot, "title-page-presentation.png");
    const QRect boardArea(320, 120, 680, 480);
    int newInk = 0;
    for (int y = boardArea.top(); y < boardArea.bottom(); y += 2)
        for (int x = boardArea.left(); x < boardArea.right(); x += 2)
            newInk += qGray(shot.pixel(x, y)) < 120 && qGray(board.pixel(x, y)) > 200 ? 1 : 0;
    QVERIFY2(newInk > 20, qPrintable(QString("no session title on the board: %1").arg(newInk)));
    QVERIFY2(quit(program), "the program did not end normally");

    // The title is the document's and a text of its page 0.
    const QStringList pages = storedPages();
    const QString page0 = pages.filter(QRegularExpression("/page000\\.svg$")).value(0);
    QVERIFY2(!page0.isEmpty(), qPrintable(pages.join(' ')));
    QFile page(page0);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY2(page.readAll().contains("Volcanoes"), "page 0 holds no session title");
    const QString metadata = QFileInfo(page0).absolutePath() + "/metadata.rdf";
    QCOMPARE(xpathCount(metadata, "//*[local-name()='sessionTitle' and text()='Volcanoes']"), 1);
}

void tst_OvTeacherGuideOnScreen::resourcesOpenAFileWithTheDesktopsProgram()
{
    // The desktop's program for files, as the program starts it, notes what
    // it was asked to open.
    QTemporaryDir temp;
    const QString bin = temp.path() + "/bin";
    const QString opened = temp.path() + "/opened.txt";
    QVERIFY(QDir().mkpath(bin));
    QFile handler(bin + "/xdg-open");
    QVERIFY(handler.open(QIODevice::WriteOnly));
    handler.write("#!/bin/sh\necho \"$1\" >> '" + opened.toUtf8() + "'\n");
    handler.close();
    handler.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString handout = temp.path() + "/handout.txt";
    QFile file(handout);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Bring a pencil.\n");
    file.close();

    ProgramRun program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin + ':' + environment.value("PATH"));
    program.setProcessEnvironment(environment);
    QVERIFY2(!startOnTheBoard(program).isEmpty(), "no visible main window");
    // A new lesson page after the title page.
    pressKey("Home");
    pressKey("Insert");
    QVERIFY2(openTab(2), "no tab of the resources at the board's left edge");
    QImage shot = screen();
    saveShot(shot, "resources-edition.png");

    // "Add a file", the second add row; then the file entry's "..." button.
    QList<int> addRows = addRowsOf(shot);
    QVERIFY2(addRows.size() >= 3, qPrintable(QString("add rows: %1").arg(addRows.size())));
    click(QPoint(120, addRows.at(1)));
    shot = screen();
    saveShot(shot, "resources-file-entry.png");
    const QList<int> fields = between(fieldsOf(shot), addRows.at(1), shot.height());
    QVERIFY2(fields.size() >= 2, qPrintable(QString("file entry fields: %1").arg(fields.size())));
    // The "..." button right of the file name.
    click(QPoint(166, fields.at(1) + 10));
    const QString chooser = OvProgramOnScreen::dialog();
    QVERIFY2(!chooser.isEmpty(), "no file dialog took the keyboard");
    saveShot(screen(), "resources-file-dialog.png");
    type(handout, chooser);
    OvProgramOnScreen::key("Return", chooser);
    OvProgramOnScreen::settle();

    // Back on the board: the presentation folds the file under "+".
    click(QPoint(700, 600));
    shot = screen();
    saveShot(shot, "resources-presentation.png");
    // The "+" in the middle of its row, below the pencil's row.
    int plus = -1;
    for (int y = 150; y < shot.height() && plus < 0; ++y) {
        if (qGray(shot.pixel(135, y)) < 80)
            plus = y + 5;
    }
    QVERIFY2(plus > 0, "no \"+\" row");
    click(QPoint(135, plus));
    shot = screen();
    saveShot(shot, "resources-unfolded.png");
    // The file's row below the "-" row.
    click(QPoint(120, plus + 35));
    OvProgramOnScreen::settle();
    QVERIFY2(quit(program), "the program did not end normally");

    QFile record(opened);
    QVERIFY2(record.open(QIODevice::ReadOnly), "the desktop's program was not asked to open anything");
    // The copy the document keeps, not the file the teacher picked.
    const QUrl url(QString::fromUtf8(record.readAll()).trimmed());
    const QString copy = url.toLocalFile();
    QVERIFY2(QRegularExpression("/teacherGuideObjects/files/\\{[0-9a-f-]{36}\\}/handout\\.txt$").match(copy).hasMatch(),
             qPrintable(url.toString()));
    QFile stored(copy);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), QByteArray("Bring a pencil.\n"));
}

void tst_OvTeacherGuideOnScreen::eachAddRowAddsItsEntry()
{
    // The title page reads its indexing parameters from beside the program.
    const QString indexing = QStringLiteral(OV_BINARY_DIR "/src/customizations/teacherGuide/indexingParameters.xml");
    bool valid = false;
    runTool("xmllint", {"--noout", indexing}, &valid);
    QVERIFY2(valid, qPrintable(indexing));

    ProgramRun program;
    QVERIFY2(!startOnTheBoard(program).isEmpty(), "no visible main window");
    key("Insert");
    QVERIFY2(openTab(1), "no tab of the teacher guide at the board's left edge");
    QImage shot = screen();
    saveShot(shot, "add-rows.png");
    const QList<int> before = addRowsOf(shot);
    QVERIFY2(before.size() == 3, qPrintable(QString("add rows: %1").arg(before.size())));

    // Each add row in turn, from the top ("Add an action", "Add a file", "Add
    // a link"): its entry shows below it with its text fields, and pushes the
    // add rows below down instead of covering them.
    const int fieldsOfEntry[] = {1, 2, 2};
    QList<int> rows = before;
    for (int i = 0; i < 3; ++i) {
        click(QPoint(120, rows.at(i)));
        QList<int> now;
        QList<int> fields;
        for (QElapsedTimer waited; !waited.isValid() || waited.elapsed() < 10000; QTest::qWait(200)) {
            if (!waited.isValid())
                waited.start();
            shot = screen();
            now = addRowsOf(shot);
            if (now.size() < 3)
                continue;
            fields = between(fieldsOf(shot), now.at(i), i < 2 ? now.at(i + 1) : shot.height());
            if (fields.size() >= fieldsOfEntry[i] && (i == 2 || now.at(i + 1) > rows.at(i + 1) + 20))
                break;
        }
        saveShot(shot, QString("add-row-%1.png").arg(i));
        QVERIFY2(now.size() == 3, qPrintable(QString("after add row %1: %2 add rows").arg(i).arg(now.size())));
        QVERIFY2(fields.size() >= fieldsOfEntry[i],
                 qPrintable(QString("add row %1: %2 fields below it").arg(i).arg(fields.size())));
        for (int below = i + 1; below < 3; ++below)
            QVERIFY2(now.at(below) > rows.at(below) + 20,
                     qPrintable(QString("add row %1 stays at %2 after add row %3").arg(below).arg(now.at(below)).arg(i)));
        rows = now;
    }
    QVERIFY2(quit(program), "the program did not end normally");
}

QTEST_MAIN(tst_OvTeacherGuideOnScreen)
#include "tst_OvTeacherGuideOnScreen.moc"
