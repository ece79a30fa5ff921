#include "browser/WBBrowserWindow.h"

#include "app/OvApplication.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBHistoryManager.h"
#include "mainwindow/OvMainWindow.h"

#include <QPointer>

WBDownloadManager *WBBrowserWindow::downloadManager()
{
    static QPointer<WBDownloadManager> downloads;
    if (!downloads)
        downloads = new WBDownloadManager(OvApplication::mainWindow);
    return downloads;
}

WBHistoryManager *WBBrowserWindow::historyManager()
{
    // Installed here rather than by every store: the web engine deletes the
    // parentless history it held when it is given another, and when the
    // application ends (which saves what is pending).
    static QPointer<WBHistoryManager> history;
    if (!history) {
        history = new WBHistoryManager();
        QWebHistoryInterface::setDefaultInterface(history);
    }
    return history;
}
