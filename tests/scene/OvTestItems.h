/*
 * Lets a test watch ownership and copying from outside. Destructors and callbacks write through
 * pointers into variables of the test, which must therefore outlive the item or the action. The
 * item keeps its type number for life and hands its changes to a delegate when it has one.
 */
#pragma once

// Stand-ins for the board item classes that come later: a rectangle that has
// the item interfaces and any type number, and an item action that counts.

#include "delegates/OvGraphicsItemDelegate.h"
#include "palettes/OvGraphicsItemAction.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>

class TestBoardItem : public QGraphicsRectItem, public OvItem, public OvGraphicsItem
{
public:
    // Without a destroyed pointer the item reports nothing when it ends.
    TestBoardItem(int itemType, const QRectF &rect, const QColor &color, bool *destroyed = nullptr)
        : QGraphicsRectItem(rect)
        , mType(itemType)
        , mDestroyed(destroyed)
    {
        setBrush(color);
        setPen(QPen(Qt::NoPen));
    }
    ~TestBoardItem() override
    {
        if (mDestroyed)
            *mDestroyed = true;
    }

    int type() const override { return mType; }
    OvGraphicsScene *scene() override { return qobject_cast<OvGraphicsScene *>(QGraphicsRectItem::scene()); }
    void clearSource() override { ++clearSourceCalls; }

    // The copy gets no destroyed pointer, so the flag tells only of the original's end.
    OvItem *deepCopy() const override
    {
        auto *copy = new TestBoardItem(mType, rect(), brush().color());
        copyItemParameters(copy);
        return copy;
    }
    void copyItemParameters(OvItem *copy) const override
    {
        // The copy must be a TestBoardItem, as the one from deepCopy is.
        auto *item = dynamic_cast<TestBoardItem *>(copy);
        item->setPos(pos());
        item->setData(0, data(0));
        item->setData(4, data(4));
        item->setSourceUrl(sourceUrl());
    }

    // Lets the delegate answer first, as board items do.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // Without a delegate the value goes on unchanged.
        const QVariant answer = delegate() ? delegate()->itemChange(change, value) : value;
        return QGraphicsRectItem::itemChange(change, answer);
    }

    int clearSourceCalls = 0;

private:
    int mType;
    bool *mDestroyed;
};

class TestItemAction : public OvGraphicsItemAction
{
public:
    TestItemAction(int *removedCalls, bool *destroyed)
        : OvGraphicsItemAction(LinkToWebPage)
        , mRemovedCalls(removedCalls)
        , mDestroyed(destroyed)
    {
    }
    // Unlike the item, the action writes through its pointers unconditionally, so both must be
    // given.
    ~TestItemAction() override { *mDestroyed = true; }
    void play() override {}
    // The saved form is one string, the link type as a number.
    QStringList save() override { return {QString::number(linkType())}; }
    void actionRemoved() override { ++*mRemovedCalls; }

private:
    int *mRemovedCalls;
    bool *mDestroyed;
};
