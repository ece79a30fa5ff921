#include "OvProgramOnScreen.h"
#include "OvStoredDocumentFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <algorithm>

using OvProgramOnScreen::click;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::runTool;

// The built program on a real X server of the size the test is built for,
// with both docks open as a new user finds them: the split users' palettes.
class tst_OvBoardPaletteManagerOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyUserOpensPalettesInOwnColumn_data();
    void everyUserOpensPalettesInOwnColumn();

private:
    static void chooseUsers(int users);
    // Where the shot shows the picture as 50 x 50 buttons do, within area.
    static QList<QRect> pictureRects(QImage shot, const QString &picture, const QRect &area,
                                     const QSize &iconSize = QSize(50, 50));
    // Both docks open, as a new user finds them, and the palettes' orientations.
    static void presetBoard(bool stylusVertical, bool drawingHorizontal);
};

void tst_OvBoardPaletteManagerOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");

    // A document of three pages, the second one shown, so that Previous and
    // Next are both there to be seen: a first start draws on one page, the
    // program's own page writer adds two.
    QVERIFY2(OvStoredDocumentFixture::storeDrawnDocument(3), "the program stored no drawn page");
}

void tst_OvBoardPaletteManagerOnScreen::chooseUsers(int users)
{
    const QImage now = OvProgramOnScreen::grabScreen();
    const QPoint split = findPicture(now, QStringLiteral(":/images/toolbar/splitMode.png"),
                                     QRect(0, 0, now.width(), 70), QSize(32, 32));
    QVERIFY2(!split.isNull(), "no split button on the toolbar");
    click(split);
    QStringList keys{"key"};
    for (int i = 0; i < users; ++i)
        keys << "Down";
    keys << "Return";
    runTool("xdotool", keys);
    OvProgramOnScreen::settle();
}

void tst_OvBoardPaletteManagerOnScreen::presetBoard(bool stylusVertical, bool drawingHorizontal)
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QSettings settings(data + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Board/LeftLibPaletteBoardModeIsCollapsed"), false);
    settings.setValue(QStringLiteral("Board/RightLibPaletteBoardModeIsCollapsed"), false);
    settings.setValue(QStringLiteral("App/ToolBarOrientationVertical"), stylusVertical);
    settings.setValue(QStringLiteral("App/DrawingPaletteOrientationHorizontal"), drawingHorizontal);
}

QList<QRect> tst_OvBoardPaletteManagerOnScreen::pictureRects(QImage shot, const QString &picture, const QRect &area,
                                                            const QSize &iconSize)
{
    QList<QRect> found;
    for (QPoint at = findPicture(shot, picture, area, iconSize); !at.isNull() && found.size() < 8;
         at = findPicture(shot, picture, area, iconSize)) {
        const QRect icon(at - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize);
        found << icon;
        QPainter(&shot).fillRect(icon, Qt::magenta);
    }
    return found;
}

void tst_OvBoardPaletteManagerOnScreen::everyUserOpensPalettesInOwnColumn_data()
{
    QTest::addColumn<bool>("stylusVertical");
    QTest::addColumn<bool>("drawingHorizontal");
    QTest::newRow("as first started") << false << false;
    QTest::newRow("all horizontal") << false << true;
    QTest::newRow("all vertical") << true << false;
}

// Started with both docks open on the second of three pages, the board split
// for one to four users through the split button's menu and every new user's
// Drawing button pressed: each user's stylus and drawing palette shows whole
// in that user's column, clear of the other palettes and of the open docks,
// and the page dock's buttons show.
void tst_OvBoardPaletteManagerOnScreen::everyUserOpensPalettesInOwnColumn()
{
    QFETCH(bool, stylusVertical);
    QFETCH(bool, drawingHorizontal);
    presetBoard(stylusVertical, drawingHorizontal);
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QVERIFY(OvProgramOnScreen::key("Next"));

    for (int users = 1; users <= 4; ++users) {
        if (users > 1)
            chooseUsers(users);
        if (QTest::currentTestFailed())
            return;
        QImage shot = OvProgramOnScreen::grabScreen();
        const QRect screen = shot.rect();
        // The Drawing buttons of the users, left to right: the board
        // toolbar's for one user, the split toolbar's one per user else.
        const QRect toolBars(0, 0, screen.width(), users > 1 ? 130 : 70);
        QList<QRect> drawingButtons = pictureRects(
            shot, QStringLiteral(":/images/drawingPalette/paint-palette.png"), toolBars, QSize(32, 32));
        std::sort(drawingButtons.begin(), drawingButtons.end(),
                  [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        QCOMPARE(drawingButtons.size(), users);
        // Each user's own button once; user 0's split button shows the
        // palette the board toolbar's opened.
        for (int k = users == 2 ? 0 : users - 1; k < users; ++k)
            click(drawingButtons.at(k).center());
        OvProgramOnScreen::settle();

        shot = OvProgramOnScreen::grabScreen();
        const QString name = QString("users-%1x%2-%3-%4.png")
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(users)
                                 .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        OvProgramOnScreen::saveShot(shot, name);
        const QByteArray where = name.toUtf8();
        const int boardTop = toolBars.bottom() + 1;
        const QRect board(0, boardTop, screen.width(), screen.height() - boardTop);

        // The docks as a new user finds them, 270 pixels wide, where they
        // are still open, their edges of their own grey (they fold where
        // they leave a column no room).
        const int dockWidth = 270;
        const QRgb dockGrey = qRgb(204, 202, 202);
        const int middle = board.center().y();
        QList<QRect> docks;
        const bool pageDockOpen = shot.pixel(3, middle) == dockGrey;
        if (pageDockOpen)
            docks << QRect(0, boardTop, dockWidth, board.height());
        if (shot.pixel(screen.width() - 3, middle) == dockGrey)
            docks << QRect(screen.width() - dockWidth, boardTop, dockWidth, board.height());

        const int columnWidth = screen.width() / users;
        QList<QRect> palettes;
        for (int k = 0; k < users; ++k) {
            const QRect column(k * columnWidth, boardTop,
                               k == users - 1 ? screen.width() - k * columnWidth : columnWidth, board.height());
            const QByteArray user = QByteArray::number(k) + " in " + where;
            // A palette whole: its first and its last button in the column, once.
            const auto paletteIn = [&](const char *first, const char *last) {
                const QList<QRect> firsts = pictureRects(shot, QString::fromLatin1(first), column);
                const QList<QRect> lasts = pictureRects(shot, QString::fromLatin1(last), column);
                if (firsts.size() != 1 || lasts.size() != 1)
                    return QRect();
                return firsts.first() | lasts.first();
            };
            const QRect stylus = paletteIn(":/images/stylusPalette/pen.png",
                                           users == 1 ? ":/images/stylusPalette/captureArea.png"
                                                      : ":/images/stylusPalette/laser.png");
            QVERIFY2(!stylus.isNull(), ("no whole stylus palette of user " + user).constData());
            const QRect drawing =
                paletteIn(":/images/drawingPalette/shapeArrow.png", ":/images/drawingPalette/alignArrow.png");
            QVERIFY2(!drawing.isNull(), ("no whole drawing palette of user " + user).constData());
            for (const QRect &palette : {stylus, drawing}) {
                for (const QRect &other : qAsConst(palettes))
                    QVERIFY2(!palette.intersects(other), ("palettes over each other, user " + user).constData());
                for (const QRect &dock : qAsConst(docks))
                    QVERIFY2(!palette.intersects(dock), ("a palette over a dock, user " + user).constData());
                palettes << palette;
            }
        }
        // The page dock's buttons (42 x 42 icons), at its foot.
        if (pageDockOpen) {
            const QRect dockFoot(0, screen.height() - 120, dockWidth, 120);
            for (const char *button : {":/images/toolbar/newDocument.png", ":/images/toolbar/previousPageOn.png",
                                       ":/images/toolbar/nextPageOn.png"})
                QVERIFY2(!findPicture(shot, QString::fromLatin1(button), dockFoot, QSize(42, 42)).isNull(),
                         qPrintable(QString("%1 is covered in %2").arg(button, name)));
        }
    }
    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvBoardPaletteManagerOnScreen)
#include "tst_OvBoardPaletteManagerOnScreen.moc"
