#include "browser/WBHistoryManager.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvSettingsFile.h"
#include "browser/OvAutoSaver.h"
#include "browser/OvBrowserState.h"
#include "browser/OvHistoryFile.h"
#include "browser/WBHistoryFilterModel.h"
#include "browser/WBHistoryModel.h"
#include "browser/WBHistoryTreeModel.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

WBHistoryManager::WBHistoryManager(QObject *parent, Clock clock)
    : QWebHistoryInterface(parent)
    , mSaver(new OvAutoSaver(this))
    , mExpiryTimer(new QTimer(this))
    , mClock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{
    mExpiryTimer->setSingleShot(true);
    connect(mExpiryTimer, &QTimer::timeout, this, &WBHistoryManager::checkForExpired);
    connect(this, &WBHistoryManager::entryAdded, mSaver, &OvAutoSaver::changeOccurred);
    connect(this, &WBHistoryManager::entryRemoved, mSaver, &OvAutoSaver::changeOccurred);

    loadFile();

    mListModel = new WBHistoryModel(this, this);
    mFilterModel = new WBHistoryFilterModel(mListModel, this);
    mTreeModel = new WBHistoryTreeModel(mFilterModel, this);
}

WBHistoryManager::~WBHistoryManager()
{
    mSaver->saveIfNecessary();
}

bool WBHistoryManager::historyContains(const QString &url) const
{
    return mFilterModel->containsUrl(url);
}

void WBHistoryManager::addHistoryEntry(const QString &url)
{
    QUrl cleanUrl(url);
    cleanUrl.setPassword(QString());
    cleanUrl.setHost(cleanUrl.host().toLower());
    addEntry(WBHistoryItem(cleanUrl.toString(), mClock()));
}

QList<WBHistoryItem> WBHistoryManager::entries() const
{
    return mHistory;
}

void WBHistoryManager::replaceEntries(const QList<WBHistoryItem> &entries, bool loadedAndSorted)
{
    mHistory = entries;
    if (loadedAndSorted) {
        // Marked before the expiry runs, so that visits it drops from a
        // file just read make the next save rewrite the file without them.
        mLastSaved = mHistory.isEmpty() ? WBHistoryItem() : mHistory.first();
    } else {
        std::stable_sort(mHistory.begin(), mHistory.end());
        forgetLastSaved();
        mSaver->changeOccurred();
    }
    checkForExpired();
    emit historyReset();
}

void WBHistoryManager::addEntry(const WBHistoryItem &item)
{
    if (OvBrowserState::privateBrowsing())
        return;
    mHistory.prepend(item);
    emit entryAdded(item);
    if (mHistory.count() == 1)
        checkForExpired();
}

void WBHistoryManager::updateEntryTitle(const QUrl &url, const QString &title)
{
    for (int i = 0; i < mHistory.count(); ++i) {
        if (QUrl(mHistory.at(i).url) == url) {
            // Written by the next full rewrite: an appended visit keeps the
            // title it had when it was written.
            mHistory[i].title = title;
            mSaver->changeOccurred();
            emit entryUpdated(i);
            return;
        }
    }
}

int WBHistoryManager::historyLimit() const
{
    return mHistoryLimit;
}

void WBHistoryManager::setHistoryLimit(int limit)
{
    if (mHistoryLimit == limit)
        return;
    mHistoryLimit = limit;
    checkForExpired();
    mSaver->changeOccurred();
}

WBHistoryModel *WBHistoryManager::listModel() const
{
    return mListModel;
}

WBHistoryFilterModel *WBHistoryManager::filterModel() const
{
    return mFilterModel;
}

WBHistoryTreeModel *WBHistoryManager::treeModel() const
{
    return mTreeModel;
}

void WBHistoryManager::clear()
{
    mHistory.clear();
    forgetLastSaved();
    mSaver->changeOccurred();
    mSaver->saveIfNecessary();
    emit historyReset();
}

void WBHistoryManager::loadSettings()
{
    OvSettingsFile settings;
    settings.beginGroup(settingsGroup);
    mHistoryLimit = settings.value(historyLimitKey, defaultHistoryLimit).toInt();
}

void WBHistoryManager::checkForExpired()
{
    if (mHistoryLimit < 0 || mHistory.isEmpty())
        return;

    const QDateTime now = mClock();
    qint64 wait = 0;
    while (!mHistory.isEmpty()) {
        // The same time of day, the limit's number of days later.
        QDateTime expires = mHistory.last().dateTime;
        expires.setDate(expires.date().addDays(mHistoryLimit));
        wait = std::min<qint64>(now.secsTo(expires), longestExpiryWaitSeconds);
        if (wait > 0)
            break;
        const WBHistoryItem item = mHistory.takeLast();
        forgetLastSaved();
        emit entryRemoved(item);
    }
    if (wait > 0)
        mExpiryTimer->start(int(wait * 1000));
}

QString WBHistoryManager::filePath()
{
    return OvBrowserState::folder() + "/" + OvHistoryFile::fileName;
}

void WBHistoryManager::loadFile()
{
    loadSettings();

    const QString path = filePath();
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return;
    // Only a regular file is read: a pipe in its place would wait for a
    // writer and never let the start go on.
    QByteArray bytes;
    QString reason;
    if (!OvFileSystemUtils::readRegularFile(path, OvHistoryFile::maximumBytes, bytes, &reason)) {
        qWarning() << "Unable to open history file" << path;
        qCDebug(lcBrowser) << reason;
        // A file of visits too large to read is the user's all the same:
        // this run's visits are not written over it.
        mKeepFile = OvFileSystemUtils::isRegularFile(path);
        return;
    }

    const OvHistoryFile::Contents contents = OvHistoryFile::read(bytes);
    QList<WBHistoryItem> list;
    bool needToSort = false;
    WBHistoryItem lastInsertedItem;
    for (const WBHistoryItem &item : contents.records) {
        if (item == lastInsertedItem)
            continue;
        if (!list.isEmpty() && lastInsertedItem < item)
            needToSort = true;
        list.prepend(item);
        lastInsertedItem = item;
    }
    if (needToSort)
        std::stable_sort(list.begin(), list.end());

    replaceEntries(list, true);

    // A file out of order, or one whose end is damaged (where appended
    // records would be lost behind the damage), is written again whole.
    if (needToSort || contents.damaged) {
        forgetLastSaved();
        mSaver->changeOccurred();
    }
}

void WBHistoryManager::forgetLastSaved()
{
    mLastSaved = WBHistoryItem();
}

void WBHistoryManager::save()
{
    OvSettingsFile settings;
    settings.beginGroup(settingsGroup);
    // Written only when it changed: every write rewrites the settings file.
    if (!settings.contains(historyLimitKey) || settings.value(historyLimitKey).toInt() != mHistoryLimit)
        settings.setValue(historyLimitKey, mHistoryLimit);

    int unsaved = -1;
    if (!mLastSaved.url.isEmpty()) {
        for (int i = 0; i < mHistory.count(); ++i) {
            const WBHistoryItem &item = mHistory.at(i);
            if (item.url == mLastSaved.url && item.dateTime == mLastSaved.dateTime) {
                unsaved = i;
                break;
            }
        }
    }
    if (unsaved == 0)
        return;
    if (mKeepFile) {
        qWarning() << "History: not saving over the history file that could not be read" << filePath();
        return;
    }

    const QString folder = OvBrowserState::folder();
    if (!QDir().mkpath(folder))
        qWarning() << "History: cannot create the folder" << folder;
    const QString path = folder + "/" + OvHistoryFile::fileName;

    const bool saved = unsaved < 0 ? writeAll(path) : append(path, unsaved);
    // What failed is written again whole next time, so that nothing of it is
    // lost and no half-written record stays in the middle of the file.
    mLastSaved = saved && !mHistory.isEmpty() ? mHistory.first() : WBHistoryItem();
}

bool WBHistoryManager::writeAll(const QString &path)
{
    // Beside the old file and put in its place in one step: an interrupted
    // rewrite leaves the old file whole.
    OvSaveFile file(path, OvSaveFile::Access::Private);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Unable to open history file for saving" << file.fileName();
        return false;
    }
    if (!OvHistoryFile::write(&file, mHistory, mHistory.count())) {
        qWarning() << "History: error writing new history." << file.errorString() << path;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "History: error moving new history over old." << file.errorString() << path;
        return false;
    }
    return true;
}

bool WBHistoryManager::append(const QString &path, int count)
{
    QByteArray records;
    QBuffer buffer(&records);
    buffer.open(QIODevice::WriteOnly);
    OvHistoryFile::write(&buffer, mHistory, count);
    QString error;
    switch (OvSaveFile::appendToFile(path, records, OvSaveFile::Access::Private, &error)) {
    case OvSaveFile::AppendResult::Appended:
        return true;
    case OvSaveFile::AppendResult::NotARegularFile:
        // A link or a pipe in the file's place is replaced by the whole
        // history, which holds what was read through the link.
        return writeAll(path);
    case OvSaveFile::AppendResult::Failed:
        break;
    }
    qWarning() << "History: error appending to history." << error << path;
    return false;
}
