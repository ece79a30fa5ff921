#pragma once

#include <QItemDelegate>

// Paints a download's progress row as the style's progress bar. The sizes of
// the row are stored in bytes (Qt::UserRole received, Qt::UserRole + 1 the
// total) and drawn in thousandths, so downloads of 2 GB and more show right.
class OvDownloadProgressDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
