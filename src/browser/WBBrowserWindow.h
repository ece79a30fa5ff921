#pragma once

#include <QWidget>

class WBDownloadManager;
class WBHistoryManager;

// The window of the built-in browser. Not done yet: the window itself (its
// tabs, toolbar, history menus and address guessing); only the browser's
// process-wide download list and history store stand.
class WBBrowserWindow : public QWidget
{
    Q_OBJECT

public:
    // Made on the first call, with the main window as parent.
    static WBDownloadManager *downloadManager();
    // Made on the first call, without parent, and installed as the web
    // engine's history.
    static WBHistoryManager *historyManager();
};
