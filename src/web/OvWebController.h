#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QUrl>

class OvMainWindow;
class QWidget;

// The controller of web mode. Not done yet: the browser, tutorial and editor
// windows, their toolbar, messages, the clipboard and page capture; with
// Web/UseExternalBrowser the browser is the system's.
class OvWebController : public QObject
{
    Q_OBJECT

public:
    explicit OvWebController(OvMainWindow *mainWindow);

    // 0 the web browser, 1 the tutorial, 2 the editor.
    void show(int instance);
    // The browser window of web mode; null while there is none (as with the
    // system's browser). Not done yet: the browser window, so always null.
    QWidget *currentWebBrowser() const { return nullptr; }
    void closing();
    void showTabAtTop(bool atTop);
    void loadUrl(const QString &url);
    void adaptToolBar();
    void showMessage(const QString &message, bool showSpinningWheel);
    void cut();
    void copy();
    void paste();

public slots:
    void screenLayoutChanged();

signals:
    void imageCaptured(const QPixmap &pixmap, bool pageMode, const QUrl &sourceUrl);
};
