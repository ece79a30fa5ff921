#pragma once

#include <QList>

class OvGraphicsPolygonItem;

// The polygons one continuous stroke produced, in the order they were drawn.
// The stroke does not own its polygons; the last polygon to leave it
// destroys it.
class OvGraphicsStroke
{
public:
    OvGraphicsStroke() = default;
    OvGraphicsStroke(const OvGraphicsStroke &) = delete;
    OvGraphicsStroke &operator=(const OvGraphicsStroke &) = delete;
    virtual ~OvGraphicsStroke() = default;

    // Moves the polygon to the end when it is already there.
    void addPolygon(OvGraphicsPolygonItem *polygon);
    // Appends a polygon that is not in the stroke yet, without looking for
    // it: a stroke of many polygons is then built in time linear in them.
    void appendPolygon(OvGraphicsPolygonItem *polygon) { mPolygons.append(polygon); }
    void remove(OvGraphicsPolygonItem *polygon);
    QList<OvGraphicsPolygonItem *> polygons() const { return mPolygons; }

    // Whether the stroke was drawn with changing widths, as a pressure
    // sensitive pen draws; a stroke of two polygons or fewer never is.
    bool hasPressure() const;

private:
    QList<OvGraphicsPolygonItem *> mPolygons;
};
