#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

#include <QPointer>

class OvGraphicsWidgetItem;
class QAction;

// The controller of a web widget on the board: the frame and menu of every
// item, with "Frozen" and, for a widget that can be a tool here, "Transform
// as Tool "; removing the widget lets its page say goodbye first.
class OvGraphicsWidgetItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    explicit OvGraphicsWidgetItemDelegate(OvGraphicsWidgetItem *widget);

    void decorateMenu(QMenu *menu) override;
    void updateMenuActionState() override;

public slots:
    void freeze(bool frozen);
    // Makes the widget a tool window over the board.
    void pin();
    void remove(bool canUndo = true) override;

private:
    OvGraphicsWidgetItem *mWidget;
    QPointer<QAction> mFreezeAction;
    QPointer<QAction> mPinAction;
};
