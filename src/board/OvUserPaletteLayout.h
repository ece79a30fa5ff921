#pragma once

#include <QList>
#include <QRect>

#include <functional>
#include <optional>
#include <utility>

// Where the board users' own palettes go. The board is cut into one column
// per user; each palette stands inside its user's column and on the board,
// clear of the areas the docks hold and of every palette placed before it.
// It keeps the orientation asked for where a place is free for it in that
// orientation, and turns across where only that fits; where neither does, it
// is left where it was wanted and reported as not placed, so that the caller
// can give the column more room.
class OvUserPaletteLayout
{
public:
    struct Placement
    {
        QRect rect;
        Qt::Orientation orientation = Qt::Horizontal;
        bool placed = false;
    };

    // Equal columns of integer width across the board, the last one reaching
    // its right edge, as the users' input is told apart.
    static QList<QRect> columns(const QRect &board, int screenWidth, int users);

    OvUserPaletteLayout(const QRect &board, const QList<QRect> &columns, const QList<QRect> &held);

    // Where a palette is wanted: in orientation at rect, or at turned (the
    // same palette across) should it not fit that way.
    struct Wanted
    {
        QRect rect;
        Qt::Orientation orientation = Qt::Horizontal;
        QRect turned;
    };

    // The place of a palette of user. A placed palette holds its place for
    // the palettes placed after it.
    Placement place(int user, const Wanted &wanted);
    // A user's two palettes, the second wanted beside where the first went:
    // where the second finds no room so, the first tries the foot and then
    // the head of the column instead of its wanted place.
    std::pair<Placement, Placement> placePair(int user, const Wanted &first,
                                              const std::function<Wanted(const Placement &)> &second);

    // The nearest place to wanted of wanted's size inside area that covers
    // none of the taken rectangles; none when there is no such place.
    static std::optional<QPoint> nearestFreePlace(const QRect &wanted, const QRect &area,
                                                  const QList<QRect> &taken);

private:
    Placement find(int user, const Wanted &wanted) const;

    QRect mBoard;
    QList<QRect> mColumns;
    QList<QRect> mTaken;
};
