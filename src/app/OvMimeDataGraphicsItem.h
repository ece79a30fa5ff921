#pragma once

#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QUuid>

class QGraphicsScene;

// Board items copied to the clipboard, named by their uuid and the page they
// were copied from, never held: items may be destroyed while the payload
// waits on the clipboard (their page deleted, the undo history that kept a
// cut item freed), so the receiver looks each one up on its page when it
// pastes. The board's copy action adds the page-item format; a receiver casts
// the payload with qobject_cast and reads entries().
class OvMimeDataGraphicsItem : public QMimeData
{
    Q_OBJECT

public:
    struct Entry
    {
        QUuid uuid;
        QPointer<QGraphicsScene> scene;
    };

    explicit OvMimeDataGraphicsItem(const QList<Entry> &entries);

    // The entries whose page still exists, in the order they were given.
    QList<Entry> entries() const;

private:
    QList<Entry> m_entries;
};
