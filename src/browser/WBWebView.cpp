/*
 * Joins a browser tab's view to its page and handles the input that is the view's own business.
 * The constructor wires the page's and the view's signals to the slots here, which keep the
 * progress, status text and load time. Mouse presses are noted on the page before the base class
 * sees them, because the page reads them when a link is followed and the release handler reads
 * them again. Downloads go to the browser window's shared download manager.
 */
#include "browser/WBWebView.h"

#include "app/OvLogging.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBWebPage.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QDebug>
#include <QMenu>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebSettings>

namespace {

// Text size steps of Ctrl and the wheel, per notch of the wheel.
const qreal textSizeStep = 0.1;
// Qt gives wheel angles in eighths of a degree, and a usual notch is 15 degrees: 15 * 8 = 120.
const int wheelNotch = 120;

} // namespace

WBWebView::WBWebView(QWidget *parent)
    : WBWebTrapWebView(parent)
    , mPage(new WBWebPage(this))
{
    setObjectName(QStringLiteral("ovBrowserWebView"));
    // Closing the view deletes it, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setPage(mPage);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    connect(mPage, &QWebPage::statusBarMessage, this, &WBWebView::setStatusBarText);
    connect(this, &QWebView::loadProgress, this, &WBWebView::setProgress);
    connect(this, &QWebView::loadFinished, this, &WBWebView::loadFinished);
    connect(this, &QWebView::loadStarted, this, &WBWebView::loadStarted);
    // The address line shows an asked-for address at once.
    connect(mPage, &WBWebPage::loadingUrl, this, &QWebView::urlChanged);
    connect(mPage, &QWebPage::downloadRequested, this, &WBWebView::downloadRequested);
    // Without this QWebPage does not emit unsupportedContent, the signal for replies the engine
    // cannot show.
    mPage->setForwardUnsupportedContent(true);
}

WBWebView::~WBWebView()
{
    // The base deletes the page, which announces the end of its load: by then
    // this view's own part is gone.
    mPage->disconnect(this);
    // The view's own load signals are connected to its own slots too, so these connections are cut
    // as well.
    disconnect(this, nullptr, this, nullptr);
}

// Hides QWebView::url(), which is not virtual: a call through a QWebView pointer gets the engine's
// address without the fallback.
QUrl WBWebView::url() const
{
    const QUrl shown = QWebView::url();
    return shown.isEmpty() ? mInitialUrl : shown;
}

void WBWebView::loadUrl(const QUrl &url)
{
    qCDebug(lcBrowser) << "loading " << url.toString();
    // Set before the load starts, so that url() already answers with the new address while a fresh
    // view has none.
    mInitialUrl = url;
    load(url);
}

void WBWebView::setProgress(int progress)
{
    mProgress = progress;
}

void WBWebView::loadStarted()
{
    mLoadStartTime.start();
}

void WBWebView::setStatusBarText(const QString &text)
{
    mStatusBarText = text;
}

void WBWebView::loadFinished(bool ok)
{
    // Only reported: the end of the load is handled the same way. The check has to come before
    // mProgress is reset below.
    if (mProgress != 100)
        qWarning() << "Received finished signal while progress is still:" << mProgress << "Url:" << url();
    // The timer is invalid until the first loadStarted, so a finish without a start counts as 0
    // ms.
    const qint64 elapsed = mLoadStartTime.isValid() ? mLoadStartTime.elapsed() : 0;
    if (ok)
        qCDebug(lcBrowser) << "page loaded in" << elapsed << "ms" << url().toString();
    else
        qCDebug(lcBrowser) << "page loaded in" << elapsed << "ms" << url().toString() << "with error";
    mProgress = 0;
}

void WBWebView::downloadRequested(const QNetworkRequest &request)
{
    WBBrowserWindow::downloadManager()->download(request, false);
}

void WBWebView::openLinkInNewTab()
{
    // Runs the same page action as the menu's first entry. The page answers it through
    // createWindow, where new windows become tabs.
    pageAction(QWebPage::OpenLinkInNewWindow)->trigger();
}

void WBWebView::contextMenuEvent(QContextMenuEvent *event)
{
    // Only links get the menu built here; elsewhere the base class shows its own.
    const QWebHitTestResult hit = page()->mainFrame()->hitTestContent(event->pos());
    if (hit.linkUrl().isEmpty()) {
        WBWebTrapWebView::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.setStyleSheet(QStringLiteral("color: #ebebeb"));
    menu.addAction(pageAction(QWebPage::OpenLinkInNewWindow));
    menu.addAction(tr("Open in New Tab"), this, &WBWebView::openLinkInNewTab);
    menu.addSeparator();
    menu.addAction(pageAction(QWebPage::DownloadLinkToDisk));
    menu.addSeparator();
    menu.addAction(pageAction(QWebPage::CopyLinkToClipboard));
    if (page()->settings()->testAttribute(QWebSettings::DeveloperExtrasEnabled))
        menu.addAction(pageAction(QWebPage::InspectElement));
    menu.exec(mapToGlobal(event->pos()));
}

void WBWebView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        WBWebTrapWebView::wheelEvent(event);
        return;
    }
    // Two notches away from the user give 240 / 120 = 2 and take the text from 1.0 to 1.2; turning
    // back gives a negative count and smaller text.
    const int notches = event->angleDelta().y() / wheelNotch;
    setTextSizeMultiplier(textSizeMultiplier() + notches * textSizeStep);
    event->accept();
}

void WBWebView::mousePressEvent(QMouseEvent *event)
{
    // Must come before the base call: the press may lead to a link navigation, and the page then
    // decides by these values.
    mPage->setPressedButtons(event->buttons());
    mPage->setKeyboardModifiers(event->modifiers());
    WBWebTrapWebView::mousePressEvent(event);
}

void WBWebView::mouseReleaseEvent(QMouseEvent *event)
{
    WBWebTrapWebView::mouseReleaseEvent(event);
    // The page goes first, and only a release it did not accept loads the selection. The buttons
    // come from the press, since a release event no longer lists the button just let go.
    if (event->isAccepted() || !(mPage->pressedButtons() & Qt::MiddleButton))
        return;
    const QUrl url(QApplication::clipboard()->text(QClipboard::Selection));
    // A scheme is required because a plain selected word also parses as a valid, relative URL.
    // Where the platform has no mouse selection the text is empty and nothing loads.
    if (!url.isEmpty() && url.isValid() && !url.scheme().isEmpty())
        loadUrl(url);
}

void WBWebView::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape during a load is taken; otherwise the key goes on to the page.
    // isLoading() is already true while the server has not answered, so a slow load can be stopped
    // too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && mPage->isLoading()) {
        mPage->triggerAction(QWebPage::Stop);
        event->accept();
        return;
    }
    WBWebTrapWebView::keyPressEvent(event);
}
