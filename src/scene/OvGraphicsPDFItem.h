/*
 * Combines the toolkit side of a PDF page with the board's item interfaces. Identity, quality and
 * copying override OvItem, while the mouse and change handlers bring in the delegate before the
 * base class.
 */
#pragma once

#include "pdf/GraphicsPDFItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

// One page of a PDF file on a board page, in the background z-layer.
class OvGraphicsPDFItem : public GraphicsPDFItem, public OvItem, public OvGraphicsItem
{
public:
    // The scene compares type() with this value during PDF export to leave these pages out of the
    // overlay.
    enum { Type = OvGraphicsItemType::PDFItemType };

    OvGraphicsPDFItem(PDFRenderer *renderer, int pageNumber, QGraphicsItem *parent = nullptr);
    ~OvGraphicsPDFItem() override;

    int type() const override { return Type; }

    void setUuid(const QUuid &uuid) override;
    void setRenderingQuality(int quality) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
