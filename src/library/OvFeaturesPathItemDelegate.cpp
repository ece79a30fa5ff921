/*
 * Draws a folder of the path bar as its picture, with an arrow before it, and without text. The
 * base class's painting is not called, so neither selection nor focus is drawn.
 */
#include "library/OvFeaturesPathItemDelegate.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

#include <QPainter>

namespace {

constexpr int thumbnailHeight = 30;

} // namespace

OvFeaturesPathItemDelegate::OvFeaturesPathItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , mArrow(QStringLiteral(":images/navig_arrow.png"))
{ }

QString OvFeaturesPathItemDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    Q_UNUSED(value);
    Q_UNUSED(locale);
    return QString();
}

void OvFeaturesPathItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const OvFeature element = index.data(OvFeaturesModel::FeatureRole).value<OvFeature>();
    // The arrow starts 10 pixels left of this rectangle, in the gap before the item, and the
    // picture 5 pixels inside it.
    const QRect r = option.rect;
    // Every folder but the root and the favourites comes from the one
    // before it.
    if (!element.fullPath().isEmpty())
        painter->drawPixmap(r.left() - 10, r.center().y() - 5, mArrow);
    // Scaling keeps the proportions: a picture of 120 by 60 is drawn as 60 by 30.
    const QImage thumbnail = element.thumbnail();
    if (!thumbnail.isNull()) {
        painter->drawImage(QPoint(r.left() + 5, r.center().y() - 5),
                           thumbnail.scaledToHeight(thumbnailHeight, Qt::SmoothTransformation));
    }
}
