/*
 * Ties an address line to one view: each address change overwrites the text, load progress
 * triggers a repaint, and leaving the line empty brings the view's address back.
 */
#include "browser/WBUrlLineEdit.h"

#include "browser/WBWebView.h"

#include <QLineEdit>

WBUrlLineEdit::WBUrlLineEdit(QWidget *parent)
    : WBExLineEdit(parent)
{
    // Blank until the tabs put the page's icon there.
    setLeftWidget(new QWidget(this));
}

void WBUrlLineEdit::setWebView(WBWebView *view)
{
    mWebView = view;
    connect(view, &QWebView::urlChanged, this, &WBUrlLineEdit::webViewUrlChanged);
    connect(view, &QWebView::loadProgress, this, QOverload<>::of(&QWidget::update));
}

void WBUrlLineEdit::webViewUrlChanged(const QUrl &url)
{
    mLineEdit->setText(url.toString());
    // Shows the start of an address too long for the line, not its end.
    mLineEdit->setCursorPosition(0);
}

void WBUrlLineEdit::webViewDestroyed()
{
    mWebView = nullptr;
}

void WBUrlLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (mLineEdit->text().isEmpty() && mWebView)
        mLineEdit->setText(QString::fromUtf8(mWebView->url().toEncoded()));
    WBExLineEdit::focusOutEvent(event);
}
