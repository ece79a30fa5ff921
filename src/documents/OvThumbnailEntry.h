#pragma once

#include <QtGlobal>

class QGraphicsItem;
class OvSceneThumbnailNavigPixmap;
class OvSceneThumbnailProxyWidget;
class OvThumbnailTextItem;

// One page of the board's page strip: its picture (or live view) and its
// caption, both held by the strip's scene, and the margin it keeps.
class OvThumbnailEntry
{
public:
    OvThumbnailEntry(OvSceneThumbnailNavigPixmap *pixmap, OvThumbnailTextItem *caption);
    OvThumbnailEntry(OvSceneThumbnailProxyWidget *proxy, OvThumbnailTextItem *caption);

    QGraphicsItem *thumbnail() const { return mThumbnail; }
    void setThumbnail(QGraphicsItem *thumbnail) { mThumbnail = thumbnail; }
    OvThumbnailTextItem *caption() const { return mCaption; }
    int border() const { return mBorder; }
    void setBorder(int border) { mBorder = border; }

    // Fits the picture into the cell at row and column, enlarging it where it
    // is smaller, with the caption centred under it.
    void place(int row, int column, qreal width, qreal height);

private:
    QGraphicsItem *mThumbnail;
    OvThumbnailTextItem *mCaption;
    int mBorder = 0;
};
