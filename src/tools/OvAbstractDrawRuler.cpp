/*
 * Gives the measuring tools their shared behaviour: screen scale, colours, cursors, control
 * buttons, turning and ink along an edge. A concrete tool passes its graphics item to create, and
 * later calls work on that item through mItem. Hovering with a drawing tool registers the object
 * with the user's drawing controller, and hiding, moving to another scene or deletion takes it out
 * again. Strokes then run through drawAlongEdge to the page scene.
 */
#include "tools/OvAbstractDrawRuler.h"

#include "app/OvGeometryUtils.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "palettes/OvResources.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"
#include "scene/OvNotStoredKey.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGraphicsSvgItem>

namespace {

// The tools' colours on dark and on light pages.
const QColor darkDrawColor(255, 255, 255, OvAbstractDrawRuler::drawTransparency);
const QColor lightDrawColor(51, 51, 51, OvAbstractDrawRuler::drawTransparency);
const QColor darkFillColor(181, 181, 181, OvAbstractDrawRuler::fillTransparency);
const QColor lightFillColor(114, 114, 114, OvAbstractDrawRuler::fillTransparency);
const QColor darkMiddleFillColor(221, 221, 221, OvAbstractDrawRuler::fillTransparency);
const QColor lightMiddleFillColor(195, 195, 195, OvAbstractDrawRuler::fillTransparency);

// Resolutions outside this range are what broken or virtual screens report.
constexpr int lowestPlausibleDpi = 20;
constexpr int highestPlausibleDpi = 600;

} // namespace

// Zero means no override.
int OvAbstractDrawRuler::sPixelsPerMillimeterOverride = 0;

OvAbstractDrawRuler::OvAbstractDrawRuler()
    : pixelsPerMillimeter(screenPixelsPerMillimeter())
{
}

// Read once in the constructor, so a later override leaves existing tools at their old scale.
int OvAbstractDrawRuler::screenPixelsPerMillimeter()
{
    if (sPixelsPerMillimeterOverride > 0)
        return sPixelsPerMillimeterOverride;
    const QWidget *desktop = QApplication::desktop();
    return pixelsPerMillimeterFor(desktop->physicalDpiX(), desktop->physicalDpiY(), desktop->logicalDpiX(),
                                  desktop->logicalDpiY());
}

OvAbstractDrawRuler::~OvAbstractDrawRuler()
{
    // The derived part is already destroyed here, so a concrete tool has to release itself in its
    // own destructor as well.
    releaseActiveRuler();
}

int OvAbstractDrawRuler::pixelsPerMillimeterFor(int physicalDpiX, int physicalDpiY, int logicalDpiX, int logicalDpiY)
{
    const auto plausible = [](int dpi) { return dpi >= lowestPlausibleDpi && dpi <= highestPlausibleDpi; };
    // One bad axis rejects both physical values: 0 and 96 fall back to the logical pair. With 25.4
    // mm to the inch, 96 dpi gives 3.78, rounded to 4. The lower bound of 1 keeps later divisions
    // by this value valid even if the logical resolution is 0.
    int dpi = (physicalDpiX + physicalDpiY) / 2;
    if (!plausible(physicalDpiX) || !plausible(physicalDpiY))
        dpi = (logicalDpiX + logicalDpiY) / 2;
    return std::max(1, qRound(dpi / OvGeometryUtils::inchSize));
}

void OvAbstractDrawRuler::overridePixelsPerMillimeter(int value)
{
    // Negative values become 0 and so switch the override off.
    sPixelsPerMillimeterOverride = std::max(0, value);
}

// Must run before the tool is used: closing, turning and hovering use mItem, and updateCloseButton
// uses closeButton, without a null check.
void OvAbstractDrawRuler::create(QGraphicsItem &item)
{
    mItem = &item;
    item.setFlag(QGraphicsItem::ItemIsMovable, true);
    item.setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    item.setAcceptHoverEvents(true);
    closeButton = addControlButton(QStringLiteral(":/images/closeTool.svg"), &item);
    item.setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::DrawingToolScope);
    item.setFlag(QGraphicsItem::ItemIsSelectable, false);
}

QRadialGradient OvAbstractDrawRuler::bodyGradient(const QPointF &centre, qreal radius) const
{
    // The focal point equals the centre, so the colours spread evenly in all directions.
    QRadialGradient gradient(centre, radius, centre);
    gradient.setColorAt(0, fillColor());
    gradient.setColorAt(1, middleFillColor());
    return gradient;
}

void OvAbstractDrawRuler::closeTool()
{
    // Hiding comes first: the item change it triggers lets go of the active ruler before listeners
    // hear of the closing.
    mItem->hide();
    emit hidden();
}

void OvAbstractDrawRuler::markPageModified()
{
    if (auto *page = qobject_cast<OvGraphicsScene *>(mItem->scene()))
        page->setModified(true);
}

QGraphicsSvgItem *OvAbstractDrawRuler::addControlButton(const QString &image, QGraphicsItem *parent)
{
    auto *button = new QGraphicsSvgItem(image, parent);
    // The parent item owns the button. It starts hidden, and its data keys keep it on the control
    // layer and out of what is stored.
    button->setVisible(false);
    button->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    button->setData(OvGraphicsItemData::NotStoredKey, true);
    return button;
}

void OvAbstractDrawRuler::turnAboutRotationCenter(qreal angle)
{
    // QTransform applies the last call first: a point moves by -c, turns, and moves back, so c
    // stays in place. Combining puts this turn before the item's existing transform, which is why
    // c is in item coordinates.
    const QPointF c = rotationCenter();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(angle);
    turn.translate(-c.x(), -c.y());
    mItem->setTransform(turn, true);
}

QCursor OvAbstractDrawRuler::turnedResizeCursor(const QLineF &sceneEdge)
{
    return turnedCursor(QStringLiteral(":/images/cursors/resize.png"), sceneEdge);
}

QCursor OvAbstractDrawRuler::turnedCursor(const QString &picture, const QLineF &sceneEdge)
{
    const QPixmap image(picture);
    QTransform turn;
    // QLineF measures angles counterclockwise and QTransform turns clockwise on screen, hence the
    // minus: an edge rising at 30 degrees turns the picture by -30.
    turn.rotate(-sceneEdge.angle());
    return QCursor(image.transformed(turn, Qt::SmoothTransformation), image.width() / 2, image.height() / 2);
}

int OvAbstractDrawRuler::graduationHeight(int mm)
{
    // Whole centimetres are tested first because they are multiples of the half centimetre too: 20
    // gets the centimetre height, 15 the half centimetre, 13 the millimetre, and 0 counts as a
    // centimetre.
    if (mm % OvGeometryUtils::millimetersPerCentimeter == 0)
        return OvGeometryUtils::centimeterGraduationHeight;
    if (mm % OvGeometryUtils::millimetersPerHalfCentimeter == 0)
        return OvGeometryUtils::halfCentimeterGraduationHeight;
    return OvGeometryUtils::millimeterGraduationHeight;
}

void OvAbstractDrawRuler::drawAlongEdge(const QPointF &pointerScenePoint, const QPointF &edgeScenePoint, qreal width,
                                        bool starting)
{
    auto *page = mItem ? qobject_cast<OvGraphicsScene *>(mItem->scene()) : nullptr;
    if (!page)
        return;
    // The pointer decides the user, not the edge point, which may be clamped to a place in another
    // user's half.
    const int user = userAtSceneX(pointerScenePoint.x());
    if (starting)
        page->moveTo(edgeScenePoint, 0);
    // The first call draws from the start point to itself, and is straight for the marker as well.
    const bool straight = starting || stylusToolOf(user) != OvStylusTool::Marker;
    page->drawLineTo(edgeScenePoint, width, straight, user, 0);
}

bool OvAbstractDrawRuler::takeDrawingToolHover(int user, int tool)
{
    // Without a drawing tool, cursor and active ruler stay untouched, and the false result leaves
    // the hover event to the caller.
    if (!OvDrawingController::isDrawingTool(tool))
        return false;
    mItem->setCursor(drawRulerLineCursor());
    becomeActiveRulerOf(user);
    return true;
}

void OvAbstractDrawRuler::StartLine(const QPointF &, qreal)
{
}

void OvAbstractDrawRuler::DrawLine(const QPointF &, qreal)
{
}

void OvAbstractDrawRuler::EndLine()
{
}

void OvAbstractDrawRuler::updateCloseButton()
{
    const OvBoardServices *board = OvBoardServices::instance();
    const qreal scale = board->systemScaleFactor() * board->currentZoom();
    // At a system scale of 1 and a zoom of 2 the ratio is 0.5. It is set before closeButtonRect is
    // asked, since a tool's rectangle may depend on it; a scale of 0 falls back to 1.
    antiScaleRatio = scale > 0 ? 1 / scale : 1.0;
    closeButton->setTransform(QTransform::fromScale(antiScaleRatio, antiScaleRatio));
    closeButton->setPos(closeButtonRect().topLeft());
}

QCursor OvAbstractDrawRuler::moveCursor() const
{
    return Qt::SizeAllCursor;
}

QCursor OvAbstractDrawRuler::rotateCursor() const
{
    return OvResources::resources()->rotateCursor;
}

QCursor OvAbstractDrawRuler::closeCursor() const
{
    return Qt::ArrowCursor;
}

QCursor OvAbstractDrawRuler::drawRulerLineCursor() const
{
    return OvResources::resources()->drawLineRulerCursor;
}

bool OvAbstractDrawRuler::onDarkBackground() const
{
    // A tool without a page takes the light page's colours.
    const auto *page = mItem ? qobject_cast<const OvGraphicsScene *>(mItem->scene()) : nullptr;
    return page && page->isDarkBackground();
}

QColor OvAbstractDrawRuler::drawColorOn(bool darkBackground)
{
    return darkBackground ? darkDrawColor : lightDrawColor;
}

QColor OvAbstractDrawRuler::fillColorOn(bool darkBackground)
{
    return darkBackground ? darkFillColor : lightFillColor;
}

QColor OvAbstractDrawRuler::middleFillColorOn(bool darkBackground)
{
    return darkBackground ? darkMiddleFillColor : lightMiddleFillColor;
}

QFont OvAbstractDrawRuler::labelFont()
{
    QFont labels(QStringLiteral("Arial"));
    labels.setPixelSize(16);
    return labels;
}

QColor OvAbstractDrawRuler::drawColor() const
{
    return drawColorOn(onDarkBackground());
}

QColor OvAbstractDrawRuler::fillColor() const
{
    return fillColorOn(onDarkBackground());
}

QColor OvAbstractDrawRuler::middleFillColor() const
{
    return middleFillColorOn(onDarkBackground());
}

QFont OvAbstractDrawRuler::font() const
{
    return labelFont();
}

int OvAbstractDrawRuler::userAtSceneX(qreal sceneX)
{
    return OvBoardServices::instance()->userIndexAtSceneX(mItem ? mItem->scene() : nullptr, sceneX);
}

int OvAbstractDrawRuler::stylusToolOf(int user) const
{
    return OvDrawingController::drawingController(user)->stylusTool();
}

void OvAbstractDrawRuler::becomeActiveRulerOf(int user)
{
    OvDrawingController::drawingController(user)->setActiveRuler(this);
}

void OvAbstractDrawRuler::releaseActiveRuler()
{
    OvDrawingController::releaseActiveRuler(this);
}

void OvAbstractDrawRuler::toolItemChanged(int change, bool visible)
{
    // ItemSceneChange arrives before the item leaves its scene, so the tool lets go while the old
    // page still holds it. Being shown changes nothing: a hover makes the tool active.
    const bool leavesInk = (change == QGraphicsItem::ItemVisibleHasChanged && !visible)
                           || change == QGraphicsItem::ItemSceneChange;
    if (leavesInk)
        releaseActiveRuler();
}
