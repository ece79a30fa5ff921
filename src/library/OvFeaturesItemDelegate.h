#pragma once

#include <QStyledItemDelegate>

class QListView;

// The captions of the element list: names without the package suffixes
// ".wgt", ".wgs" and ".swf", cut with an ellipsis to the width of the list's
// grid.
class OvFeaturesItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    OvFeaturesItemDelegate(QObject *parent = nullptr, const QListView *listView = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    const QListView *mListView;
};
