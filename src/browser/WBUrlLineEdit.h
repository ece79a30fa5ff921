#pragma once

#include "browser/WBExLineEdit.h"

#include <QPointer>
#include <QUrl>

class WBWebView;

// The address line of one browser tab: shows its view's address and, when
// left empty, takes that address back.
class WBUrlLineEdit : public WBExLineEdit
{
    Q_OBJECT

public:
    explicit WBUrlLineEdit(QWidget *parent = nullptr);

    void setWebView(WBWebView *view);
    WBWebView *webView() const { return mWebView; }

public slots:
    void webViewUrlChanged(const QUrl &url);
    void webViewDestroyed();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPointer<WBWebView> mWebView;
};
