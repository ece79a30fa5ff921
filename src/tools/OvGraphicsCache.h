#pragma once

#include "scene/OvItemEnums.h"

#include <QGraphicsRectItem>

class OvGraphicsScene;

// The spotlight mask of a page: it darkens the page around a hole. Each page
// scene has at most one. Not done yet: the hole, its shape and its moving.
class OvGraphicsCache : public QGraphicsRectItem
{
public:
    enum { Type = OvGraphicsItemType::CacheItemType };

    // The scene's mask, made on the first request.
    static OvGraphicsCache *instance(OvGraphicsScene *scene);
    ~OvGraphicsCache() override;

    int type() const override { return Type; }

private:
    explicit OvGraphicsCache(OvGraphicsScene *scene);

    OvGraphicsScene *mScene;
};
