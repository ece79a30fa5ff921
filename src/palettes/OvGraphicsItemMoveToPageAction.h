#pragma once

#include "palettes/OvGraphicsItemAction.h"

// Shows another page of the board's document.
class OvGraphicsItemMoveToPageAction : public OvGraphicsItemAction
{
    Q_OBJECT

public:
    enum MoveKind { FirstPage = 0, LastPage = 1, PreviousPage = 2, NextPage = 3, PageIndex = 4 };

    // page is the zero-based index PageIndex moves to.
    OvGraphicsItemMoveToPageAction(int moveKind, int page, QObject *parent = nullptr);

    int moveKind() const { return mMoveKind; }
    int page() const { return mPage; }
    // A page outside the document, or another kind, does nothing.
    void play() override;
    // ["1", move kind, page index].
    QStringList save() override;

private:
    int mMoveKind;
    int mPage;
};
