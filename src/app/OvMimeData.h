#pragma once

#include <QList>
#include <QMimeData>

#include "app/OvMimeDataItem.h"

// Pages dragged inside the running program. The page format it announces
// carries no data: a receiver casts the payload with qobject_cast and reads
// items(), so another program sees the format and nothing else.
class OvMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit OvMimeData(const QList<OvMimeDataItem> &items);

    QList<OvMimeDataItem> items() const;

private:
    QList<OvMimeDataItem> m_items;
};
