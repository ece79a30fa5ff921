/*
 * Keeps a list of action ids and one close button that starts hidden. setActionsVisible and
 * setActionsParent touch the button only while CloseAction is in the list, and a click goes out as
 * the close signal with this widget as its argument.
 */
#include "palettes/OvActionableWidget.h"

#include <QPushButton>

OvActionableWidget::OvActionableWidget(QWidget *parent, const char *name)
    : QWidget(parent)
    , mCloseButton(new QPushButton(this))
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromUtf8(name));
    mCloseButton->setIcon(QIcon(QStringLiteral(":images/close.svg")));
    mCloseButton->setGeometry(0, 0, 32, 16);
    mCloseButton->hide();
    connect(mCloseButton, &QPushButton::clicked, this, &OvActionableWidget::onCloseClicked);
}

void OvActionableWidget::addAction(int action)
{
    if (!mActions.contains(action))
        mActions.append(action);
}

bool OvActionableWidget::removeAction(int action)
{
    return mActions.removeOne(action);
}

void OvActionableWidget::removeAllActions()
{
    mActions.clear();
}

void OvActionableWidget::setActionsVisible(bool visible)
{
    if (mActions.contains(CloseAction))
        mCloseButton->setVisible(visible);
}

void OvActionableWidget::setActionsParent(QWidget *parent)
{
    if (!mActions.contains(CloseAction))
        return;
    // setParent hides a widget, so the state is read first and restored afterwards. isVisibleTo
    // leaves out hidden ancestors of the parent, which isVisible would count.
    const bool visible = mCloseButton->isVisibleTo(mCloseButton->parentWidget());
    mCloseButton->setParent(parent);
    mCloseButton->setVisible(visible);
}

void OvActionableWidget::unsetActionsParent()
{
    setActionsParent(this);
}

void OvActionableWidget::onCloseClicked()
{
    emit close(this);
}
