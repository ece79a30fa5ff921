#pragma once

#include <QGraphicsRectItem>
#include <QString>
#include <QVector>

// The time display of a media item's tool bar: white seven-segment digits
// painted as polygons, one cell per character of the string shown. It shows
// the digits 0 to 9, ':' and blanks.
class MediaTimer : public QGraphicsRectItem
{
public:
    static constexpr int maxDigits = 99;

    explicit MediaTimer(QGraphicsItem *parent = nullptr);

    // Shows text right-aligned in the cells: a longer text keeps its end.
    void display(const QString &text);
    // The number of cells. The first call makes n + n/2 - 1 cells, blank but
    // for a '0' in the last; later calls add blanks in front or drop cells
    // from the front.
    void setNumDigits(int n);
    // Sizes the segments to the rectangle's height and narrows its width to
    // the cells.
    void layoutDigits();

    int numDigits() const { return mNumDigits; }
    QString digits() const { return mDigits; }
    // The top-left point of cell i, and the segment length of the layout.
    QPoint cellOrigin(int i) const;
    int segmentLength() const { return mSegmentLength; }

    // The lit segments of a character (0 top, 1 upper left, 2 upper right,
    // 3 middle, 4 lower left, 5 lower right, 6 bottom, 7 decimal point, 8 and
    // 9 the colon's dots); none for a blank or any other character.
    static QVector<int> segments(QChar character);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    static void drawSegment(QPainter *painter, const QPoint &origin, int segment, int segmentLength);

    int mNumDigits = 0;
    QString mDigits;
    int mDigitSpace = 0;
    int mXSegmentLength = 0;
    int mYSegmentLength = 0;
    int mSegmentLength = 0;
    int mAdvance = 0;
    int mXOffset = 0;
    int mYOffset = 0;
};
