#pragma once

#include <QWebPage>

// The page of every web view the program makes itself: one user agent for
// every address, and the page's console messages in the debug log.
class OvWebPage : public QWebPage
{
    Q_OBJECT

public:
    explicit OvWebPage(QObject *parent = nullptr);
    ~OvWebPage() override;

protected:
    void javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceID) override;
    QString userAgentForUrl(const QUrl &url) const override;

private:
    QString mDefaultUserAgent;
};
