/*
 * Adapts the web engine's page to a browser with tabs. Navigation requests pass through
 * acceptNavigationRequest, which sends some clicks to a new tab and otherwise records the main
 * frame's address as the one being loaded. Content the engine cannot show arrives in
 * handleUnsupportedContent, which ends in a mail program, the current document, an error page or
 * the download list. The recorded address is used there to decide whether the address line must go
 * back and whether a failed reply belongs to the main frame.
 */
#include "browser/WBWebPage.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QQueue>
#include <QUiLoader>
#include <QWebFrame>

namespace {

const char errorPageResource[] = ":/webbrowser/notfound.html";
const char pdfContentType[] = "application/pdf";
const char widgetContentType[] = "application/widget";

// One list shared by all pages, created on first use and empty until setAllowedPluginClasses
// replaces it.
QStringList &pluginAllowList()
{
    static QStringList classes;
    return classes;
}

// The media type of a Content-Type header, without its parameters.
QString mediaType(const QNetworkReply *reply)
{
    // For example "Application/PDF; charset=binary" becomes "application/pdf"; a missing header
    // gives an empty string.
    const QString header = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    return header.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

} // namespace

WBWebPage::WBWebPage(QObject *parent)
    : OvWebPage(parent)
{
    setNetworkAccessManager(OvNetworkAccessManager::defaultAccessManager());
    connect(this, &QWebPage::unsupportedContent, this, &WBWebPage::handleUnsupportedContent);
    connect(this, &QWebPage::loadStarted, this, [this] { setLoading(true); });
    connect(this, &QWebPage::loadFinished, this, [this] { setLoading(false); });
}

// Stop and Reload are kept opposite. Besides the load signals, an accepted main frame navigation
// calls this, so Stop is available before loadStarted arrives.
void WBWebPage::setLoading(bool loading)
{
    mLoading = loading;
    action(Stop)->setEnabled(loading);
    action(Reload)->setEnabled(!loading);
}

void WBWebPage::setAllowedPluginClasses(const QStringList &classes)
{
    pluginAllowList() = classes;
}

QStringList WBWebPage::allowedPluginClasses()
{
    return pluginAllowList();
}

WBBrowserWindow *WBWebPage::mainWindow() const
{
    for (QObject *ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto *window = qobject_cast<WBBrowserWindow *>(ancestor))
            return window;
    }
    return nullptr;
}

// This climbs the widget parents from the view, whereas mainWindow climbs the object parents of
// the page. Either gives null when no such ancestor exists, and callers have to check.
WBTabWidget *WBWebPage::tabWidget() const
{
    for (QWidget *ancestor = view(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *tabs = qobject_cast<WBTabWidget *>(ancestor))
            return tabs;
    }
    return nullptr;
}

bool WBWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    // Ctrl or the middle button alone asks for a new tab, and Shift in addition makes it current:
    // Ctrl+click leaves the present tab in front, Ctrl+Shift+click switches to the new one.
    const bool newTabAsked = mKeyboardModifiers.testFlag(Qt::ControlModifier) || mPressedButtons == Qt::MiddleButton;
    if (type == NavigationTypeLinkClicked && newTabAsked) {
        if (WBTabWidget *tabs = tabWidget()) {
            if (WBWebView *view = tabs->newTab(mKeyboardModifiers.testFlag(Qt::ShiftModifier)))
                view->load(request);
        }
        // The remembered input is used up here, so that a later navigation is not taken for
        // another request for a tab.
        mKeyboardModifiers = Qt::NoModifier;
        mPressedButtons = Qt::NoButton;
        return false;
    }
    // Frames inside the page load without changing the address shown for it.
    if (frame == mainFrame()) {
        mLoadingUrl = request.url();
        emit loadingUrl(mLoadingUrl);
    }
    const bool accepted = OvWebPage::acceptNavigationRequest(frame, request, type);
    if (accepted && frame == mainFrame())
        setLoading(true);
    return accepted;
}

QWebPage *WBWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    WBTabWidget *tabs = tabWidget();
    WBWebView *view = tabs ? tabs->newTab(true) : nullptr;
    // Null tells the engine that no window was made.
    return view ? view->page() : nullptr;
}

QObject *WBWebPage::createPlugin(const QString &classId, const QUrl &url, const QStringList &paramNames,
                                 const QStringList &paramValues)
{
    Q_UNUSED(url);
    Q_UNUSED(paramNames);
    Q_UNUSED(paramValues);
    // The class name comes from the page's own markup, so just the exact names on the list get as
    // far as the loader; an empty list refuses them all.
    if (!pluginAllowList().contains(classId)) {
        qWarning() << "a page asked for the plug-in class" << classId << "which is not allowed";
        return nullptr;
    }
    QUiLoader loader;
    return loader.createWidget(classId, view(), QString());
}

void WBWebPage::handleUnsupportedContent(QNetworkReply *reply)
{
    if (!reply)
        return;
    // The engine hands the reply over: the download list takes it and saves
    // what it brings; every other way ends it here.
    const QUrl url = reply->url();
    // If no program takes the mail address, the reply goes on through the checks below.
    if (url.scheme() == QLatin1String("mailto") && QDesktopServices::openUrl(url)) {
        reply->deleteLater();
        return;
    }

    const QString contentType = mediaType(reply);
    // The question is put for PDF content only. Choosing the download returns false, and the reply
    // continues to the error check and the download list.
    if (contentType == QLatin1String(pdfContentType) && addPdfToCurrentDocument(reply->request().url())) {
        // The document fetches the PDF again from its address, so this transfer is not needed.
        reply->abort();
        showPageAddress(reply);
        reply->deleteLater();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        showErrorPage(reply);
        reply->deleteLater();
        return;
    }
    const QString folder =
        contentType == QLatin1String(widgetContentType) ? OvSettings::userGipLibraryDirectory() : QString();
    showPageAddress(reply);
    WBBrowserWindow::downloadManager()->handleUnsupportedContent(reply, false, folder);
}

void WBWebPage::showPageAddress(const QNetworkReply *reply)
{
    // The page stays where it was: its address line goes back to it from
    // the address of the link that became a download.
    const QUrl asked = reply->request().url();
    // Both addresses are compared because a redirect makes the reply's final address differ from
    // the requested one. A reply matching neither, such as one for an inner frame, leaves the
    // address line alone.
    if (asked != mLoadingUrl && reply->url() != mLoadingUrl)
        return;
    mLoadingUrl = mainFrame()->url();
    emit loadingUrl(mLoadingUrl);
}

bool WBWebPage::addPdfToCurrentDocument(const QUrl &url)
{
    QWidget *over = mainWindow();
    if (!over)
        over = view() ? view()->window() : nullptr;
    QMessageBox question(over);
    question.setIcon(QMessageBox::Question);
    question.setText(tr("Download PDF Document: would you prefer to download the PDF file or add it to the current "
                        "Tremando document?"));
    question.addButton(tr("Download"), QMessageBox::AcceptRole);
    QPushButton *add = question.addButton(tr("Add to Current Document"), QMessageBox::AcceptRole);
    question.exec();
    // Both buttons have the same role, so the clicked button itself is compared; anything but the
    // adding button counts as a download.
    if (question.clickedButton() != add)
        return false;
    if (OvApplication::applicationController)
        OvApplication::applicationController->showBoard();
    if (OvApplication::boardController)
        OvApplication::boardController->downloadURL(url, QString(), QPointF(0, 0), QSize(), false, false, 0);
    return true;
}

QString WBWebPage::errorPage(const QUrl &url, const QString &errorText)
{
    QFile file(QString::fromLatin1(errorPageResource));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "the error page" << errorPageResource << "could not be read";
        // Callers get an empty text then and show a blank page.
        return QString();
    }
    const QString page = QString::fromLatin1(file.readAll());
    const QString address = url.toString();
    // The three values go in with one call because that replaces the markers in a single pass.
    // With chained calls the "%2" in an address containing "%2F" would be taken for a marker.
    // Escaping makes markup in the address or message appear as text.
    return page.arg(tr("Error loading page: %1").arg(address).toHtmlEscaped(), errorText.toHtmlEscaped(),
                    address.toHtmlEscaped());
}

bool WBWebPage::supportsExtension(Extension extension) const
{
    // The engine asks here first and calls extension() for error pages only if the answer is true.
    return extension == ErrorPageExtension || OvWebPage::supportsExtension(extension);
}

bool WBWebPage::extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output)
{
    if (extension != ErrorPageExtension)
        return OvWebPage::extension(extension, option, output);
    const auto *error = static_cast<const ErrorPageExtensionOption *>(option);
    auto *page = static_cast<ErrorPageExtensionReturn *>(output);
    // Loads the browser stopped itself (a link opened in a tab, content
    // handed to the download list) are no errors to show.
    if (!error || !page || error->domain == WebKit
        || (error->domain == QtNetwork && error->error == QNetworkReply::OperationCanceledError))
        return false;
    // The bytes must be in the encoding named below, or characters outside ASCII would be garbled.
    page->content = errorPage(error->url, error->errorString).toUtf8();
    page->contentType = QStringLiteral("text/html");
    page->encoding = QStringLiteral("UTF-8");
    page->baseUrl = error->url;
    return true;
}

void WBWebPage::showErrorPage(QNetworkReply *reply)
{
    const QUrl url = reply->url();
    const QString html = errorPage(url, reply->errorString());
    // Searches the frames level by level from the main frame and puts the error into the first one
    // whose address is that of the failed reply.
    QQueue<QWebFrame *> frames;
    frames.enqueue(mainFrame());
    while (!frames.isEmpty()) {
        QWebFrame *frame = frames.dequeue();
        if (frame->url() == url) {
            frame->setHtml(html, url);
            return;
        }
        for (QWebFrame *child : frame->childFrames())
            frames.enqueue(child);
    }
    // A frame still has its old address if the failed load never replaced its content, so the
    // search can miss the main frame; the recorded address catches that case.
    if (mLoadingUrl == url)
        mainFrame()->setHtml(html, url);
}
