#pragma once

#include <QTextLength>
#include <QVector>

// The column arithmetic of text tables: every table holds one percentage
// width constraint per column, and the widths add up to 100.
namespace OvTextTableColumns {

// One percentage per column: the constraints as they are when there is one
// percentage per column, else equal shares.
QVector<qreal> normalized(const QVector<QTextLength> &constraints, int columns);
// A new column at index (after: index + 1) takes the share of column index.
QVector<qreal> insertColumn(const QVector<qreal> &widths, int index, bool after);
// The others share out the removed column's width; widths must hold two or more.
QVector<qreal> deleteColumn(const QVector<qreal> &widths, int index);
QVector<qreal> distribute(int columns);
// Column index becomes percent wide; the others keep their proportions.
QVector<qreal> setColumnWidth(const QVector<qreal> &widths, int index, qreal percent);
QVector<QTextLength> toConstraints(const QVector<qreal> &widths);

} // namespace OvTextTableColumns
