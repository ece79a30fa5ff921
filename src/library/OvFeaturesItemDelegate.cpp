/*
 * Shortens captions only as they are displayed, leaving the model's names alone; without a list
 * view the suffixes still go, but nothing is cut.
 */
#include "library/OvFeaturesItemDelegate.h"

#include <QFontMetrics>
#include <QListView>

OvFeaturesItemDelegate::OvFeaturesItemDelegate(QObject *parent, const QListView *listView)
    : QStyledItemDelegate(parent)
    , mListView(listView)
{ }

QString OvFeaturesItemDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    Q_UNUSED(locale);
    QString text = value.toString();
    for (const char *suffix : {".wgt", ".wgs", ".swf"})
        text.remove(QLatin1String(suffix));
    if (!mListView)
        return text;
    // Font and grid are read on each call, so later changes count.
    return QFontMetrics(mListView->font()).elidedText(text, Qt::ElideRight, mListView->gridSize().width());
}
