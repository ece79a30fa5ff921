/*
 * Maintains the ordered list of a stroke's polygons and judges from their nominal widths whether
 * the stroke varied in width.
 */
#include "scene/OvGraphicsStroke.h"

#include "scene/OvGraphicsPolygonItem.h"

void OvGraphicsStroke::addPolygon(OvGraphicsPolygonItem *polygon)
{
    mPolygons.removeOne(polygon);
    mPolygons.append(polygon);
}

void OvGraphicsStroke::remove(OvGraphicsPolygonItem *polygon)
{
    mPolygons.removeOne(polygon);
}

bool OvGraphicsStroke::hasPressure() const
{
    if (mPolygons.size() <= 2)
        return false;
    const qreal firstWidth = mPolygons.first()->nominalWidth();
    // Widths of 3, 3 and 5 give true at the third polygon, as does a polygon without a nominal
    // width.
    for (const OvGraphicsPolygonItem *polygon : mPolygons) {
        if (!polygon->hasNominalWidth() || polygon->nominalWidth() != firstWidth)
            return true;
    }
    return false;
}
