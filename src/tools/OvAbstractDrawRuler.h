#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLineF>
#include <QObject>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSvgItem;
class QPainter;

// What the measuring tools that can be drawn along share: the colours of the
// page's dark or light background, the cursors of their zones, the label
// font, the screen's pixels per millimetre, the close button kept at one
// on-screen size whatever the zoom, and the strokes along an edge. A tool is
// also a page item: each concrete tool adds a graphics item and the item
// mix-in. While a drawing tool hovers it, the tool is that user's active
// ruler and the page scene hands the user's ink to StartLine and DrawLine.
class OvAbstractDrawRuler : public QObject
{
    Q_OBJECT

public:
    OvAbstractDrawRuler();
    ~OvAbstractDrawRuler() override;

    // The item set-up of every such tool: movable, sending its geometry
    // changes, taking hover events, with a hidden close button, in the
    // drawing tools' layer; a tool is moved, never selected.
    void create(QGraphicsItem &item);

    virtual void StartLine(const QPointF &scenePoint, qreal width);
    virtual void DrawLine(const QPointF &scenePoint, qreal width);
    virtual void EndLine();
    virtual QGraphicsScene *scene() = 0;
    virtual void rotateAroundCenter(qreal angle) = 0;
    virtual QPointF rotationCenter() const = 0;
    virtual QRectF closeButtonRect() const = 0;
    virtual void paintGraduations(QPainter *painter) = 0;

    // Pixels per millimetre from a screen's physical and logical resolutions:
    // a missing or implausible physical one gives way to the logical one, and
    // the result is at least 1.
    static int pixelsPerMillimeterFor(int physicalDpiX, int physicalDpiY, int logicalDpiX, int logicalDpiY);
    // The value every tool made afterwards takes instead of the desktop's;
    // 0 measures the desktop again.
    static void overridePixelsPerMillimeter(int value);
    // What a tool made now measures with: the override, else the desktop's.
    static int screenPixelsPerMillimeter();

    // The colours of every measuring tool, the compass's too, on a dark or a light page.
    static QColor drawColorOn(bool darkBackground);
    static QColor fillColorOn(bool darkBackground);
    static QColor middleFillColorOn(bool darkBackground);
    static QFont labelFont();
    // A cursor picture turned with a tool's edge, given in scene
    // coordinates, its hot spot in the middle.
    static QCursor turnedCursor(const QString &image, const QLineF &sceneEdge);

    // The tool's own graphics item, as given to create.
    QGraphicsItem *toolItem() const { return mItem; }
    int pixelsPerMillimeterValue() const { return pixelsPerMillimeter; }
    qreal buttonScale() const { return antiScaleRatio; }

    static constexpr int leftEdgeMargin = 10;
    static constexpr int roundingRadius = 5;
    static constexpr int rotationRadius = 15;
    static constexpr int degreeToQtAngleUnit = 16;
    static constexpr int fillTransparency = 127;
    static constexpr int drawTransparency = 192;

signals:
    // The user closed the tool with its close button.
    void hidden();

protected:
    void updateCloseButton();

    QCursor moveCursor() const;
    QCursor rotateCursor() const;
    QCursor closeCursor() const;
    QCursor drawRulerLineCursor() const;

    QColor drawColor() const;
    QColor fillColor() const;
    QColor middleFillColor() const;
    QFont font() const;

    // The split user at a scene x, by the board view's rule.
    int userAtSceneX(qreal sceneX);
    int stylusToolOf(int user) const;
    // Makes the tool the user's active ruler, or lets it go in every
    // controller that holds it: a hidden, removed or deleted tool must never
    // take ink.
    void becomeActiveRulerOf(int user);
    void releaseActiveRuler();
    // What every tool does when it is shown, hidden or moved to another
    // scene; the concrete tools call it from their itemChange.
    void toolItemChanged(int change, bool visible);

    // A hidden child button of the tool on the control layer, off the display screen.
    static QGraphicsSvgItem *addControlButton(const QString &image, QGraphicsItem *parent);
    // Turns the tool's item by the angle about its rotation centre.
    void turnAboutRotationCenter(qreal angle);
    // The resize cursor along an edge of the tool, given in scene coordinates.
    static QCursor turnedResizeCursor(const QLineF &sceneEdge);
    // The tick height of a millimetre mark, or of a degree mark.
    static int graduationHeight(int mm);
    // The round tools' body: from the fill colour at the centre to the middle fill colour at the radius.
    QRadialGradient bodyGradient(const QPointF &centre, qreal radius) const;
    // The close button's work: the tool leaves the page's face but stays on the page.
    void closeTool();
    // A release on the tool changes what the page holds.
    void markPageModified();
    // Ink along the edge: the edge point starts the stroke or goes on with
    // it, for the user at the pointer's scene x. The marker builds its
    // stroke segment by segment, the others redraw one straight segment.
    void drawAlongEdge(const QPointF &pointerScenePoint, const QPointF &edgeScenePoint, qreal width, bool starting);
    // A drawing tool entering the tool: its cursor and the user's ink follow the tool.
    bool takeDrawingToolHover(int user, int tool);

    bool showButtons = false;
    QGraphicsSvgItem *closeButton = nullptr;
    qreal antiScaleRatio = 1.0;
    int pixelsPerMillimeter;

private:
    bool onDarkBackground() const;

    QGraphicsItem *mItem = nullptr;

    static int sPixelsPerMillimeterOverride;
};
