#pragma once

#include "browser/WBWebTrapWebView.h"

#include <QElapsedTimer>
#include <QString>
#include <QUrl>

class QNetworkRequest;
class WBWebPage;

// The view of one browser tab: owns its page, keeps the load progress and
// the last status text, offers a link menu, zooms text with Ctrl and the
// wheel, loads the selection on a middle click and hands downloads to the
// browser's download list.
class WBWebView : public WBWebTrapWebView
{
    Q_OBJECT

public:
    explicit WBWebView(QWidget *parent = nullptr);
    ~WBWebView() override;

    WBWebPage *webPage() const { return mPage; }
    // The view's address, or the one last asked for while the page has none yet.
    QUrl url() const;
    void loadUrl(const QUrl &url);
    QString lastStatusBarText() const { return mStatusBarText; }
    int progress() const { return mProgress; }

public slots:
    void setProgress(int progress);
    void loadFinished(bool ok);
    void loadStarted();
    void setStatusBarText(const QString &text);
    void downloadRequested(const QNetworkRequest &request);
    void openLinkInNewTab();

protected:
    // Escape stops a load, as Stop on the toolbar does.
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString mStatusBarText;
    QUrl mInitialUrl;
    int mProgress = 0;
    WBWebPage *mPage;
    QElapsedTimer mLoadStartTime;
};
