#pragma once

#include "scene/OvItemEnums.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QSizeF>

class OvGraphicsScene;

// The spotlight mask of a page: it darkens the page in the mask colour around
// a hole, a circle or a square. Each page scene has at most one. Not done
// yet: moving the hole with the pointer and what the two modes do with it.
class OvGraphicsCache : public QGraphicsRectItem
{
public:
    enum { Type = OvGraphicsItemType::CacheItemType };
    // The item data under which the mask carries its name.
    static constexpr int nameKey = 32;
    static inline const QString name = QStringLiteral("Cache");
    enum Shape { Circle = 0, Square = 1 };

    // The scene's mask, made on the first request.
    static OvGraphicsCache *instance(OvGraphicsScene *scene);
    // Whether the mask still exists; compares, never follows the pointer.
    static bool exists(const OvGraphicsCache *cache);
    ~OvGraphicsCache() override;

    int type() const override { return Type; }

    QColor maskColor() const { return mMaskColor; }
    void setMaskColor(const QColor &color);
    int maskShape() const { return mMaskShape; }
    void setMaskShape(int shape);
    int mode() const { return mMode; }
    // 0 "On Click", 1 "Persistent"; only a persistent mask follows the hover.
    void setMode(int mode);

    // The hole in page units.
    int shapeWidth() const { return int(mShapeSize.width()); }
    int shapeHeight() const { return int(mShapeSize.height()); }
    void setShapeWidth(int width);
    void setShapeHeight(int height);
    // A size in pixels of the control view: the hole keeps it on the screen
    // at the view's present zoom.
    void setShapeSize(const QSize &viewSize);
    QPointF holeCenter() const { return rect().center(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    explicit OvGraphicsCache(OvGraphicsScene *scene);
    void storeShapeSize();

    OvGraphicsScene *mScene;
    QColor mMaskColor;
    int mMaskShape = Circle;
    int mMode = 0;
    QSizeF mShapeSize;
};
