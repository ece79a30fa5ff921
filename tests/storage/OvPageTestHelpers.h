#pragma once

// Page files and page scenes shared by the page file tests.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

#include <algorithm>

#include "../scene/OvInkTestSupport.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvPolygonElementRun.h"
#include "storage/OvPolygonElementScanner.h"
#include "storage/OvSvgSubsetAdaptor.h"

namespace OvPageTest {

// Takes what is written and keeps the largest single write, as the page's
// file would be handed it.
class WriteRecorder : public QIODevice
{
public:
    WriteRecorder() { open(QIODevice::WriteOnly); }
    QByteArray bytes;
    qint64 largestWrite = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        largestWrite = std::max(largestWrite, size);
        bytes.append(data, int(size));
        return size;
    }
};

// The polygons as one strokes group's run written inside an "svg" element.
inline QByteArray writtenAsOneGroup(const OvPackedPolygons &polygons, qint64 &largestWrite)
{
    OvPolygonElementRun::Group group;
    group.polygons = polygons;
    group.zValue = "2";
    group.uuid = "6b0e2c53-6f43-4b0e-9d57-3c7cfd1e7a10";
    for (int i = 0; i < polygons.size(); ++i)
        group.polygonUuids.append(polygons.uuid(i));
    OvPolygonElementRun run;
    run.append(std::move(group));
    WriteRecorder device;
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeNamespace(QStringLiteral("urn:x-test-page"), QStringLiteral("ov"));
    writer.writeStartElement(QStringLiteral("svg"));
    run.write(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    largestWrite = device.largestWrite;
    return device.bytes;
}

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
