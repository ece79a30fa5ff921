#include "library/OvActionButton.h"

#include <QAction>

OvActionButton::OvActionButton(QWidget *parent, QAction *action, const char *name)
    : QToolButton(parent)
{
    setObjectName(QLatin1String(name));
    addAction(action);
    setDefaultAction(action);
    setIconSize(QSize(42, 42));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setStyleSheet(QStringLiteral("QToolButton {color: white;}"));
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QStringLiteral("Calibri"), 10));
}
