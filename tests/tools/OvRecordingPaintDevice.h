#pragma once

// A paint device that keeps what was painted on it: the lines and the texts
// with their places, so that a test reads a tool's graduations as numbers.

#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTextItem>

struct OvRecordedText
{
    QString text;
    // Centre of the text's advance on its baseline.
    qreal centreX;
    qreal baselineY;
};

class OvRecordingPaintEngine : public QPaintEngine
{
public:
    OvRecordingPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            mTransform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Bodies and outlines are not kept; without these the engine's defaults
    // hand polygons back and forth for ever.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines.append(mTransform.map(lines[i]));
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines.append(mTransform.map(QLineF(lines[i])));
    }
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        const QPointF at = mTransform.map(p);
        texts.append({textItem.text(), at.x() + textItem.width() / 2, at.y()});
    }

    QList<QLineF> lines;
    QList<OvRecordedText> texts;

private:
    QTransform mTransform;
};

class OvRecordingPaintDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }

    mutable OvRecordingPaintEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};
