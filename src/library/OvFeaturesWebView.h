#pragma once

#include "library/OvFeature.h"

#include <QUrl>
#include <QWidget>

class QWebView;
class OvWidgetOlvaneAPI;

// The library's search page: a web view on the search page of the
// settings (Library/SearchPageAddress). The board's scripting object is the
// page's window object "pelorin" only while the page shown comes from that
// page's origin: any other page of the view, followed by a link or a
// redirect, sees none. The object works on the page the board shows.
class OvFeaturesWebView : public QWidget
{
    Q_OBJECT

public:
    OvFeaturesWebView(QWidget *parent, const char *name = "OvFeaturesWebView");
    ~OvFeaturesWebView() override;

    // Loads the search page; the element is not used.
    void showElement(const OvFeature &element);
    QWebView *webView() const { return mWebView; }
    // The address the search page is loaded from.
    static QUrl searchPageAddress();
    // Whether an address is of the search page's origin.
    static bool isSearchOrigin(const QUrl &address);

public slots:
    void onLoadFinished(bool ok);
    void javaScriptWindowObjectCleared();

private:
    void exposeScriptingObject();

    QWebView *mWebView;
    OvWidgetOlvaneAPI *mScriptingObject;
};
