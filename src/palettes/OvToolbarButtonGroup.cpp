#include "palettes/OvToolbarButtonGroup.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QToolBar>
#include <QToolButton>

OvToolbarButtonGroup::OvToolbarButtonGroup(QToolBar *toolBar, const QList<QAction *> &actions, int userIndex)
    : QWidget(toolBar)
    , mActions(actions)
    , mActionGroup(new QActionGroup(this))
    , mUserIndex(userIndex)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    layout->addLayout(row);
    layout->addStretch();

    mActionGroup->setExclusive(true);
    for (int i = 0; i < mActions.size(); ++i) {
        QAction *action = mActions.at(i);
        mActionGroup->addAction(action);
        auto *button = new QToolButton(this);
        mButtons.append(button);
        button->setDefaultAction(action);
        button->setCheckable(true);
        // The style sheet draws the first, middle and last segment by name.
        if (i == 0)
            button->setObjectName(QStringLiteral("ovButtonGroupLeft"));
        else if (i == mActions.size() - 1)
            button->setObjectName(QStringLiteral("ovButtonGroupRight"));
        else
            button->setObjectName(QStringLiteral("ovButtonGroupCenter"));
        connect(button, &QToolButton::triggered, this, &OvToolbarButtonGroup::selected);
        row->addWidget(button);
    }
    setStyleSheet(QStringLiteral("color: #ebebeb;"));
}

void OvToolbarButtonGroup::setCurrentIndex(int index, int userIndex)
{
    if (userIndex != mUserIndex || index == mCurrentIndex)
        return;
    for (int i = 0; i < mButtons.size(); ++i)
        mButtons.at(i)->setChecked(i == index);
    mCurrentIndex = index;
    emit currentIndexChanged(index);
}

void OvToolbarButtonGroup::setCurrentIndex(int index)
{
    setCurrentIndex(index, 0);
}

void OvToolbarButtonGroup::colorPaletteChanged(int userIndex, bool unused)
{
    Q_UNUSED(userIndex);
    Q_UNUSED(unused);
}

void OvToolbarButtonGroup::displayText(const QVariant &showText)
{
    mDisplayText = showText.toBool();
}

void OvToolbarButtonGroup::selected(QAction *action)
{
    const int index = mActions.indexOf(action);
    if (index < 0)
        return;
    // Only user 0's group checks itself here; the others follow the user's
    // drawing controller.
    setCurrentIndex(index, 0);
    emit activated(index, mUserIndex);
}
