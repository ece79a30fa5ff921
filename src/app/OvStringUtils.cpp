#include "OvStringUtils.h"

#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

int lastNumberOf(const QString &name)
{
    static const QRegularExpression numberBeforeDot(QStringLiteral("\\D(\\d+)\\."));
    QRegularExpressionMatch match;
    if (name.lastIndexOf(numberBeforeDot, -1, &match) < 0)
        return -1;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QStringList sortByLastDigit(const QStringList &names)
{
    QStringList unique = names;
    unique.removeDuplicates();
    QVector<QPair<int, QString>> keyed;
    keyed.reserve(unique.size());
    for (const QString &name : qAsConst(unique))
        keyed.append({lastNumberOf(name), name});
    std::sort(keyed.begin(), keyed.end());
    QStringList result;
    result.reserve(keyed.size());
    for (const auto &entry : qAsConst(keyed))
        result << entry.second;
    return result;
}

QString toCanonicalUuid(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

QString toUtcIsoDateTime(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QDateTime fromUtcIsoDate(const QString &text)
{
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return QDateTime();
    return dateTime.toLocalTime();
}

int treeWidgetItemHeight(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (!tree || !item)
        return 0;
    int height = tree->visualItemRect(item).height();
    if (item->isExpanded()) {
        for (int i = 0; i < item->childCount(); ++i)
            height += treeWidgetItemHeight(tree, item->child(i));
    }
    return height;
}
