#include "board/OvUserPaletteLayout.h"

#include <QtTest>

// The users' palettes on boards of the supported screen sizes, with the docks
// open as a new user finds them or folded to their tabs: each palette in its
// user's column, on the board, clear of the docks and of the palettes placed
// before it, turned across only where its own orientation has no room.
class tst_OvUserPaletteLayout : public QObject
{
    Q_OBJECT

private slots:
    void columnsCoverTheBoard_data();
    void columnsCoverTheBoard();
    void palettesKeepToTheirColumns_data();
    void palettesKeepToTheirColumns();
    void aPlaceTakenByAnotherIsPassedOver();
    void aPairMakesRoomForItsSecondPalette();
};

namespace {
// The palettes as the board makes them: a single user's stylus palette has
// all its tools, a split user's only the drawing ones.
const QSize singleStylus(660, 60);
const QSize splitStylus(340, 60);
const QSize drawingPalette(430, 60);
const int dockWidth = 270;
const int tabStrip = 30;

QSize turned(const QSize &size, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? size : size.transposed();
}

QRect centredIn(const QRect &column, const QSize &size)
{
    return QRect(QPoint(column.center().x() - size.width() / 2, column.bottom() - 150), size);
}
} // namespace

void tst_OvUserPaletteLayout::columnsCoverTheBoard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("users");
    QTest::newRow("1024, 3 users") << 1024 << 3;
    QTest::newRow("1920, 4 users") << 1920 << 4;
    QTest::newRow("1366, 1 user") << 1366 << 1;
}

void tst_OvUserPaletteLayout::columnsCoverTheBoard()
{
    QFETCH(int, width);
    QFETCH(int, users);
    const QRect board(0, 0, width, 600);
    const QList<QRect> columns = OvUserPaletteLayout::columns(board, width, users);
    QCOMPARE(columns.size(), users);
    int left = 0;
    for (int k = 0; k < users; ++k) {
        // Where the users' input tells the users apart: x / (width / users).
        QCOMPARE(columns.at(k).left(), left);
        QCOMPARE(columns.at(k).left() / (width / users), k);
        QCOMPARE(columns.at(k).height(), board.height());
        left = columns.at(k).right() + 1;
    }
    QCOMPARE(left, width);
}

void tst_OvUserPaletteLayout::palettesKeepToTheirColumns_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("docksOpen");
    // Whether every palette finds a place, and whether the stylus palette
    // of user 0 keeps the orientation asked for.
    QTest::addColumn<bool>("allPlaced");
    QTest::addColumn<bool>("firstKept");

    const QSize small(1024, 768);
    const QSize large(1920, 1080);
    for (int orientation : {int(Qt::Horizontal), int(Qt::Vertical)}) {
        const bool horizontal = orientation == Qt::Horizontal;
        const char *way = horizontal ? "horizontal" : "vertical";
        QTest::addRow("1920x1080, 1 user, %s", way) << large << 1 << orientation << true << true << true;
        // 1380 free: the split palettes fit either way.
        QTest::addRow("1920x1080, 2 users, %s", way) << large << 2 << orientation << true << true << true;
        QTest::addRow("1920x1080, 3 users, %s", way) << large << 3 << orientation << true << true << true;
        // 210 free beside the page dock: a horizontal palette turns.
        QTest::addRow("1920x1080, 4 users, %s", way) << large << 4 << orientation << true << true << !horizontal;
        // 485 free between the docks for 660 of tools.
        QTest::addRow("1024x768, 1 user, %s", way) << small << 1 << orientation << true << true << !horizontal;
        QTest::addRow("1024x768, 2 users, %s", way) << small << 2 << orientation << true << true << !horizontal;
        // 71 free beside the page dock, none at all for 4 users.
        QTest::addRow("1024x768, 3 users, %s", way) << small << 3 << orientation << true << false << !horizontal;
        QTest::addRow("1024x768, 4 users, %s", way) << small << 4 << orientation << true << false << false;
        QTest::addRow("1024x768, 3 users, %s, docks folded", way)
            << small << 3 << orientation << false << true << true;
        QTest::addRow("1024x768, 4 users, %s, docks folded", way)
            << small << 4 << orientation << false << true << !horizontal;
    }
}

void tst_OvUserPaletteLayout::palettesKeepToTheirColumns()
{
    QFETCH(QSize, screen);
    QFETCH(int, users);
    QFETCH(int, orientation);
    QFETCH(bool, docksOpen);
    QFETCH(bool, allPlaced);
    QFETCH(bool, firstKept);
    const auto way = Qt::Orientation(orientation);
    const auto across = way == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;

    // The board under the toolbar, and the split toolbar for split users;
    // the docks' tab strips stand at their inner edges, folded at the board's.
    const QRect board(0, 0, screen.width(), screen.height() - (users == 1 ? 70 : 130));
    const int dock = docksOpen ? dockWidth : 0;
    const QList<QRect> docks{QRect(0, 0, dock, board.height()), QRect(dock, 20, tabStrip, 100),
                             QRect(board.width() - dock, 0, dock, board.height()),
                             QRect(board.width() - dock - tabStrip, 20, tabStrip, 100)};
    QList<QRect> held;
    for (const QRect &area : docks) {
        if (!area.isEmpty())
            held << area;
    }
    const QList<QRect> columns = OvUserPaletteLayout::columns(board, screen.width(), users);
    OvUserPaletteLayout layout(board, columns, held);

    const QSize stylus = users == 1 ? singleStylus : splitStylus;
    const auto wantedIn = [&](const QRect &column, const QSize &palette) {
        return OvUserPaletteLayout::Wanted{centredIn(column, turned(palette, way)), way,
                                           centredIn(column, turned(palette, across))};
    };
    QList<QRect> placed;
    bool everyPlaced = true;
    for (int k = 0; k < users; ++k) {
        const QRect column = columns.at(k);
        const auto [first, second] =
            layout.placePair(k, wantedIn(column, stylus), [&](const OvUserPaletteLayout::Placement &beside) {
                // Beside the stylus palette, above it as the board puts it.
                OvUserPaletteLayout::Wanted wanted = wantedIn(column, drawingPalette);
                wanted.rect.moveBottom(beside.rect.top() - 1);
                wanted.turned.moveBottom(beside.rect.top() - 1);
                return wanted;
            });
        if (k == 0)
            QCOMPARE(first.placed && first.orientation == way, firstKept);
        for (const auto &[place, palette] : {std::pair{first, stylus}, std::pair{second, drawingPalette}}) {
            if (!place.placed) {
                everyPlaced = false;
                continue;
            }
            QCOMPARE(place.rect.size(), turned(palette, place.orientation));
            QVERIFY(column.contains(place.rect));
            QVERIFY(board.contains(place.rect));
            for (const QRect &area : qAsConst(held))
                QVERIFY(!area.intersects(place.rect));
            for (const QRect &other : qAsConst(placed))
                QVERIFY(!other.intersects(place.rect));
            placed << place.rect;
        }
    }
    QCOMPARE(everyPlaced, allPlaced);
}

void tst_OvUserPaletteLayout::aPlaceTakenByAnotherIsPassedOver()
{
    // Wanted where a palette stands already: the nearest free place beside.
    const QRect board(0, 0, 800, 600);
    OvUserPaletteLayout layout(board, {board}, {QRect(300, 300, 200, 60)});
    const QRect wanted(350, 290, 100, 60);
    const OvUserPaletteLayout::Placement place = layout.place(0, {wanted, Qt::Horizontal, QRect()});
    QVERIFY(place.placed);
    QCOMPARE(place.rect, QRect(348, 240, 100, 60));
    // A wanted place free already is kept.
    const QRect free(10, 10, 100, 60);
    QCOMPARE(layout.place(0, {free, Qt::Horizontal, QRect()}).rect, free);
}

void tst_OvUserPaletteLayout::aPairMakesRoomForItsSecondPalette()
{
    // A column as high as both upright palettes together: the first, wanted
    // halfway down, goes to the foot so that the second fits above it.
    const QRect board(0, 0, 400, 500);
    OvUserPaletteLayout layout(board, {board}, {});
    const OvUserPaletteLayout::Wanted first{QRect(20, 200, 360, 60), Qt::Horizontal, QRect()};
    const auto [stylus, drawing] = layout.placePair(0, first, [](const OvUserPaletteLayout::Placement &beside) {
        return OvUserPaletteLayout::Wanted{QRect(0, beside.rect.top() - 430, 60, 430), Qt::Vertical, QRect()};
    });
    QVERIFY(stylus.placed && drawing.placed);
    QCOMPARE(stylus.rect, QRect(20, 440, 360, 60));
    QVERIFY(!stylus.rect.intersects(drawing.rect));
    QVERIFY(board.contains(drawing.rect));
    // Neither fitting, the pair stands as wanted and gives its places back.
    const auto [wide, tall] = layout.placePair(0, {QRect(0, 0, 500, 60), Qt::Horizontal, QRect()},
                                               [](const OvUserPaletteLayout::Placement &) {
                                                   return OvUserPaletteLayout::Wanted{QRect(0, 0, 60, 600),
                                                                                      Qt::Vertical, QRect()};
                                               });
    QVERIFY(!wide.placed && !tall.placed);
    QCOMPARE(layout.place(0, {QRect(100, 100, 50, 50), Qt::Horizontal, QRect()}).rect, QRect(100, 100, 50, 50));
}

QTEST_MAIN(tst_OvUserPaletteLayout)
#include "tst_OvUserPaletteLayout.moc"
