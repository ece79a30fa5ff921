/*
 * Builds a column of three small icon buttons and turns each click into two signals, one carrying
 * the tree item the column was made for and one without arguments. The column's own slot runs
 * first and emits the signal with the item; the argument-free signal, connected straight to the
 * button, follows. The item is only stored and passed on here.
 */
#include "teacherguide/OvTGActionColumn.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(icon), QString(), parent);
    button->setFixedHeight(16);
    return button;
}

} // namespace

OvTGActionColumn::OvTGActionColumn(QTreeWidgetItem *item, QWidget *parent)
    : QWidget(parent)
    , mCloseButton(makeButton(QStringLiteral(":images/close.svg"), this))
    , mUpButton(makeButton(QStringLiteral(":images/up_arrow.png"), this))
    , mDownButton(makeButton(QStringLiteral(":images/down_arrow.png"), this))
    , mItem(item)
{
    setAttribute(Qt::WA_StaticContents);
    // The stretches above and below keep the buttons together at mid-height when the row is taller
    // than they are.
    auto *layout = new QVBoxLayout;
    layout->addStretch();
    layout->addWidget(mCloseButton);
    layout->addWidget(mUpButton);
    layout->addWidget(mDownButton);
    layout->addStretch();
    // The signal with the item first, then the one without.
    connect(mCloseButton, &QPushButton::clicked, this, &OvTGActionColumn::onClickClose);
    // The signals are overloaded, so qOverload<>() is needed to pick the form without arguments.
    connect(mCloseButton, &QPushButton::clicked, this, qOverload<>(&OvTGActionColumn::clickOnClose));
    connect(mUpButton, &QPushButton::clicked, this, &OvTGActionColumn::onClickUp);
    connect(mUpButton, &QPushButton::clicked, this, qOverload<>(&OvTGActionColumn::clickOnUp));
    connect(mDownButton, &QPushButton::clicked, this, &OvTGActionColumn::onClickDown);
    connect(mDownButton, &QPushButton::clicked, this, qOverload<>(&OvTGActionColumn::clickOnDown));
    setLayout(layout);
}

void OvTGActionColumn::onClickClose()
{
    emit clickOnClose(mItem);
}

void OvTGActionColumn::onClickUp()
{
    emit clickOnUp(mItem);
}

void OvTGActionColumn::onClickDown()
{
    emit clickOnDown(mItem);
}
