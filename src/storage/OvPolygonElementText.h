#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QTransform>
#include <QUuid>

// The attributes of "polygon" elements, put together as bytes: a drawn page
// holds these by the ten thousand, and their numbers, colours and uuids need
// no escaping, where the XML writer would encode every name and value by
// itself. It keeps the texts of the transform and of the two-decimal number
// made last, which the next polygon of a stroke most likely repeats. It
// touches nothing but what it is handed and its own texts, so each thread
// that formats polygons keeps one of its own.
class OvPolygonElementText
{
public:
    // What a polygon element holds, but for its item action and identity.
    struct Polygon
    {
        const QPointF *points = nullptr;
        int pointCount = 0;
        QTransform sceneTransform;
        QColor color;
        QColor onDarkBackground;
        QColor onLightBackground;
        bool evenOddFill = true;
    };

    OvPolygonElementText();

    // The points, transform, colours, opacity and fill rule, then the z
    // value unless it is empty.
    void appendStyle(QByteArray &text, const Polygon &polygon, const QByteArray &zValue);
    // The uuid, then the parent's unless it is empty.
    static void appendIdentity(QByteArray &text, const QUuid &uuid, const QByteArray &parentUuid);

    // The outline opacity of a translucent polygon of the given fill alpha.
    static double strokeOpacityOfAlpha(double alpha);
    // "x,y " for every point after consecutive duplicates are dropped.
    static void appendPointsText(QByteArray &text, const QPointF *points, int count);

private:
    const QByteArray &transformText(const QTransform &transform);
    const QByteArray &twoDecimalsText(qreal value);

    qreal mTransformValues[6] = {};
    QByteArray mTransformText;
    qreal mTwoDecimalsValue = 0;
    QByteArray mTwoDecimalsText;
};
