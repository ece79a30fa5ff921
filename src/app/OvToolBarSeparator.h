#pragma once

#include <Qt>

class QFrame;
class QWidget;

// The separator line between groups of buttons of a tool bar or a palette.
class OvToolBarSeparator
{
public:
    OvToolBarSeparator() = delete;

    // For a horizontal row a vertical line 43 pixels high with a bottom
    // margin of 13, for a column a horizontal line 43 wide with a left margin
    // of 13, in #CBCBCB on a transparent ground.
    static QFrame *create(QWidget *parent, Qt::Orientation orientation);
};
