#include "../board/ProgramOnScreen.h"
#include "../support/OvFixtureServer.h"
#include "../web/WebModeOnScreen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <functional>

namespace {

const QColor magenta(255, 0, 255);
const QColor cyan(0, 255, 255);
const QColor green(0, 200, 0);
const QColor orange(255, 140, 0);
// The teacher's own picture, from outside the library, and the window of
// the other program it is dragged from.
const QColor lilac(200, 120, 255);
const QColor dragSourceYellow(255, 200, 0);
// The pages of the local web server: the browser's home page and the
// bookmarked one.
const QColor homeYellow(255, 255, 0);
const QColor bookmarkedPurple(128, 0, 255);
// The action bar under the library's lists, and the new-folder field
// while its name is not one.
const QColor barGrey(0x7F, 0x7F, 0x7F);
const QColor pink(0xFF, 0xB3, 0xC8);
// The buttons of the properties page.
const QColor buttonGrey(0xDD, 0xDD, 0xDD);

QString home()
{
    return QProcessEnvironment::systemEnvironment().value("HOME");
}

// The web-search packages the program offers in the library's Web search:
// the program's own, beside it.
QString searchPackages()
{
    return QStringLiteral(OV_BINARY_DIR "/src/library/search");
}

// A folder the test puts beside the program, gone again however the test ends.
struct RemovedAtTheEnd
{
    QString folder;
    ~RemovedAtTheEnd() { QDir(folder).removeRecursively(); }
};

// The library's pictures of the user, in the user's Pictures folder.
QString pictures()
{
    return home() + "/Pictures/Tremando";
}

// The bookmarks the library lists in its Bookmarks folder.
QString bookmarks()
{
    return QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME") + "/Tremando IWB/Tremando IWB/bookmark";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray colouredPage(const QColor &colour)
{
    return QStringLiteral("<html><body style='margin:0; background:%1'></body></html>").arg(colour.name()).toUtf8();
}

QString trash()
{
    return QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME")
        + "/Tremando IWB/Tremando IWB/libraryPalette/trash";
}

void writePicture(const QString &path, const QColor &colour, const QSize &size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(path));
}

bool near(QRgb pixel, const QColor &colour, int tolerance = 30)
{
    return qAbs(qRed(pixel) - colour.red()) < tolerance && qAbs(qGreen(pixel) - colour.green()) < tolerance
        && qAbs(qBlue(pixel) - colour.blue()) < tolerance;
}

// The bounds of the pixels of that colour within the area.
QRect colourIn(const QImage &shot, const QColor &colour, const QRect &area)
{
    QRect bounds;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (near(shot.pixel(x, y), colour))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The bands of that colour in the area, from top to bottom: one per
// button of a column of buttons, or per field. A row counts where it holds
// a run of at least 30 pixels of the colour.
QList<QRect> bandsIn(const QImage &shot, const QColor &colour, const QRect &area)
{
    QList<QRect> bands;
    QRect band;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        QRect longest;
        int start = -1;
        for (int x = area.left(); x <= area.right() + 1 && y <= area.bottom(); ++x) {
            const bool in = x <= area.right() && near(shot.pixel(x, y), colour, 4);
            if (in && start < 0)
                start = x;
            if (!in && start >= 0) {
                if (x - start > longest.width())
                    longest = QRect(start, y, x - start, 1);
                start = -1;
            }
        }
        if (longest.width() >= 30) {
            band |= longest;
        } else if (!band.isNull()) {
            if (band.height() > 8)
                bands << band;
            band = QRect();
        }
    }
    return bands;
}

// Where the area shows the picture, drawn at the first of the sizes that
// it is found at; a null point when it is nowhere.
QPoint locate(const QImage &shot, const QString &picture, const QRect &area, const QList<int> &sizes)
{
    for (int size : sizes) {
        const QPoint found = OvProgramOnScreen::findPicture(shot, picture, area, QSize(size, size));
        if (!found.isNull())
            return found;
    }
    qInfo("%s is not on the screen", qPrintable(picture));
    return QPoint();
}

// The library's action bar: the dock's grey foot, from the dock's left edge
// to the screen's right edge. The stylus palette, of the same grey, stands
// apart from it.
QRect actionBarIn(const QImage &shot)
{
    const int x = shot.width() - 15;
    const auto grey = [&shot](int px, int py) { return near(shot.pixel(px, py), barGrey, 3); };
    for (int y = 70; y < shot.height(); ++y) {
        if (!grey(x, y))
            continue;
        int bottom = y;
        while (bottom + 1 < shot.height() && grey(x, bottom + 1))
            ++bottom;
        if (bottom - y >= 30) {
            // Its top rows are grey from end to end, over the buttons and the field.
            int left = x;
            while (left > 0 && grey(left - 1, y + 1))
                --left;
            int right = x;
            while (right + 1 < shot.width() && grey(right + 1, y + 1))
                ++right;
            return QRect(QPoint(left, y), QPoint(right, bottom));
        }
        y = bottom;
    }
    return QRect();
}

using OvProgramOnScreen::storedPages;

// The count of elements of that name in the stored page.
int countIn(const QString &page, const QString &element)
{
    return OvProgramOnScreen::xpathCount(page, QString("//*[local-name()='%1']").arg(element));
}

} // namespace

// The library in the built program on a real X server, used as a person
// uses it: opened with its shortcut in the right dock, browsed through its
// folders, its path bar and its search, pictures dragged onto the board and
// made the page's background, a folder made, an element deleted to the
// trash and restored with a long press; and the library as the way to the
// drawing tools and to the user's pictures; a bookmark opens its page in
// web mode; a picture fetched from the web search is there after a restart.
class tst_OvFeaturesWidgetOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void browseSearchDragAndBackground();
    void newFolderTrashAndRestore();
    void dropsFromAnotherProgramAndBetweenFolders();
    void pictureOfTheTeachersFoldersThroughTheMenusAdd();
    void toolsAndPicturesFromTheLibrary();
    void bookmarkOpensInWebMode();
    void webPictureWithoutATitleIsListedAfterARestart();

private:
    // Opens the library with its shortcut; the dock's area on the screen.
    QRect openLibrary();
    // Whether the shot shows the library's dock open on its root, its lists
    // and action bar measured.
    bool measureLibrary(const QImage &shot);
    // Clicks the picture of the icon in the dock (the element list shows
    // 40-pixel icons, the path bar 30 and the action bar 42).
    bool clickIcon(const QString &icon, int size, const QString &what);
    QPoint iconAt(const QString &icon, int size) const;
    // The action bar's search field, and the middles of the buttons left
    // or right of it, in their order.
    QRect searchField() const { return bandsIn(ProgramOnScreen::screen(), Qt::white, mBar).value(0); }
    enum Side { LeftOfTheField, RightOfTheField };
    QList<QPoint> barButtons(Side side) const;
    // In a folder: favourite and new folder left of the field, rescan and
    // delete right of it.
    QPoint newFolderButton() const { return barButtons(LeftOfTheField).value(1); }
    QPoint deleteButton() const { return barButtons(RightOfTheField).value(1); }
    // With the pen, a wavy stroke over the lower half of the ruler shown
    // there leaves a straight line along its lower edge.
    void drawAlongTheRuler(const QRect &ruler);
    // Holds the mouse on the point for a while without moving.
    static void longPress(const QPoint &at);
    // Waits until the test's condition on the screen holds; false when it
    // did not within half a minute.
    static bool waitForScreen(const std::function<bool(const QImage &)> &condition);

    // The element list's and the path bar's places on the screen, found
    // when the library opens on its root above its action bar.
    void measureLists(const QImage &shot);
    // The middle of the item at that place in the element list's grid (60
    // by 60) or in the path bar's (50 by 40).
    QPoint cell(int index) const;
    QPoint pathItem(int index) const;
    void clickCell(int index) const { OvProgramOnScreen::click(cell(index)); QTest::qWait(500); }
    void clickPath(int index) const { OvProgramOnScreen::click(pathItem(index)); QTest::qWait(500); }

    ProgramOnScreen mProgram;
    QRect mDock;
    QRect mList;
    QRect mPathBar;
    QRect mBar;
    int mColumns = 0;
};

// The root's categories in the list, in their order.
enum RootCell { Audios, Movies, PicturesCell, Animations, Interactivities, Applications, Shapes, Favorites,
                WebSearch, Bookmarks, TrashCell };

void tst_OvFeaturesWidgetOnScreen::measureLists(const QImage &shot)
{
    // White boxes down the middle of the dock: the path bar, then the list.
    QList<QPair<int, int>> runs;
    const int x = mDock.center().x();
    int start = -1;
    for (int y = mDock.top(); y <= mDock.bottom(); ++y) {
        const bool white = shot.pixel(x, y) == qRgb(255, 255, 255);
        if (white && start < 0)
            start = y;
        if (!white && start >= 0) {
            if (y - start > 40)
                runs << qMakePair(start, y - 1);
            start = -1;
        }
    }
    if (runs.size() < 2)
        return;
    int left = x;
    while (left > mDock.left() && shot.pixel(left - 1, runs[1].first + 1) == qRgb(255, 255, 255))
        --left;
    int right = x;
    while (right < mDock.right() && shot.pixel(right + 1, runs[1].first + 1) == qRgb(255, 255, 255))
        ++right;
    mPathBar = QRect(QPoint(left, runs[0].first), QPoint(right, runs[0].second));
    mList = QRect(QPoint(left, runs[1].first), QPoint(right, runs[1].second));
    // The categories of the root fill the first row: count them.
    mColumns = 0;
    const int iconRow = mList.top() + 2 + 22;
    int blank = 100;
    for (int column = mList.left(); column <= mList.right(); ++column) {
        const bool ink = qGray(shot.pixel(column, iconRow)) < 245;
        // Icons stand apart by more than a few blank columns.
        if (ink && blank > 8)
            ++mColumns;
        blank = ink ? 0 : blank + 1;
    }
}

QPoint tst_OvFeaturesWidgetOnScreen::cell(int index) const
{
    const int columns = qMax(1, mColumns);
    return QPoint(mList.left() + 2 + 30 + 60 * (index % columns), mList.top() + 2 + 30 + 60 * (index / columns));
}

QPoint tst_OvFeaturesWidgetOnScreen::pathItem(int index) const
{
    return QPoint(mPathBar.left() + 2 + 25 + 50 * index, mPathBar.top() + 2 + 20);
}

QList<QPoint> tst_OvFeaturesWidgetOnScreen::barButtons(Side side) const
{
    const QImage shot = ProgramOnScreen::screen();
    const QRect field = bandsIn(shot, Qt::white, mBar).value(0);
    if (field.isNull())
        return {};
    QRect area = mBar;
    if (side == LeftOfTheField)
        area.setRight(field.left() - 11);
    else
        area.setLeft(field.right() + 11);
    // The buttons' white icons, apart from each other by blank columns.
    QList<QPoint> buttons;
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right() + 5; ++x) {
        bool ink = false;
        for (int y = area.top(); y <= area.bottom() && x <= area.right() && !ink; ++y)
            ink = qMin(qRed(shot.pixel(x, y)), qMin(qGreen(shot.pixel(x, y)), qBlue(shot.pixel(x, y)))) > 200;
        if (ink) {
            if (first < 0)
                first = x;
            last = x;
        } else if (first >= 0 && x - last > 4) {
            if (last - first >= 8)
                buttons << QPoint((first + last) / 2, mBar.center().y());
            first = -1;
        }
    }
    return buttons;
}

void tst_OvFeaturesWidgetOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    writePicture(pictures() + "/holiday/beach.png", magenta, QSize(120, 90));
    writePicture(pictures() + "/sky.png", cyan, QSize(160, 100));
    writePicture(pictures() + "/grass.png", green, QSize(160, 100));
    writePicture(pictures() + "/flower.png", orange, QSize(160, 120));
}

bool tst_OvFeaturesWidgetOnScreen::measureLibrary(const QImage &shot)
{
    const QRect bar = actionBarIn(shot);
    if (bar.width() < 200)
        return false;
    // Below the main tool bar.
    mBar = bar;
    mDock = QRect(bar.left(), 70, bar.width(), bar.bottom() - 69);
    mList = QRect();
    measureLists(shot);
    return mList.width() > 200 && mBar.height() > 30 && mColumns > 0;
}

QRect tst_OvFeaturesWidgetOnScreen::openLibrary()
{
    // Open already when the last run left it open (its shortcut would close
    // it then), its action bar showing before the lists are filled; else
    // the shortcut opens it. A busy program fills the lists a while later,
    // and they are measured again on the screen at rest: a list still being
    // painted shows fewer columns than it has.
    // The key goes to the program started last, also where it was started
    // without mProgram: the window an earlier test's program had may have
    // another id now, and the key then went nowhere.
    if (actionBarIn(ProgramOnScreen::screen()).width() < 200)
        OvProgramOnScreen::key(QStringLiteral("ctrl+l"));
    if (!OvProgramOnScreen::waitFor([this] { return measureLibrary(ProgramOnScreen::screen()); }))
        return QRect();
    OvProgramOnScreen::settle();
    if (!measureLibrary(ProgramOnScreen::screen()))
        return QRect();
    qInfo("dock %d,%d %dx%d, list %d,%d %dx%d in %d columns", mDock.x(), mDock.y(), mDock.width(), mDock.height(),
          mList.x(), mList.y(), mList.width(), mList.height(), mColumns);
    return mDock;
}

QPoint tst_OvFeaturesWidgetOnScreen::iconAt(const QString &icon, int size) const
{
    return locate(ProgramOnScreen::screen(), icon, mDock, {size, size - 2, size - 4, size - 6, size - 8});
}

bool tst_OvFeaturesWidgetOnScreen::clickIcon(const QString &icon, int size, const QString &what)
{
    const QPoint at = iconAt(icon, size);
    if (at.isNull()) {
        ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-missing-" + what + ".png");
        qWarning("%s is not in the library's dock", qPrintable(what));
        return false;
    }
    OvProgramOnScreen::click(at);
    OvProgramOnScreen::settle();
    return true;
}

void tst_OvFeaturesWidgetOnScreen::longPress(const QPoint &at)
{
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"mousedown", "1"});
    QTest::qWait(1500);
    ProgramOnScreen::run("xdotool", {"mouseup", "1"});
    OvProgramOnScreen::settle();
}

void tst_OvFeaturesWidgetOnScreen::browseSearchDragAndBackground()
{
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mDock = openLibrary();
    QImage shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-open.png");
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");
    // At the dock's usual width the bar holds every button of the root
    // (favourite and new folder, rescan and delete) and a search field to
    // type in.
    qInfo("action bar %d,%d %dx%d", mBar.x(), mBar.y(), mBar.width(), mBar.height());
    QCOMPARE(barButtons(LeftOfTheField).size(), 2);
    QCOMPARE(barButtons(RightOfTheField).size(), 2);
    QVERIFY2(searchField().width() >= 80, qPrintable(QString("a search field %1 wide").arg(searchField().width())));

    // Pictures: its folder and its pictures.
    clickCell(PicturesCell);
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-pictures.png");
    QVERIFY2(!colourIn(shot, cyan, mList).isNull(), "sky.png is not shown");
    QVERIFY2(!colourIn(shot, green, mList).isNull(), "grass.png is not shown");
    QVERIFY(colourIn(shot, magenta, mList).isNull());

    // Into the folder and back with the path bar.
    // Folders come first.
    clickCell(0);
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-holiday.png");
    QVERIFY2(!colourIn(shot, magenta, mList).isNull(), "beach.png is not shown in its folder");
    QVERIFY(colourIn(shot, cyan, mList).isNull());
    clickPath(1);
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-back.png");
    QVERIFY2(!colourIn(shot, cyan, mList).isNull(), "the path bar did not lead back to Pictures");

    // Search by name, over the whole library.
    const QRect field = searchField();
    QVERIFY2(!field.isNull(), "no search field in the action bar");
    OvProgramOnScreen::click(field.center());
    ProgramOnScreen::run("xdotool", {"type", "--delay", "80", "beach"});
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-search.png");
    QVERIFY2(!colourIn(shot, magenta, mList).isNull(), "the search did not find beach.png");
    QVERIFY(colourIn(shot, cyan, mList).isNull());
    mProgram.key("ctrl+a");
    mProgram.key("BackSpace");
    shot = ProgramOnScreen::screen();
    QVERIFY2(!colourIn(shot, cyan, mList).isNull(), "the emptied search did not show the folder again");

    // A picture dragged onto the board lands where it is dropped.
    const QPoint sky = colourIn(shot, cyan, mList).center();
    const QPoint target(420, 420);
    mProgram.drag({sky, sky - QPoint(30, 0), QPoint(700, 420), QPoint(500, 420), target});
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-dragged.png");
    const QRect placed = colourIn(shot, cyan, QRect(0, 80, mDock.left() - 10, shot.height() - 200));
    QVERIFY2(placed.width() > 60, "the picture is not on the board");
    QVERIFY2((placed.center() - target).manhattanLength() < 40,
             qPrintable(QString("the picture landed at %1,%2").arg(placed.center().x()).arg(placed.center().y())));

    // The properties page of a picture sets it as the page's background.
    const QPoint grass = colourIn(shot, green, mList).center();
    OvProgramOnScreen::click(grass);
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-properties.png");
    const QList<QRect> buttons = bandsIn(shot, buttonGrey, mList);
    QVERIFY2(buttons.size() == 3, qPrintable(QString("%1 buttons on the properties page").arg(buttons.size())));
    OvProgramOnScreen::click(buttons.at(1).center());
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-background.png");
    const QRect board(0, 80, mDock.left() - 10, shot.height() - 200);
    // Centred on the page, behind what lies on it.
    QVERIFY2(colourIn(shot, green, board).width() > 60, "the picture is not on the page");
    QVERIFY(mProgram.quit(program));

    // The stored page holds the dropped picture and the background.
    const QStringList pages = storedPages();
    QCOMPARE(pages.size(), 1);
    QVERIFY2(countIn(pages.first(), "image") == 2, qPrintable(pages.first()));
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(),
                                           "//*[local-name()='image'][@*[local-name()='background']='true']"),
             1);
}

void tst_OvFeaturesWidgetOnScreen::newFolderTrashAndRestore()
{
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");
    clickCell(PicturesCell);

    // A new folder: one letter is no name, two are.
    QVERIFY2(!searchField().isNull(), "no action bar");
    const QPoint newFolder = newFolderButton();
    QVERIFY2(!newFolder.isNull(), "no new-folder button in the action bar");
    OvProgramOnScreen::click(newFolder);
    QImage shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-new-folder.png");
    const QRect field = colourIn(shot, pink, mList);
    QVERIFY2(!field.isNull(), "the new folder's name field is not shown pink");
    // Typed right after the button, without a click into the field.
    ProgramOnScreen::run("xdotool", {"type", "a"});
    mProgram.key("Return");
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-new-folder-a.png");
    QVERIFY2(!colourIn(shot, pink, mList).isNull(), "one letter was taken as a name");
    QVERIFY(!QFileInfo::exists(pictures() + "/a"));
    ProgramOnScreen::run("xdotool", {"type", "lbum"});
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-new-folder-album.png");
    QVERIFY2(colourIn(shot, pink, mList).isNull(), "album is refused");
    mProgram.key("Return");
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-new-folder-made.png");
    QVERIFY(QFileInfo(pictures() + "/album").isDir());
    QVERIFY2(colourIn(shot, pink, mList).isNull(), "the new-folder box stayed");

    // grass.png dragged onto the delete button goes to the trash.
    const QPoint grass = colourIn(shot, green, mList).center();
    const QPoint trashButton = deleteButton();
    mProgram.drag({grass, grass + QPoint(0, 30), (grass + trashButton) / 2, trashButton + QPoint(0, -5),
                   trashButton});
    QTest::qWait(1000);
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-trashed.png");
    QVERIFY2(!QFileInfo::exists(pictures() + "/grass.png"), "grass.png is still in the Pictures folder");
    QVERIFY(QFileInfo::exists(trash() + "/grass.png"));
    QVERIFY(colourIn(shot, green, mList).isNull());

    // In the Trash a long press offers to restore it.
    clickPath(0);
    clickCell(TrashCell);
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-trash.png");
    // The Trash's bar: the field, then rescan and delete.
    QVERIFY(barButtons(LeftOfTheField).isEmpty());
    QCOMPARE(barButtons(RightOfTheField).size(), 2);
    const QRect trashed = colourIn(shot, green, mList);
    QVERIFY2(!trashed.isNull(), "grass.png is not in the Trash");
    const QImage before = shot;
    longPress(trashed.center());
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-restore-offered.png");
    // The restore palette opens where the mouse was held.
    const QRect around(trashed.center() - QPoint(20, 20), QSize(140, 140));
    const QPoint restore = locate(shot, ":/images/toolbar/undoOn.png", around, {50, 48, 42, 40, 36, 32});
    QVERIFY2(!restore.isNull(), "no restore palette after the long press");
    OvProgramOnScreen::click(restore);
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-restored.png");
    QVERIFY2(QFileInfo::exists(pictures() + "/grass.png"), "grass.png was not restored");
    QVERIFY(!QFileInfo::exists(trash() + "/grass.png"));
    QVERIFY(mProgram.quit(program));
}

bool tst_OvFeaturesWidgetOnScreen::waitForScreen(const std::function<bool(const QImage &)> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition(ProgramOnScreen::screen())) {
        if (waited.elapsed() > 30000)
            return false;
        QTest::qWait(100);
    }
    return true;
}

void tst_OvFeaturesWidgetOnScreen::dropsFromAnotherProgramAndBetweenFolders()
{
    QTemporaryDir outside;
    const QString own = outside.filePath("lilac.png");
    writePicture(own, lilac, QSize(120, 90));
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");
    clickCell(PicturesCell);

    // The picture dragged from another program's window onto Pictures is
    // copied there and shown.
    ProgramRun source;
    const QPoint sourceAt(300, 300);
    source.start(OV_DRAG_SOURCE, {QString::number(sourceAt.x()), QString::number(sourceAt.y()), own});
    const QPoint grip = sourceAt + QPoint(50, 50);
    QVERIFY2(waitForScreen([&](const QImage &shot) { return near(shot.pixel(grip), dragSourceYellow, 4); }),
             "the other program's window did not show");
    const QPoint emptyPlace(mList.center().x(), mList.bottom() - 80);
    mProgram.drag({grip, grip + QPoint(20, 20), (grip + emptyPlace) / 2, emptyPlace - QPoint(10, 10), emptyPlace});
    const bool copied = waitForScreen([&](const QImage &shot) {
        return QFileInfo::exists(pictures() + "/lilac.png") && !colourIn(shot, lilac, mList).isNull();
    });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-dropped-from-outside.png");
    QVERIFY2(copied, "the picture dropped from the other program is not in Pictures");
    QVERIFY(source.canReadLine() || source.waitForReadyRead(10000));
    QCOMPARE(source.readLine().trimmed(), QByteArray("dropped copy"));
    QVERIFY(QFileInfo::exists(own));

    // From the list onto the page. (Selected by the drag, it shows tinted
    // afterwards, at the same place.)
    QImage shot = ProgramOnScreen::screen();
    QPoint picture = colourIn(shot, lilac, mList).center();
    const QPoint inTheList = picture;
    const QPoint onThePage(500, 600);
    mProgram.drag({picture, picture - QPoint(30, 0), QPoint(700, 600), QPoint(520, 600), onThePage});
    const QRect board(0, 80, mDock.left() - 10, shot.height() - 200);
    QVERIFY2(waitForScreen([&](const QImage &now) { return colourIn(now, lilac, board).width() > 60; }),
             "the picture dropped from the library is not on the page");

    // An element dropped on a folder moves there and leaves the list shown.
    picture = inTheList;
    const auto lilacShown = [this](const QImage &now) {
        for (int y = mList.top(); y <= mList.bottom(); y += 2)
            for (int x = mList.left(); x <= mList.right(); x += 2)
                if (near(now.pixel(x, y), lilac, 60))
                    return true;
        return false;
    };
    // Folders come first, by name.
    const int holidayCell
        = QDir(pictures()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).indexOf("holiday");
    QVERIFY(holidayCell >= 0);
    // On its icon: the caption's edge would drop beside the folder.
    const QPoint holiday = cell(holidayCell) - QPoint(0, 10);
    mProgram.drag({picture, picture + QPoint(0, 15), (picture + holiday) / 2, holiday + QPoint(5, 5), holiday});
    const bool moved = waitForScreen([&](const QImage &now) {
        return QFileInfo::exists(pictures() + "/holiday/lilac.png") && !lilacShown(now);
    });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-moved-to-folder.png");
    QVERIFY2(moved, "the picture dropped on the holiday folder did not move there");
    QVERIFY(!QFileInfo::exists(pictures() + "/lilac.png"));

    // From the folder onto Pictures in the path bar: back into the user's
    // own Pictures folder.
    clickCell(holidayCell);
    shot = ProgramOnScreen::screen();
    picture = colourIn(shot, lilac, mList).center();
    QVERIFY2(!picture.isNull(), "the moved picture is not shown in its folder");
    const QPoint picturesInPath = pathItem(1);
    mProgram.drag({picture, picture + QPoint(0, -15), (picture + picturesInPath) / 2, picturesInPath + QPoint(3, 3),
                   picturesInPath});
    const bool back = waitForScreen([&](const QImage &now) {
        return QFileInfo::exists(pictures() + "/lilac.png") && !lilacShown(now);
    });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-moved-by-path-bar.png");
    QVERIFY2(back, "the picture dropped on the path bar did not move into Pictures");
    QVERIFY(!QFileInfo::exists(pictures() + "/holiday/lilac.png"));
    QVERIFY(mProgram.quit(program));
}

void tst_OvFeaturesWidgetOnScreen::pictureOfTheTeachersFoldersThroughTheMenusAdd()
{
    QTemporaryDir outside;
    const QString own = outside.filePath("mint.png");
    const QColor mint(120, 230, 180);
    writePicture(own, mint, QSize(120, 90));
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");

    // The program's menu, its Add entry, the Add Item dialog.
    QImage shot = ProgramOnScreen::screen();
    const QPoint menu = WebModeOnScreen::findIcon(shot, ":/images/toolbar/menu.png", QRect(0, 0, shot.width(), 70));
    QVERIFY2(!menu.isNull(), "no menu button on the tool bar");
    OvProgramOnScreen::click(menu);
    QPoint add;
    QVERIFY2(waitForScreen([&](const QImage &now) {
                 add = locate(now, ":/images/toolbar/addToPage.png", QRect(0, 60, now.width(), 400),
                              {16, 18, 20, 22, 24});
                 return !add.isNull();
             }),
             "no Add entry in the menu");
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-menu-add.png");
    OvProgramOnScreen::click(add + QPoint(40, 0));
    QElapsedTimer waited;
    waited.start();
    QString dialog;
    while (dialog.isEmpty() && waited.elapsed() < 30000) {
        dialog = ProgramOnScreen::run("xdotool", {"search", "--onlyvisible", "--name", "^Add Item$"}).trimmed();
        QTest::qWait(100);
    }
    QVERIFY2(!dialog.isEmpty(), "the Add Item dialog did not open");
    ProgramOnScreen::run("xdotool", {"type", "--delay", "20", own});
    ProgramOnScreen::run("xdotool", {"key", "Return"});

    // The add-item choice, a grey palette over the page of three buttons:
    // the last puts the picture into the library.
    QRect choice;
    const bool offered = waitForScreen([&](const QImage &now) {
        choice = colourIn(now, barGrey, QRect(0, 80, mDock.left() - 10, now.height() / 2));
        return choice.width() > 300 && choice.height() > 80;
    });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-add-item-choice.png");
    QVERIFY2(offered, "no add-item choice after the dialog");
    const QPoint toLibrary(choice.right() - choice.width() / 6, choice.center().y());
    OvProgramOnScreen::click(toLibrary);
    const auto stored = [] {
        return QDir(pictures()).entryList({"CapturedImage-*.png"}, QDir::Files);
    };
    QVERIFY2(waitForScreen([&](const QImage &) { return stored().size() == 1; }),
             "the chosen picture is not among the library's pictures");
    QCOMPARE(QImage(pictures() + "/" + stored().first()).pixelColor(60, 45), mint);
    clickCell(PicturesCell);
    QVERIFY2(waitForScreen([&](const QImage &now) { return !colourIn(now, mint, mList).isNull(); }),
             "the added picture is not shown in Pictures");
    QVERIFY(mProgram.quit(program));
}

void tst_OvFeaturesWidgetOnScreen::drawAlongTheRuler(const QRect &ruler)
{
    // The pen, on the stylus palette.
    const QImage before = ProgramOnScreen::screen();
    const QPoint pen = locate(before, ":/images/stylusPalette/pen.png",
                              QRect(0, before.height() / 2, mDock.left(), before.height() / 2), {50, 42, 40, 32});
    QVERIFY2(!pen.isNull(), "no pen on the stylus palette");
    OvProgramOnScreen::click(pen);
    // Over the part of the ruler the board shows.
    const int span = qMin(400, ruler.width() - 120);
    QList<QPoint> wavy;
    for (int step = 0; step <= 10; ++step)
        wavy << QPoint(ruler.left() + 60 + step * span / 10, ruler.top() + 62 + (step % 2 ? 20 : 0));
    mProgram.drag(wavy);
    const QImage shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-ruler-stroke.png");
    const auto inkBelowEdge = [&shot, &ruler](int x0, int x1) {
        for (int x = x0; x <= x1; x += 10) {
            bool dark = false;
            for (int y = ruler.bottom() - 2; y <= ruler.bottom() + 6 && !dark; ++y)
                dark = qGray(shot.pixel(x, y)) < 110;
            if (!dark)
                return false;
        }
        return true;
    };
    QVERIFY2(inkBelowEdge(ruler.left() + 65, ruler.left() + 55 + span), "no stroke along the ruler's edge");
}

void tst_OvFeaturesWidgetOnScreen::toolsAndPicturesFromTheLibrary()
{
    for (const QString &page : storedPages())
        QDir(QFileInfo(page).absolutePath()).removeRecursively();
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");
    QImage shot = ProgramOnScreen::screen();
    const QRect board(0, 80, mDock.left() - 10, shot.height() - 200);
    clickCell(Applications);
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-applications.png");

    // Each tool dragged from the library onto the page.
    const struct
    {
        const char *icon;
        QPoint drop;
    } tools[] = {{":/images/toolPalette/rulerTool.png", QPoint(420, 250)},
                 {":/images/toolPalette/compassTool.png", QPoint(250, 600)},
                 {":/images/toolPalette/protractorTool.png", QPoint(520, 700)}};
    for (const auto &tool : tools) {
        const QImage before = ProgramOnScreen::screen();
        const QPoint from = iconAt(tool.icon, 40);
        QVERIFY2(!from.isNull(), tool.icon);
        mProgram.drag({from, from - QPoint(30, 0), (from + tool.drop) / 2, tool.drop + QPoint(10, 0), tool.drop});
        OvProgramOnScreen::settle();
        const QImage after = ProgramOnScreen::screen();
        QRect changed;
        for (int y = board.top(); y <= board.bottom(); y += 2)
            for (int x = board.left(); x <= board.right(); x += 2)
                if (before.pixel(x, y) != after.pixel(x, y))
                    changed |= QRect(x, y, 2, 2);
        ProgramOnScreen::keep(after, QString("library-tool-%1.png").arg(QFileInfo(tool.icon).baseName()));
        // Where it was dropped.
        QVERIFY2(changed.width() > 60 && changed.contains(tool.drop), tool.icon);
        if (QByteArray(tool.icon).contains("ruler")) {
            // Its lower edge: the last row above the white page under the drop.
            int bottom = tool.drop.y();
            int white = 0;
            for (int y = tool.drop.y(); y < tool.drop.y() + 200 && white < 10; ++y) {
                white = qGray(after.pixel(tool.drop.x() - 150, y)) >= 250 ? white + 1 : 0;
                if (!white)
                    bottom = y;
            }
            drawAlongTheRuler(QRect(QPoint(changed.left(), changed.top()), QPoint(changed.right(), bottom)));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The user's picture, from its properties page onto the current page.
    clickPath(0);
    clickCell(PicturesCell);
    shot = ProgramOnScreen::screen();
    OvProgramOnScreen::click(colourIn(shot, orange, mList).center());
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    const QList<QRect> buttons = bandsIn(shot, buttonGrey, mList);
    QVERIFY2(!buttons.isEmpty(), "no Add to page button");
    OvProgramOnScreen::click(buttons.first().center());
    OvProgramOnScreen::settle();
    shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-picture-added.png");
    // In the middle of the page, which the dock partly covers.
    QVERIFY2(colourIn(shot, orange, board).width() > 50, "flower.png is not on the page");

    // The magnifier, dragged from the tools.
    clickPath(0);
    clickCell(Applications);
    {
        const QImage before = ProgramOnScreen::screen();
        const QPoint from = iconAt(":/images/toolPalette/magnifierTool.png", 40);
        QVERIFY(!from.isNull());
        const QPoint drop(200, 420);
        mProgram.drag({from, from - QPoint(30, 0), (from + drop) / 2, drop + QPoint(10, 0), drop});
        OvProgramOnScreen::settle();
        const QImage after = ProgramOnScreen::screen();
        ProgramOnScreen::keep(after, "library-tool-magnifierTool.png");
        int changed = 0;
        for (int y = board.top(); y <= board.bottom(); y += 4)
            for (int x = board.left(); x <= board.right(); x += 4)
                changed += before.pixel(x, y) != after.pixel(x, y);
        // Where the board opens it.
        QVERIFY2(changed > 500, "no magnifier");
    }

    // The curtain and the spotlight mask, from the tools' properties pages.
    for (const char *icon : {":/images/toolPalette/maskTool.png", ":/images/toolPalette/cacheTool.png"}) {
        QVERIFY(clickIcon(icon, 40, QFileInfo(icon).baseName()));
        shot = ProgramOnScreen::screen();
        const QList<QRect> toolButtons = bandsIn(shot, buttonGrey, mList);
        QVERIFY2(toolButtons.size() == 1, icon);
        OvProgramOnScreen::click(toolButtons.first().center());
        OvProgramOnScreen::settle();
        ProgramOnScreen::keep(ProgramOnScreen::screen(), QString("library-tool-%1.png").arg(QFileInfo(icon).baseName()));
        clickPath(1);
    }
    QVERIFY(mProgram.quit(program));

    const QStringList pages = storedPages();
    QCOMPARE(pages.size(), 1);
    for (const char *element : {"ruler", "compass", "protractor", "curtain", "cache"})
        QVERIFY2(countIn(pages.first(), element) == 1, element);
    QVERIFY2(countIn(pages.first(), "image") >= 1, "the picture is not in the stored page");
}

void tst_OvFeaturesWidgetOnScreen::bookmarkOpensInWebMode()
{
    // A page of a local web server, bookmarked earlier.
    QTemporaryDir pages;
    QVERIFY(writeFile(pages.filePath("home.html"), colouredPage(homeYellow)));
    QVERIFY(writeFile(pages.filePath("bookmarked.html"), colouredPage(bookmarkedPurple)));
    OvFixtureServer::Options options;
    options.staticDir = pages.path();
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QUrl address = server.url("/static/bookmarked.html");
    QVERIFY(writeFile(bookmarks() + "/Bookmarked page.bkm", address.toString().toUtf8()));

    ProgramRun program;
    QString failure;
    QVERIFY2(!WebModeOnScreen::startWithBuiltInBrowser(program, server.url("/static/home.html"), &failure).isEmpty(),
             qPrintable(failure));
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");
    clickCell(Bookmarks);
    QImage shot = ProgramOnScreen::screen();
    ProgramOnScreen::keep(shot, "library-bookmarks.png");
    QVERIFY2(!mList.isNull(), "no element list");
    // The bookmark, the folder's one element.
    server.requests(true);
    clickCell(0);
    const bool shown = WebModeOnScreen::waitForColour(bookmarkedPurple, 0.3, &shot);
    ProgramOnScreen::keep(shot, "library-bookmark-opened.png");
    QVERIFY2(shown, "web mode does not show the bookmarked page");
    QVERIFY(OvProgramOnScreen::colourShare(shot, homeYellow) < 0.05);
    bool fetched = false;
    for (const QJsonValue &request : server.requests())
        fetched = fetched || request.toObject().value("path").toString() == address.path();
    QVERIFY2(fetched, "the bookmarked page was not asked of the server");

    // Back on the board the library shows its root, in web mode again its
    // Bookmarks: a second cell only the root fills.
    const auto secondCellFilled = [this](const QImage &screen) {
        const QRect second(cell(1) - QPoint(20, 20), QSize(40, 40));
        int ink = 0;
        for (int y = second.top(); y <= second.bottom(); ++y)
            for (int x = second.left(); x <= second.right(); ++x)
                ink += qGray(screen.pixel(x, y)) < 200;
        return ink > 50;
    };
    QVERIFY(!secondCellFilled(shot));
    const QRect toolBar(0, 0, shot.width(), 70);
    for (const char *mode : {":/images/toolbar/board.png", ":/images/toolbar/web.png"}) {
        const QPoint button = WebModeOnScreen::findIcon(ProgramOnScreen::screen(), mode, toolBar);
        QVERIFY2(!button.isNull(), mode);
        OvProgramOnScreen::click(button);
        OvProgramOnScreen::settle();
        shot = ProgramOnScreen::screen();
        ProgramOnScreen::keep(shot, QString("library-after-%1").arg(QFileInfo(mode).fileName()));
        QCOMPARE(secondCellFilled(shot), QByteArray(mode).contains("board"));
    }
}

void tst_OvFeaturesWidgetOnScreen::webPictureWithoutATitleIsListedAfterARestart()
{
    // A search page of a local web server that offers one picture, and
    // names it with no title; a search package in the program's Web search
    // opens it.
    const QColor teal(0, 128, 128);
    QTemporaryDir served;
    writePicture(served.filePath("result.png"), teal, QSize(160, 120));
    OvFixtureServer::Options options;
    options.staticDir = served.path();
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString result = QStringLiteral("<metadata><entry><key>Url</key><value>%1</value></entry>"
                                          "<entry><key>Title</key><value></value></entry></metadata>")
                               .arg(server.url("/static/result.png").toString());
    const QByteArray page = QStringLiteral("<html><body style='margin:0'><div id='result' "
                                           "style='width:160px; height:120px; background:%1' "
                                           "onclick=\"pelorin.sendFileMetadata('%2')\"></div></body></html>")
                                .arg(teal.name(), result)
                                .toUtf8();
    QVERIFY(writeFile(served.filePath("search.html"), page));
    OvProgramOnScreen::presetUserSetting("Library/SearchPageAddress", server.url("/static/search.html").toString());
    const QString package = searchPackages() + "/Pictures on the web.wgs";
    QVERIFY(writeFile(package + "/config.xml", "<widget/>"));
    const RemovedAtTheEnd packageRemoved{package};
    const QStringList before = QDir(pictures()).entryList(QDir::Files | QDir::Hidden);

    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open");
    clickCell(WebSearch);
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-web-search.png");
    // The package, the folder's one element, opens the search page.
    clickCell(0);
    QRect offered;
    const bool searched = waitForScreen([&](const QImage &now) {
        offered = colourIn(now, teal, mList);
        return offered.width() > 100;
    });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-search-page.png");
    QVERIFY2(searched, "the search page does not show its result");
    OvProgramOnScreen::click(offered.center());

    // The result's properties page: "Add to page", then "Add to library".
    QList<QRect> buttons;
    const bool shown = waitForScreen([&](const QImage &now) {
        buttons = bandsIn(now, buttonGrey, mList);
        return buttons.size() == 2;
    });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-web-result.png");
    QVERIFY2(shown, qPrintable(QString("%1 buttons on the result's properties page").arg(buttons.size())));
    OvProgramOnScreen::click(buttons.last().center());
    QStringList added;
    const bool downloaded = waitForScreen([&](const QImage &) {
        added = QDir(pictures()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : before)
            added.removeAll(name);
        return added.size() == 1;
    });
    QVERIFY2(downloaded, "the picture of the web is not among the library's pictures");
    qInfo("stored as \"%s\"", qPrintable(added.first()));
    QVERIFY(near(QImage(pictures() + "/" + added.first()).pixel(80, 60), teal));
    QVERIFY(mProgram.quit(program));

    // Started again, the library finds it among its pictures.
    QProcess again;
    QVERIFY2(mProgram.start(again), "no visible main window after the restart");
    mDock = openLibrary();
    QVERIFY2(mDock.width() > 200, "the library's dock did not open after the restart");
    clickCell(PicturesCell);
    const bool listed = waitForScreen([&](const QImage &now) { return !colourIn(now, teal, mList).isNull(); });
    ProgramOnScreen::keep(ProgramOnScreen::screen(), "library-web-picture-after-restart.png");
    QVERIFY2(listed, qPrintable(QString("\"%1\" is not listed in Pictures after the restart").arg(added.first())));
    QVERIFY(mProgram.quit(again));
}

QTEST_MAIN(tst_OvFeaturesWidgetOnScreen)
#include "tst_OvFeaturesWidgetOnScreen.moc"
