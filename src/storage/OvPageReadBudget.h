#pragma once

#include <QtGlobal>

// What reading one page file may cost. Each element the page reader meets
// is charged what building it costs, in microseconds of reading on a current
// desktop machine, measured per kind at the numbers the budget allows (a
// stroke polygon, a picture, a sound; pictures also for what they keep in
// memory); once a page has spent its budget the reader stops there, and the
// page shows what came before. A page of 15,000 drawn strokes of 50 points
// costs about 11,100,000 (and reads in a few seconds, its polygons taken
// from the bytes by a scanner of their own); a page of any one kind beyond
// the budget reads in under fifteen seconds and about a gigabyte and a half.
class OvPageReadBudget
{
public:
    static constexpr qint64 total = 12000000;

    // Any element, also one the reader passes over.
    static constexpr qint64 elementCost = 1;
    // A "g" around the elements of one stroke.
    static constexpr qint64 strokeStyleCost = 5;
    // A stroke polygon: a polygon, a line or one segment of a polyline.
    static constexpr qint64 strokePolygonCost = 14;
    // The strokes group the first polygon of a stroke opens.
    static constexpr qint64 strokesGroupCost = 40;
    static constexpr qint64 shapeCost = 70;
    static constexpr qint64 pictureCost = 250;
    static constexpr qint64 toolCost = 200;
    // One group of items, and each of its members.
    static constexpr qint64 itemGroupCost = 200;
    static constexpr qint64 groupMemberCost = 1;
    // A text, a widget or a PDF page.
    static constexpr qint64 embeddedContentCost = 2300;
    // A sound or a video: each makes a media object of its own.
    static constexpr qint64 mediaCost = 40000;
    // Putting the groups of one "groups" element on the page sorts the
    // items already there again.
    static qint64 groupPlacingCost(int itemsOnPage) { return elementCost + itemsOnPage / 8; }

    explicit OvPageReadBudget(qint64 budget = total)
        : mBudget(budget)
    {
    }

    // Adds the cost; false once the page has spent more than its budget.
    bool charge(qint64 cost)
    {
        mSpent += cost;
        return mSpent <= mBudget;
    }
    qint64 spent() const { return mSpent; }

private:
    qint64 mBudget;
    qint64 mSpent = 0;
};
