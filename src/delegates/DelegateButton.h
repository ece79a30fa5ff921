#pragma once

#include <QGraphicsSvgItem>
#include <QElapsedTimer>

#include "scene/OvItemEnums.h"

// A picture button shown with a delegated item (frame corner, tool bar).
// Not done yet: the frame's own buttons and their placement by section.
class DelegateButton : public QGraphicsSvgItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::DelegateButtonType };
    // Where the button sits: the tool bar section is 9.
    enum Section { TitleBar = 1, ToolBar = 9 };

    DelegateButton(const QString &fileName, QGraphicsItem *delegated, QGraphicsItem *parent = nullptr,
                   int section = TitleBar);

    int type() const override { return Type; }
    int section() const { return mSection; }
    QGraphicsItem *delegated() const { return mDelegated; }
    // Ends a press that no mouse release of the button ends (the board
    // view's touch release); force counts it as a click however long it was
    // held.
    void release(bool force);

signals:
    void clicked();
    void clicked(bool checked);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QGraphicsItem *mDelegated;
    int mSection;
    QElapsedTimer mPressTime;
};
