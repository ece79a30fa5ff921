#pragma once

#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

// One download request, copied freely: where the result goes, what to fetch
// and, for content placed on a page or dropped onto a web widget, where and
// how.
struct sDownloadFileDesc
{
    // Receiver of the finished download: 0 board, 1 library, 2 web widget.
    int destination = 0;
    // Shown in the download list.
    QString name;
    // Given by the download manager when the request is queued.
    int id = 0;
    int totalSize = 0;
    int currentSize = 0;
    // A URL, a "file://" URL or an absolute local path.
    QString sourceUrl;
    // The address the content came from, as the requester gives it.
    QString contentSourceUrl;
    QString contentTypeHeader;
    // The user waits for it: it goes ahead of the others.
    bool modal = false;
    QPointF position;
    QSize size;
    bool isBackground = false;
    // Of a drop onto a web widget, replayed on the downloaded file.
    QPoint dropPoint;
    Qt::DropActions dropActions;
    Qt::MouseButtons dropMouseButtons;
    Qt::KeyboardModifiers dropModifiers;
};

Q_DECLARE_METATYPE(sDownloadFileDesc)
