/*
 * Turns the two byte counts stored on a row's column 0 into a style-drawn progress bar, leaving
 * the other columns unpainted.
 */
#include "palettes/OvDownloadProgressDelegate.h"

#include <QApplication>
#include <QStyleOptionProgressBar>

namespace {

constexpr int progressScale = 1000;

} // namespace

void OvDownloadProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    if (index.column() != 0)
        return;
    const qint64 received = index.data(Qt::UserRole).toLongLong();
    const qint64 total = index.data(Qt::UserRole + 1).toLongLong();

    QStyleOptionProgressBar bar;
    bar.rect = option.rect;
    bar.minimum = 0;
    // An unknown total keeps the maximum at 0, which the style shows as busy.
    bar.maximum = total > 0 ? progressScale : 0;
    // Multiplying before dividing keeps the fraction that integer division would drop: 3000000000
    // of 4000000000 bytes gives 750. The bound holds the bar at 1000 if more arrives than
    // announced.
    bar.progress = total > 0 ? int(qBound<qint64>(0, received * progressScale / total, progressScale)) : 0;
    bar.textVisible = false;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
}
