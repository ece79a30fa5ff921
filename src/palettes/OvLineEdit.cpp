#include "palettes/OvLineEdit.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"

#include <QAction>
#include <QLayout>

OvLineEdit::OvLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void OvLineEdit::replace(QLineEdit *lineEdit)
{
    if (!lineEdit)
        return;
    QWidget *parent = lineEdit->parentWidget();
    setParent(parent);
    setAlignment(lineEdit->alignment());
    setStyle(lineEdit->style());
    setStyleSheet(lineEdit->styleSheet());
    setGeometry(lineEdit->geometry());
    setPalette(lineEdit->palette());
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(lineEdit, this, Qt::FindChildrenRecursively);
    lineEdit->hide();
    setVisible(true);
    setStyleSheet(QStringLiteral("color: black"));
}

void OvLineEdit::showKeyboard(bool show)
{
    if (!OvSettings::settings()->appAutoShowKeyboard->get().toBool())
        return;
    OvBoardServices *board = OvBoardServices::instance();
    if (board->isKeyboardActive() == show)
        return;
    if (QAction *keyboard = board->virtualKeyboardAction())
        keyboard->trigger();
}

void OvLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    showKeyboard(true);
}

void OvLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showKeyboard(false);
}
