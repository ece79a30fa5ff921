/*
 * Mirrors the state of one page action on a button and sends clicks the other way. The actions of
 * many pages may be added through addChild, but updateCurrent decides which page counts; it copies
 * that page's state at once, and later changes arrive through childChanged.
 */
#include "browser/WBWebActionMapper.h"

#include <QAbstractButton>
#include <QAction>

WBWebActionMapper::WBWebActionMapper(QAbstractButton *root, QWebPage::WebAction action, QObject *parent)
    : QObject(parent)
    , mRoot(root)
    , mWebAction(action)
{
    if (!mRoot)
        return;
    connect(mRoot, &QAbstractButton::clicked, this, &WBWebActionMapper::rootTriggered);
    connect(mRoot, &QObject::destroyed, this, &WBWebActionMapper::rootDestroyed);
    mRoot->setEnabled(false);
}

void WBWebActionMapper::addChild(QAction *pageAction)
{
    if (pageAction)
        connect(pageAction, &QAction::changed, this, &WBWebActionMapper::childChanged);
}

void WBWebActionMapper::childChanged()
{
    auto *action = qobject_cast<QAction *>(sender());
    // Actions of background pages report here too; the parent comparison lets only those of the
    // current page touch the button.
    if (!action || !mRoot || !mCurrentPage || action->parent() != mCurrentPage)
        return;
    mRoot->setChecked(action->isChecked());
    mRoot->setEnabled(action->isEnabled());
}

void WBWebActionMapper::rootTriggered()
{
    if (mCurrentPage)
        mCurrentPage->triggerAction(mWebAction);
}

void WBWebActionMapper::updateCurrent(QWebPage *page)
{
    // Otherwise the later end of a page no longer current would disable the button for its
    // successor.
    if (mCurrentPage)
        disconnect(mCurrentPage, &QObject::destroyed, this, &WBWebActionMapper::currentDestroyed);
    mCurrentPage = page;
    if (!mRoot)
        return;
    if (!page) {
        mRoot->setEnabled(false);
        mRoot->setChecked(false);
        return;
    }
    QAction *action = page->action(mWebAction);
    mRoot->setChecked(action->isChecked());
    mRoot->setEnabled(action->isEnabled());
    connect(page, &QObject::destroyed, this, &WBWebActionMapper::currentDestroyed);
}

void WBWebActionMapper::rootDestroyed()
{
    mRoot = nullptr;
}

void WBWebActionMapper::currentDestroyed()
{
    updateCurrent(nullptr);
}
