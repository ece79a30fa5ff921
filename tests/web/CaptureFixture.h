/*
 * Points the fixture server at the web test data and loads pages without a proxy, waiting for the
 * result.
 */
#pragma once

#include "OvFixtureServer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebPage>

// The fixture server over tests/web/data, and a page loaded from it.
inline OvFixtureServer::Options webDataServer()
{
    OvFixtureServer::Options options;
    options.staticDir = QStringLiteral(OV_TEST_DATA);
    return options;
}

inline bool loadPage(QWebPage &page, const QUrl &url)
{
    page.networkAccessManager()->setProxy(QNetworkProxy::NoProxy);
    // Connected before load() so that the signal cannot be missed; ten seconds without it count as
    // failure.
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(url);
    return loaded.wait(10000) && loaded.first().first().toBool();
}
