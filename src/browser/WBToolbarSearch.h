#pragma once

#include "browser/WBSearchLineEdit.h"

#include <QUrl>

class OvAutoSaver;
class QAction;
class QStringListModel;

// The web-search box of a browser toolbar: remembers the recent searches
// (newest first) in the settings group "toolbarsearch", offers them in the
// magnifier's menu and as inline completion, and on Return turns the text
// into a request to the web search service.
class WBToolbarSearch : public WBSearchLineEdit
{
    Q_OBJECT

public:
    explicit WBToolbarSearch(QWidget *parent = nullptr);
    ~WBToolbarSearch() override;

    QStringList recentSearches() const;
    // The search service's address for the text.
    static QUrl searchUrl(const QString &text);

signals:
    void search(const QUrl &url);

public slots:
    void clear();
    void searchNow();
    void save();
    void aboutToShowMenu();
    void triggeredMenuAction(QAction *action);

public:
    void load();

private:
    OvAutoSaver *mAutoSaver;
    int mMaxSavedSearches = 10;
    QStringListModel *mStringListModel;
};
