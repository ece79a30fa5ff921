#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsPixmapItem>
#include <QObject>
#include <QString>

class OvGraphicsItemDelegate;

// A raster picture on a board page. Its opacity is a property so that the
// scene can fade it in.
class OvGraphicsPixmapItem : public QObject, public QGraphicsPixmapItem, public OvItem, public OvGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    enum { Type = OvGraphicsItemType::PixmapItemType };

    explicit OvGraphicsPixmapItem(QGraphicsItem *parent = nullptr);
    ~OvGraphicsPixmapItem() override;

    int type() const override { return Type; }

    void setUuid(const QUuid &uuid) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    // Through a pointer of this class, the page scene or null.
    OvGraphicsScene *scene() override;

    // The document's file that holds the picture, relative to the document's
    // folder; items showing one picture may share it. Empty: the page writer
    // names the file after the item.
    QString storedFile() const { return mStoredFile; }
    void setStoredFile(const QString &file) { mStoredFile = file; }

    qreal opacity() const { return QGraphicsPixmapItem::opacity(); }
    void setOpacity(qreal opacity) { QGraphicsPixmapItem::setOpacity(opacity); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The picture shown under the pointer while an item is dragged out of the
    // board: about 100 pixels wide, the height in proportion.
    static QPixmap dragPicture(const QPixmap &picture);
    // Hands the delegate the payload and picture of the next drag of an item showing image.
    static void prepareDrag(OvGraphicsItemDelegate *delegate, const QImage &image);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QString mStoredFile;
};
