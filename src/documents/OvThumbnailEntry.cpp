/*
 * Lays out one cell of a grid: scales the picture to fit, centres it, and puts the caption below.
 * The picture is measured first, since its scaled height decides where both end up.
 */
#include "documents/OvThumbnailEntry.h"

#include "documents/OvSceneThumbnailNavigPixmap.h"
#include "documents/OvSceneThumbnailProxyWidget.h"
#include "documents/OvThumbnailTextItem.h"

#include <QFontMetrics>
#include <QTextDocument>

OvThumbnailEntry::OvThumbnailEntry(OvSceneThumbnailNavigPixmap *pixmap, OvThumbnailTextItem *caption)
    : mThumbnail(pixmap)
    , mCaption(caption)
{
}

OvThumbnailEntry::OvThumbnailEntry(OvSceneThumbnailProxyWidget *proxy, OvThumbnailTextItem *caption)
    : mThumbnail(proxy)
    , mCaption(caption)
{
}

void OvThumbnailEntry::place(int row, int column, qreal width, qreal height)
{
    // Each row is taller by this much, so an entry without a caption gets a smaller row pitch than
    // one with a caption.
    const int labelSpacing = mCaption ? QFontMetrics(mCaption->font()).lineSpacing() + 20 : 0;
    if (!mThumbnail)
        return;

    const QRectF bounds = mThumbnail->boundingRect();
    const int w = int(bounds.width());
    const int h = int(bounds.height());
    // The tighter side decides: a 400 by 200 picture in a 100 by 75 cell gets min(0.25, 0.375) =
    // 0.25. An empty picture keeps scale 1, which avoids dividing by zero.
    const qreal scale = w > 0 && h > 0 ? qMin(width / w, height / h) : 1;
    mThumbnail->setTransform(QTransform::fromScale(scale, scale));
    if (auto *thumbnail = dynamic_cast<OvThumbnail *>(mThumbnail)) {
        thumbnail->setColumn(column);
        thumbnail->setRow(row);
    }
    const qreal x = mBorder + (width - w * scale) / 2 + column * (width + mBorder);
    const qreal y = mBorder + row * (height + mBorder + labelSpacing) + (height - h * scale) / 2;
    mThumbnail->setPos(x, y);

    if (mCaption) {
        const QFontMetrics metrics(mCaption->font());
        // From the caption's own text, so that a wider strip shows more of it.
        const QString elided = metrics.elidedText(mCaption->unelidedText(), Qt::ElideRight, int(width));
        const int textWidth = metrics.horizontalAdvance(elided);
        // The caption elides its own text to the room it gets.
        mCaption->setWidth(textWidth + 2 * mCaption->document()->documentMargin());
        // The picture's height cancels out of the sum, so the caption starts 5 below the cell's
        // bottom for flat and tall pictures alike.
        mCaption->setPos(mBorder + (width - textWidth) / 2 + column * (width + mBorder),
                         y + (h * scale + height) / 2 + 5);
    }
}
