#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// The path bar's folders: small thumbnails joined by arrows, without
// captions, selection or focus frames.
class OvFeaturesPathItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OvFeaturesPathItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    QPixmap mArrow;
};
