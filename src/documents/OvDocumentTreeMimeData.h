#pragma once

#include <QList>
#include <QMimeData>
#include <QModelIndex>

// Drag payload of rows of the documents tree; only understood inside the program.
class OvDocumentTreeMimeData : public QMimeData
{
    Q_OBJECT

public:
    QList<QModelIndex> indexes() const { return mIndexes; }
    void setIndexes(const QList<QModelIndex> &indexes) { mIndexes = indexes; }

private:
    QList<QModelIndex> mIndexes;
};
