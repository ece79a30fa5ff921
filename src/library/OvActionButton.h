#pragma once

#include <QToolButton>

class QAction;

// A button of the library's action bar: its action's icon, large, with the
// text under it where the bar has room for it.
class OvActionButton : public QToolButton
{
    Q_OBJECT

public:
    OvActionButton(QWidget *parent, QAction *action, const char *name = "OvActionButton");

    // The width the button asks for with its text under the icon, whether
    // it shows the text now or not.
    int widthWithText() const;
};
