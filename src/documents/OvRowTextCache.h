#pragma once

#include <QCache>
#include <QFont>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

// Paints an item view's row as the style paints it, its text drawn from a
// layout made once for that text, font and width and kept: shaping the
// text again, which the style does five times a row, was most of what a
// tree of many documents cost to paint, and a tree shows the same names
// paint after paint. A row whose text the style would break over lines, or
// which is being edited, is left to the style.
class OvRowTextCache
{
public:
    explicit OvRowTextCache(int capacity = 1024);

    // Paints the row (the option as the delegate filled it), or leaves the
    // painter as it was and returns false when the style must paint it.
    bool paintRow(QPainter *painter, const QStyleOptionViewItem &row) const;

private:
    struct Key
    {
        QString text;
        QFont font;
        int width;
        int layoutFlags;
        bool operator==(const Key &other) const;
    };
    friend uint qHash(const Key &key, uint seed);
    struct Laid;

    // The row's text laid out in that width as the style lays it out.
    const Laid *laidOut(const QStyleOptionViewItem &row, int width) const;

    mutable QCache<Key, Laid> mLaid;
};
