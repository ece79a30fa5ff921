#pragma once

// Page files and page scenes shared by the page file tests.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include "../scene/OvInkTestSupport.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvPolygonElementScanner.h"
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

// The point lists of every run the scanner takes out of the bytes, read
// where it is told to: per polygon its points, or "other form" for a list
// left to the reader.
inline QStringList readPointLists(const QByteArray &bytes, OvPolygonElementScanner::PointReading reading)
{
    QByteArray text = bytes;
    QBuffer source(&text);
    source.open(QIODevice::ReadOnly);
    OvPolygonElementScanner scanner(&source, nullptr, reading);
    const QByteArray passed = scanner.readAll();
    QStringList lists;
    for (int runs = passed.count(("<?" + scanner.runTarget() + ' ').toLatin1()); runs > 0; --runs) {
        const OvPolygonElementScanner::Run run = scanner.takeRun();
        for (int polygon = 0; polygon < run.polygonEnds.size(); ++polygon) {
            const int count = run.pointCounts.at(polygon);
            QString list = count < 0 ? QStringLiteral("other form") : QString();
            for (int i = 0; i < count; ++i) {
                const QPointF point = run.points.at(run.pointStarts.at(polygon) + i);
                // Every bit of the numbers.
                list += QStringLiteral("%1,%2 ").arg(point.x(), 0, 'g', 17).arg(point.y(), 0, 'g', 17);
            }
            lists.append(list);
        }
    }
    return lists;
}

} // namespace OvPageTest
