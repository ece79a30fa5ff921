/*
 * Loads the search page from the settings in a web view and lends it the board's scripting object.
 * Two signals of the view, the clearing of the window object and the end of a load, lead to the
 * same origin check, and only a document that passes it receives the object. The object itself is
 * kept for the widget's whole life and is told whenever the board changes its scene.
 */
#include "library/OvFeaturesWebView.h"

#include "app/OvApplication.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "web/OvWidgetOlvaneAPI.h"

#include <QDebug>
#include <QFile>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebSecurityOrigin>
#include <QWebSettings>
#include <QWebView>

namespace {

const QString windowObjectName = QStringLiteral("pelorin");

} // namespace

OvFeaturesWebView::OvFeaturesWebView(QWidget *parent, const char *name)
    : QWidget(parent)
    , mWebView(new QWebView(this))
    , mScriptingObject(new OvWidgetOlvaneAPI(OvApplication::boardController
                                                 ? OvApplication::boardController->activeScene()
                                                 : nullptr,
                                             nullptr))
{
    setObjectName(QLatin1String(name));
    QFile styleSheet(QStringLiteral(":style.qss"));
    if (styleSheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    mWebView->setObjectName(QStringLiteral("SearchEngineView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mWebView);

    // What the search page may do is set on its own view: no other web view
    // of the program changes, and the clipboard stays out of its reach.
    QWebSettings *settings = mWebView->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, true);
    settings->setAttribute(QWebSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, true);
    settings->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, true);
    settings->setAttribute(QWebSettings::DnsPrefetchEnabled, true);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);

    connect(mWebView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &OvFeaturesWebView::javaScriptWindowObjectCleared);
    connect(mWebView, &QWebView::loadFinished, this, &OvFeaturesWebView::onLoadFinished);
    // The object works on the page the board shows, whichever it is now.
    if (OvBoardController *board = OvApplication::boardController) {
        // The scripting object is the connection's context, so Qt drops the connection when the
        // destructor deletes it and the lambda cannot run on a dead object.
        connect(board, &OvBoardController::activeSceneChanged, mScriptingObject,
                [this, board] { mScriptingObject->setScene(board->activeScene()); });
    }
}

OvFeaturesWebView::~OvFeaturesWebView()
{
    // addToJavaScriptWindowObject leaves ownership with Qt by default, so the frame does not
    // delete the object.
    delete mScriptingObject;
}

QUrl OvFeaturesWebView::searchPageAddress()
{
    return QUrl(OvSettings::settings()->librarySearchPageAddress->get().toString());
}

bool OvFeaturesWebView::isSearchOrigin(const QUrl &address)
{
    // An origin is scheme, host and port together: the same host over http does not match https,
    // another path does. A port left out on both sides compares as -1 and matches. A search
    // address without a host matches nothing.
    const QUrl search = searchPageAddress();
    return search.isValid() && !search.host().isEmpty() && address.scheme() == search.scheme()
        && address.host() == search.host() && address.port(-1) == search.port(-1);
}

void OvFeaturesWebView::showElement(const OvFeature &element)
{
    Q_UNUSED(element);
    mWebView->load(searchPageAddress());
}

void OvFeaturesWebView::exposeScriptingObject()
{
    QWebFrame *frame = mWebView->page()->mainFrame();
    // The origin of the document the frame holds now, wherever a link or a
    // redirect led it.
    const QWebSecurityOrigin origin = frame->securityOrigin();
    // The origin is rebuilt as an address for isSearchOrigin. A port of 0 means none was given, so
    // it is left out and compares as -1.
    QUrl address;
    address.setScheme(origin.scheme());
    address.setHost(origin.host());
    if (origin.port() > 0)
        address.setPort(origin.port());
    if (!isSearchOrigin(address)) {
        qCDebug(lcLibrary).noquote() << "The library's search page" << frame->url().toString(QUrl::RemoveUserInfo)
                           << "is not of the search origin; it gets no scripting object.";
        return;
    }
    frame->addToJavaScriptWindowObject(windowObjectName, mScriptingObject);
}

void OvFeaturesWebView::javaScriptWindowObjectCleared()
{
    // The window object is cleared before a new document's scripts run, and objects added earlier
    // are lost with it, so each document is checked afresh.
    exposeScriptingObject();
}

void OvFeaturesWebView::onLoadFinished(bool ok)
{
    if (ok && mScriptingObject)
        exposeScriptingObject();
}
