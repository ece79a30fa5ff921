#pragma once

#include <QObject>
#include <QWebPage>

class QAbstractButton;
class QAction;

// Binds one button of the browser window to one standard action of
// whichever page is current: the button follows the action's state and
// triggers it.
class WBWebActionMapper : public QObject
{
    Q_OBJECT

public:
    WBWebActionMapper(QAbstractButton *root, QWebPage::WebAction action, QObject *parent);

    void addChild(QAction *pageAction);
    QWebPage::WebAction webAction() const { return mWebAction; }
    void updateCurrent(QWebPage *page);

private slots:
    void rootTriggered();
    void childChanged();
    void rootDestroyed();
    void currentDestroyed();

private:
    QWebPage *mCurrentPage = nullptr;
    QAbstractButton *mRoot;
    QWebPage::WebAction mWebAction;
};
