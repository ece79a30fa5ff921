#pragma once

// Page files and page scenes shared by the page file tests.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QString>

#include "../scene/OvInkTestSupport.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvSvgSubsetAdaptor.h"

namespace OvPageTest {

// A page file of the given root attributes and content, with the document
// namespace bound to "ov" and the older one to "old".
inline QByteArray pageFile(const QString &rootAttributes, const QString &content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "xmlns:ov=\"%1\" xmlns:old=\"%2\" version=\"1.1\" %3>\n%4\n</svg>\n")
        .arg(OvDocumentProxy::documentNamespaceUri, OvSvgSubsetAdaptor::olderDocumentNamespaceUri,
             rootAttributes, content)
        .toUtf8();
}

// A finished stroke: one strokes group holding the polygons, on the scene.
inline OvGraphicsStrokesGroup *addStroke(OvGraphicsScene *scene, const QList<QPolygonF> &polygons,
                                          const QColor &color, const QColor &dark, const QColor &light)
{
    auto *group = new OvGraphicsStrokesGroup();
    auto *stroke = new OvGraphicsStroke();
    for (const QPolygonF &points : polygons) {
        auto *polygon = new OvGraphicsPolygonItem(points);
        polygon->setColor(color);
        polygon->setColorOnDarkBackground(dark);
        polygon->setColorOnLightBackground(light);
        group->addToGroup(polygon);
        polygon->setStrokesGroup(group);
        polygon->setStroke(stroke);
    }
    scene->addItem(group, true);
    return group;
}

} // namespace OvPageTest
