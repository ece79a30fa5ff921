#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QByteArray>
#include <QGraphicsSvgItem>

class OvGraphicsPixmapItem;

// A vector drawing on a board page. It keeps the bytes it was made from, for
// its copies and the page file.
class OvGraphicsSvgItem : public QGraphicsSvgItem, public OvItem, public OvGraphicsItem
{
public:
    enum { Type = OvGraphicsItemType::SvgItemType };

    explicit OvGraphicsSvgItem(const QString &filePath, QGraphicsItem *parent = nullptr);
    explicit OvGraphicsSvgItem(const QByteArray &svgData, QGraphicsItem *parent = nullptr);
    ~OvGraphicsSvgItem() override;

    int type() const override { return Type; }

    // A new picture item showing the drawing; the caller owns it.
    virtual OvGraphicsPixmapItem *toPixmapItem() const;

    QByteArray fileData() const { return mFileData; }

    void setUuid(const QUuid &uuid) override;
    void setRenderingQuality(int quality) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void init();
    // The drawing's view box rendered onto a transparent picture of its size.
    QImage createImage() const;

    QByteArray mFileData;
};
