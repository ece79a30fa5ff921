/*
 * Finds places for palettes in the column of the board that belongs to each user. columns() cuts
 * the board up, and the constructor takes the result with the rectangles already held. place() and
 * placePair() then search for the nearest free spot and add each one found to mTaken, so the order
 * of calls decides who gets a contested place.
 */
#include "board/OvUserPaletteLayout.h"

QList<QRect> OvUserPaletteLayout::columns(const QRect &board, int screenWidth, int users)
{
    QList<QRect> result;
    const int count = qMax(1, users);
    // Inner borders are multiples of this width counted from x = 0, while the outer columns end at
    // the board's own edges, which absorbs the remainder. A width of 1000 for three users gives
    // 333: the columns start at the board's left, 333 and 666.
    const int width = screenWidth / count;
    for (int k = 0; k < count; ++k) {
        const int left = k == 0 ? board.left() : k * width;
        const int right = k == count - 1 ? board.right() : (k + 1) * width - 1;
        result << QRect(QPoint(left, board.top()), QPoint(right, board.bottom()));
    }
    return result;
}

OvUserPaletteLayout::OvUserPaletteLayout(const QRect &board, const QList<QRect> &columns, const QList<QRect> &held)
    : mBoard(board)
    , mColumns(columns)
    , mTaken(held)
{
}

OvUserPaletteLayout::Placement OvUserPaletteLayout::place(int user, const Wanted &wanted)
{
    // A failed search records nothing, so it blocks no later palette.
    const Placement found = find(user, wanted);
    if (found.placed)
        mTaken << found.rect;
    return found;
}

std::pair<OvUserPaletteLayout::Placement, OvUserPaletteLayout::Placement>
OvUserPaletteLayout::placePair(int user, const Wanted &first, const std::function<Wanted(const Placement &)> &second)
{
    // A user without a column gets the whole board.
    const QRect area = mColumns.value(user, mBoard) & mBoard;
    const auto moved = [](Wanted wanted, const std::function<void(QRect &)> &move) {
        move(wanted.rect);
        move(wanted.turned);
        return wanted;
    };
    // The wish as given comes first, then the same at the bottom and at the top of the area, in
    // both orientations.
    const Wanted tries[] = {
        first,
        moved(first, [&](QRect &rect) { rect.moveBottom(area.bottom()); }),
        moved(first, [&](QRect &rect) { rect.moveTop(area.top()); }),
    };
    std::pair<Placement, Placement> firstTry;
    for (const Wanted &wanted : tries) {
        std::pair<Placement, Placement> places;
        places.first = place(user, wanted);
        // The second wish is computed anew from where the first one landed, so the function may be
        // called three times.
        places.second = place(user, second(places.first));
        if (places.first.placed && places.second.placed)
            return places;
        // Given back for the next try.
        for (const Placement &placement : {places.first, places.second}) {
            // A placed rectangle overlapped nothing taken, so the entry removed is the one this
            // try added.
            if (placement.placed)
                mTaken.removeOne(placement.rect);
        }
        if (&wanted == tries)
            firstTry = places;
    }
    // No try fitted both, so the first result stands, possibly with one of them placed. Its
    // rectangle is still free because every try was undone.
    for (const Placement &placement : {firstTry.first, firstTry.second}) {
        if (placement.placed)
            mTaken << placement.rect;
    }
    return firstTry;
}

OvUserPaletteLayout::Placement OvUserPaletteLayout::find(int user, const Wanted &wanted) const
{
    const QRect area = mColumns.value(user, mBoard) & mBoard;
    const Qt::Orientation across = wanted.orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    for (const auto &[rect, way] :
         {std::pair{wanted.rect, wanted.orientation}, std::pair{wanted.turned, across}}) {
        // An empty rectangle means that orientation is not on offer.
        if (rect.isEmpty())
            continue;
        if (const std::optional<QPoint> free = nearestFreePlace(rect, area, mTaken))
            return {QRect(*free, rect.size()), way, true};
    }
    return {wanted.rect, wanted.orientation, false};
}

std::optional<QPoint> OvUserPaletteLayout::nearestFreePlace(const QRect &wanted, const QRect &area,
                                                            const QList<QRect> &taken)
{
    const auto isFree = [&](const QRect &place) {
        if (!area.contains(place))
            return false;
        for (const QRect &other : taken) {
            if (other.intersects(place))
                return false;
        }
        return true;
    };
    if (isFree(wanted))
        return wanted.topLeft();
    // The last left edge that still fits: an area from 0 to 99 and a width of 30 give 70. A value
    // below the area's start means the palette is too large.
    const int lastX = area.right() - wanted.width() + 1;
    const int lastY = area.bottom() - wanted.height() + 1;
    if (lastX < area.left() || lastY < area.top())
        return std::nullopt;
    // On a grid fine enough to leave no visible gap, and the area's edges.
    constexpr int step = 4;
    std::optional<QPoint> best;
    qint64 bestDistance = -1;
    // The last step is shortened to land on the edge: with lastX 70, x runs 0, 4, up to 68, then
    // 70.
    for (int y = area.top(); y <= lastY; y = y < lastY && y + step > lastY ? lastY : y + step) {
        for (int x = area.left(); x <= lastX; x = x < lastX && x + step > lastX ? lastX : x + step) {
            const qint64 dx = x - wanted.left();
            const qint64 dy = y - wanted.top();
            const qint64 distance = dx * dx + dy * dy;
            // The cheap distance test spares most overlap checks. On equal distance the earlier
            // spot stays, the higher one first, then the one further left.
            if ((bestDistance < 0 || distance < bestDistance) && isFree(QRect(QPoint(x, y), wanted.size()))) {
                best = QPoint(x, y);
                bestDistance = distance;
            }
            if (x == lastX)
                break;
        }
        if (y == lastY)
            break;
    }
    return best;
}
