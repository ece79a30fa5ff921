/*
 * Works on plain percentages: normalized makes a list the editing functions can take, and
 * toConstraints turns their result back into table constraints. Those functions take a sum of 100
 * for granted and return a new list, leaving their input alone.
 */
#include "scene/OvTextTableColumns.h"

namespace OvTextTableColumns {

QVector<qreal> distribute(int columns)
{
    return columns > 0 ? QVector<qreal>(columns, 100.0 / columns) : QVector<qreal>();
}

QVector<qreal> normalized(const QVector<QTextLength> &constraints, int columns)
{
    // A count mismatch, or a single length that is not a percentage, discards the whole set for
    // equal shares.
    if (constraints.size() != columns)
        return distribute(columns);
    QVector<qreal> widths;
    widths.reserve(columns);
    for (const QTextLength &length : constraints) {
        if (length.type() != QTextLength::PercentageLength)
            return distribute(columns);
        widths.append(length.rawValue());
    }
    return widths;
}

QVector<qreal> insertColumn(const QVector<qreal> &widths, int index, bool after)
{
    const qreal current = widths.at(index);
    // The new column counts as a second copy of the current one, so everything is scaled by the
    // enlarged total: 60, 40 with a column after index 1 gives about 42.9, 28.6, 28.6.
    const qreal total = current + 100.0;
    QVector<qreal> result;
    result.reserve(widths.size() + 1);
    for (qreal width : widths)
        result.append(width / total * 100.0);
    result.insert(after ? index + 1 : index, current / total * 100.0);
    return result;
}

QVector<qreal> deleteColumn(const QVector<qreal> &widths, int index)
{
    // Dividing by the remaining share restores the sum: 50, 30, 20 without the first becomes 60,
    // 40.
    const qreal rest = 100.0 - widths.at(index);
    QVector<qreal> result = widths;
    result.removeAt(index);
    // Nothing left to scale up when the removed column was the whole width.
    if (rest <= 0)
        return distribute(result.size());
    for (qreal &width : result)
        width = width / rest * 100.0;
    return result;
}

QVector<qreal> setColumnWidth(const QVector<qreal> &widths, int index, qreal percent)
{
    QVector<qreal> result = widths;
    // Taken from the old widths: setting the first of 50, 30, 20 to 60 leaves 24 and 16.
    const qreal rest = 100.0 - widths.at(index);
    const int others = widths.size() - 1;
    for (int i = 0; i < result.size(); ++i) {
        if (i == index)
            result[i] = percent;
        else if (rest > 0)
            result[i] = result[i] / rest * (100.0 - percent);
        else
            // The other columns had no width to keep in proportion.
            result[i] = (100.0 - percent) / others;
    }
    return result;
}

QVector<QTextLength> toConstraints(const QVector<qreal> &widths)
{
    QVector<QTextLength> constraints;
    constraints.reserve(widths.size());
    for (qreal width : widths)
        constraints.append(QTextLength(QTextLength::PercentageLength, width));
    return constraints;
}

} // namespace OvTextTableColumns
