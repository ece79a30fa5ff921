/*
 * Draws a string as white seven-segment characters, one per cell. display() and setNumDigits()
 * keep the string exactly as long as the number of cells, so paint() can use each string index as
 * a cell number. layoutDigits() turns the rectangle into a segment length, an advance per cell and
 * two offsets, which cellOrigin() and paint() read; the digits follow a new rectangle only once
 * layoutDigits() has run. segments() picks the shapes for a character and drawSegment() fills
 * them.
 */
#include "delegates/MediaTimer.h"

#include <QDebug>
#include <QPainter>
#include <QPolygon>

MediaTimer::MediaTimer(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    // As the first call, this makes 6 + 3 - 1 = 8 cells, enough for a text such as 00:00:00.
    setNumDigits(6);
}

void MediaTimer::display(const QString &text)
{
    // With 8 cells, 1:05 gets four blanks in front, while the nine characters of 100:00:00 lose
    // the first one.
    const QString shown = text.length() == mNumDigits ? text : text.right(mNumDigits).rightJustified(mNumDigits);
    if (shown == mDigits)
        return;
    mDigits = shown;
    update();
}

void MediaTimer::setNumDigits(int n)
{
    if (n > maxDigits) {
        qWarning("QLCDNumber::setNumDigits: Max 99 digits allowed");
        n = maxDigits;
    }
    if (n < 0) {
        qWarning("QLCDNumber::setNumDigits: Min 0 digits allowed");
        n = 0;
    }
    // A null string marks the first call. Afterwards n is the cell count itself, so a later call
    // with 6 gives 6 cells, not 8.
    if (mDigits.isNull()) {
        // For n = 0 the formula yields -1, which qMax raises to 0.
        mNumDigits = qMax(0, n + n / 2 - 1);
        mDigits = QString(mNumDigits, QLatin1Char(' '));
        if (mNumDigits > 0)
            mDigits[mNumDigits - 1] = QLatin1Char('0');
    } else if (n != mNumDigits) {
        if (n > mNumDigits)
            mDigits = QString(n - mNumDigits, QLatin1Char(' ')) + mDigits;
        else
            mDigits = mDigits.right(n);
        mNumDigits = n;
        update();
    }
    // Runs even if the count is unchanged, so the call also picks up a rectangle set since the
    // last layout.
    layoutDigits();
}

void MediaTimer::layoutDigits()
{
    const QRectF r = rect();
    mDigitSpace = 1;
    // Whole-number steps: a height of 24 gives 10 here, then a segment length of 6 and an advance
    // of 6 * 6 / 5 = 7.
    mYSegmentLength = int(r.height() * 5 / 12);
    mXSegmentLength = mYSegmentLength * 2 / 3;
    mSegmentLength = mXSegmentLength;
    mAdvance = (mDigitSpace + 5) * mSegmentLength / 5;
    // Must read the width before setRect() replaces it. With 8 cells of 7 in a width of 100 the
    // offset is (100 - 56 + 1) / 2, cut to 22, and the new width is 56 + 22 = 78.
    mXOffset = int((r.width() - mNumDigits * mAdvance + mSegmentLength / 5) / 2);
    mYOffset = int(r.height() - 2 * mYSegmentLength);
    setRect(r.x(), r.y(), mNumDigits * mAdvance + mXOffset, r.height());
}

QPoint MediaTimer::cellOrigin(int i) const
{
    return QPoint(mAdvance * i + mXOffset, mYOffset);
}

QVector<int> MediaTimer::segments(QChar character)
{
    switch (character.unicode()) {
    case '0': return {0, 1, 2, 4, 5, 6};
    case '1': return {2, 5};
    case '2': return {0, 2, 3, 4, 6};
    case '3': return {0, 2, 3, 5, 6};
    case '4': return {1, 2, 3, 5};
    case '5': return {0, 1, 3, 5, 6};
    case '6': return {0, 1, 3, 4, 5, 6};
    case '7': return {0, 2, 5};
    case '8': return {0, 1, 2, 3, 4, 5, 6};
    case '9': return {0, 1, 2, 3, 5, 6};
    case ':': return {8, 9};
    default: return {};
    }
}

void MediaTimer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    painter->setPen(Qt::white);
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    for (int i = 0; i < mDigits.length(); ++i) {
        const QPoint origin = cellOrigin(i);
        for (int segment : segments(mDigits.at(i)))
            drawSegment(painter, origin, segment, mSegmentLength);
    }
    painter->setBrush(Qt::NoBrush);
}

// The filled segment shapes of the toolkit's LCD number widget: each moves
// from the cell's point by an offset, then lists its corners from there.
void MediaTimer::drawSegment(QPainter *painter, const QPoint &origin, int segment, int s)
{
    const int w = s / 5;
    QPoint p = origin;
    QPolygon corners;
    switch (segment) {
    case 0:
        corners << QPoint(s - 1, 0) << QPoint(s - w - 1, w) << QPoint(w, w) << QPoint(0, 0);
        break;
    case 1:
        p += QPoint(0, 1);
        corners << QPoint(w, w) << QPoint(w, s - w / 2 - 2) << QPoint(0, s - 2) << QPoint(0, 0);
        break;
    case 2:
        p += QPoint(s - 1, 1);
        corners << QPoint(0, s - 2) << QPoint(-w, s - w / 2 - 2) << QPoint(-w, w) << QPoint(0, 0);
        break;
    case 3:
        p += QPoint(0, s);
        corners << QPoint(w, -w / 2) << QPoint(s - w - 1, -w / 2) << QPoint(s - 1, 0);
        // Halving an odd thickness loses a unit, so the lower edge gets it back: for w = 3 the bar
        // runs from -1 to 2, for w = 2 from -1 to 1.
        if (w % 2)
            corners << QPoint(s - w - 3, w / 2 + 1) << QPoint(w + 2, w / 2 + 1);
        else
            corners << QPoint(s - w - 1, w / 2) << QPoint(w, w / 2);
        corners << QPoint(0, 0);
        break;
    case 4:
        p += QPoint(0, s + 1);
        corners << QPoint(w, w / 2) << QPoint(w, s - w - 2) << QPoint(0, s - 2) << QPoint(0, 0);
        break;
    case 5:
        p += QPoint(s - 1, s + 1);
        corners << QPoint(0, s - 2) << QPoint(-w, s - w - 2) << QPoint(-w, w / 2) << QPoint(0, 0);
        break;
    case 6:
        p += QPoint(0, 2 * s);
        corners << QPoint(w, -w) << QPoint(s - w - 1, -w) << QPoint(s - 1, 0) << QPoint(0, 0);
        break;
    case 7:
    case 8:
    case 9:
        if (segment == 7)
            p += QPoint(s / 2, 2 * s);
        else if (segment == 8)
            p += QPoint(s / 2 - w / 2 + 1, s / 2 + w);
        else
            p += QPoint(s / 2 - w / 2 + 1, 3 * s / 2 + w);
        // The point is the dot's lower left corner. For s = 10 and w = 2 the colon's dots span 5
        // to 7 and 15 to 17 downwards.
        corners << QPoint(w, 0) << QPoint(w, -w) << QPoint(0, -w) << QPoint(0, 0);
        break;
    default:
        return;
    }
    painter->drawPolygon(corners.translated(p));
}
