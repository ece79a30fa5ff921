#pragma once

#include "browser/WBHistoryItem.h"

#include <QList>
#include <QWebHistoryInterface>

#include <functional>

class OvAutoSaver;
class QTimer;
class QUrl;
class WBHistoryFilterModel;
class WBHistoryModel;
class WBHistoryTreeModel;

// The browser's history of visited pages, newest first: the web engine's
// history interface (it asks which links were visited and reports every
// visit), kept in the file "history" of the data directory and emptied of
// visits older than a number of days. Owns the models the address
// completion and the history menu read. New visits are appended to the
// file; anything else that changes the list rewrites it whole.
class WBHistoryManager : public QWebHistoryInterface
{
    Q_OBJECT
    Q_PROPERTY(int historyLimit READ historyLimit WRITE setHistoryLimit)

public:
    static inline const QString settingsGroup = QStringLiteral("history");
    static inline const QString historyLimitKey = QStringLiteral("historyLimit");
    static constexpr int defaultHistoryLimit = 30;
    // The expiry timer waits at most a week, so that a clock set forward is
    // noticed within that time.
    static constexpr int longestExpiryWaitSeconds = 7 * 24 * 60 * 60;

    // Where the time of a visit and of the expiry comes from.
    using Clock = std::function<QDateTime()>;

    // Without a clock, the local time.
    explicit WBHistoryManager(QObject *parent = nullptr, Clock clock = Clock());
    ~WBHistoryManager() override;

    bool historyContains(const QString &url) const override;
    void addHistoryEntry(const QString &url) override;

    QList<WBHistoryItem> entries() const;
    void replaceEntries(const QList<WBHistoryItem> &entries, bool loadedAndSorted = false);
    void addEntry(const WBHistoryItem &item);
    void updateEntryTitle(const QUrl &url, const QString &title);

    int historyLimit() const;
    void setHistoryLimit(int limit);

    WBHistoryModel *listModel() const;
    WBHistoryFilterModel *filterModel() const;
    WBHistoryTreeModel *treeModel() const;

public slots:
    void clear();
    void loadSettings();

signals:
    void historyReset();
    void entryAdded(const WBHistoryItem &item);
    void entryRemoved(const WBHistoryItem &item);
    void entryUpdated(int offset);

private slots:
    void save();
    void checkForExpired();

private:
    static QString filePath();
    void loadFile();
    // The visit the file ends with is no longer known: the next save
    // rewrites the file whole.
    void forgetLastSaved();
    bool writeAll(const QString &path);
    bool append(const QString &path, int count);

    OvAutoSaver *mSaver = nullptr;
    int mHistoryLimit = defaultHistoryLimit;
    QTimer *mExpiryTimer = nullptr;
    QList<WBHistoryItem> mHistory;
    // The newest visit known to be in the file, by address and time (an
    // address alone recurs); an empty address means a full rewrite is due.
    WBHistoryItem mLastSaved;
    // The file is a regular one too large to read: it is left as it is.
    bool mKeepFile = false;
    WBHistoryModel *mListModel = nullptr;
    WBHistoryFilterModel *mFilterModel = nullptr;
    WBHistoryTreeModel *mTreeModel = nullptr;
    Clock mClock;
};
