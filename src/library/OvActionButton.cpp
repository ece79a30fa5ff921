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

int OvActionButton::widthWithText() const
{
    if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        return sizeHint().width();
    // A text under the icon widens the button where it is wider than the
    // icon, by as much as a tool button pads its text.
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.size(Qt::TextShowMnemonic, text()).width() + 2 * metrics.horizontalAdvance(' ');
    return sizeHint().width() + qMax(0, textWidth - iconSize().width());
}
