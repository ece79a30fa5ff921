#pragma once

#include <QToolButton>

class QAction;

// A button of the library's action bar: its action's icon, large, with the
// text under it.
class OvActionButton : public QToolButton
{
    Q_OBJECT

public:
    OvActionButton(QWidget *parent, QAction *action, const char *name = "OvActionButton");
};
