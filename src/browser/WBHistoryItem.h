#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One visit of the browser's history.
class WBHistoryItem
{
public:
    WBHistoryItem() = default;
    explicit WBHistoryItem(const QString &url, const QDateTime &dateTime = QDateTime(),
                           const QString &title = QString())
        : title(title)
        , url(url)
        , dateTime(dateTime)
    {
    }

    bool operator==(const WBHistoryItem &other) const
    {
        return other.title == title && other.url == url && other.dateTime == dateTime;
    }
    bool operator!=(const WBHistoryItem &other) const { return !(*this == other); }

    // The later visit sorts first, so an ascending sort puts the newest first.
    bool operator<(const WBHistoryItem &other) const { return dateTime > other.dateTime; }

    // Empty until the page's title is known.
    QString title;
    QString url;
    // Local time.
    QDateTime dateTime;
};

Q_DECLARE_METATYPE(WBHistoryItem)
