#include "iwb/OvIwbContentReader.h"

#include "iwb/OvIwbNames.h"
#include "iwb/OvIwbPointsFilter.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsSvgItem.h"
#include "storage/OvPlainDecimal.h"

#include <QColor>
#include <QDebug>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSvgGenerator>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace OvIwbNames;

namespace {

const QString cxAttribute = QStringLiteral("cx");
const QString cyAttribute = QStringLiteral("cy");
const QString rxAttribute = QStringLiteral("rx");
const QString ryAttribute = QStringLiteral("ry");

// A braced uuid is "{" and 36 hexadecimal digits and dashes and "}".
constexpr int bracedUuidLength = 38;

qreal number(const QDomElement &element, const QString &name)
{
    return OvIwbContentReader::numberOf(element, name);
}

// "2.5" is no integer and reads as 0.
int integer(const QDomElement &element, const QString &name)
{
    return int(OvIwbContentReader::boundedNumber(element.attribute(name).toInt()));
}

const QString noneValue = QStringLiteral("none");

} // namespace

QColor OvIwbContentReader::paintColor(const QString &colorText, const QString &opacityText)
{
    QColor color = colorFromString(colorText);
    double opacity = 0;
    bool ok = OvPlainDecimal::toNumber(opacityText.constData(), opacityText.size(), opacity);
    if (!ok)
        opacity = opacityText.toDouble(&ok);
    if (ok && color.isValid() && std::isfinite(opacity))
        color.setAlphaF(qBound(0.0, opacity, 1.0));
    return color;
}

namespace {

QColor elementColor(const QDomElement &element, const QString &colorName, const QString &opacityName)
{
    return OvIwbContentReader::paintColor(element.attribute(colorName), element.attribute(opacityName));
}

QColor optionalColor(const QDomElement &element, const QString &name)
{
    return element.hasAttribute(name) ? OvIwbContentReader::colorFromString(element.attribute(name)) : QColor();
}

} // namespace

QColor OvIwbContentReader::colorFromString(const QString &text)
{
    // Most colours of a package are "#rrggbb", which no expression need look at.
    static const QLatin1String rgbStart("rgb(");
    if (!text.startsWith(rgbStart))
        return QColor(text);
    // Each thread its own, as stroke colours are read beside the window.
    thread_local const QRegularExpression rgb(
        QStringLiteral("^rgb\\(([0-9]+%{0,1}),([0-9]+%{0,1}),([0-9]+%{0,1})\\)$"));
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch())
        return QColor(text);
    int components[3];
    for (int i = 0; i < 3; ++i) {
        QString component = match.captured(i + 1);
        const bool percent = component.endsWith(QLatin1Char('%'));
        if (percent)
            component.chop(1);
        // Digits without end would not fit an int: such a value is out of range as any above 255.
        bool ok = false;
        const int value = component.toInt(&ok);
        components[i] = !ok ? 256 : percent ? value * 255 / 100 : value;
    }
    return QColor(components[0], components[1], components[2], 255);
}

QTransform OvIwbContentReader::transformFromString(const QString &text, QGraphicsItem *item)
{
    static const QString numberPattern = QStringLiteral("([-+]{0,1}[0-9]*\\.{0,1}[0-9]*)");
    static const QRegularExpression rotate(QStringLiteral("^rotate\\( *%1 *\\)$").arg(numberPattern));
    static const QRegularExpression rotateAbout(
        QStringLiteral("^rotate\\( *%1 *, *%1 *, *%1 *\\)$").arg(numberPattern));
    // The second number may be empty itself: "translate(5)" moves across.
    static const QRegularExpression translate(QStringLiteral("^translate\\( *%1 *,*%1\\)$").arg(numberPattern));
    QTransform translation;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QRegularExpressionMatch match = rotate.match(part);
        if (match.hasMatch()) {
            if (item) {
                item->setTransformOriginPoint(0, 0);
                item->setTransform(QTransform(item->transform()).rotate(boundedNumber(match.captured(1).toDouble())));
            }
            continue;
        }
        match = rotateAbout.match(part);
        if (match.hasMatch()) {
            if (item) {
                item->setTransformOriginPoint(
                    QPointF(boundedNumber(match.captured(2).toDouble()), boundedNumber(match.captured(3).toDouble()))
                    - item->pos());
                item->setTransform(QTransform(item->transform()).rotate(boundedNumber(match.captured(1).toDouble())));
            }
            continue;
        }
        match = translate.match(part);
        if (match.hasMatch())
            translation.translate(boundedNumber(match.captured(1).toDouble()),
                                  boundedNumber(match.captured(2).toDouble()));
    }
    return translation;
}

namespace {

QString textOf(const QChar *characters, int size)
{
    return QString(characters, size);
}

QString textOf(const char *characters, int size)
{
    return QString::fromLatin1(characters, size);
}

template <typename Char>
qreal pointNumber(const Char *characters, int size)
{
    double plain = 0;
    if (OvPlainDecimal::toNumber(characters, size, plain))
        return OvIwbContentReader::boundedNumber(plain);
    return OvIwbContentReader::boundedNumber(textOf(characters, size).toDouble());
}

template <typename Char>
QPolygonF pointsOfText(const Char *characters, int size)
{
    QPolygonF points;
    // Pieces refer into the text, and no list is made of a point's: a page
    // holds hundreds of thousands of them.
    const auto blank = [characters](int at) { return characters[at] == ' '; };
    const auto comma = [characters](int at) { return characters[at] == ','; };
    // More pieces than a point with decimal commas has make no point either.
    constexpr int mostPieces = 5;
    // A drawn polygon's points are some ten characters each.
    points.reserve(qMin(size / 8 + 1, 4096));
    for (int at = 0; at < size;) {
        if (blank(at)) {
            ++at;
            continue;
        }
        // Nearly every point is two plain decimals: read in the one pass
        // that finds where each ends, as the pieces below would read them.
        double x = 0;
        double y = 0;
        const int xEnd = OvPlainDecimal::endOf(characters + at, size - at, x);
        if (xEnd > 0 && at + xEnd < size && comma(at + xEnd)) {
            const int yStart = at + xEnd + 1;
            const int yEnd = OvPlainDecimal::endOf(characters + yStart, size - yStart, y);
            if (yEnd > 0 && (yStart + yEnd == size || blank(yStart + yEnd))) {
                points << QPointF(OvIwbContentReader::boundedNumber(x), OvIwbContentReader::boundedNumber(y));
                at = yStart + yEnd;
                continue;
            }
        }
        int end = at;
        while (end < size && !blank(end))
            ++end;
        int from[mostPieces];
        int length[mostPieces];
        int count = 0;
        for (int next = at; next < end && count < mostPieces; ++next) {
            const int start = next;
            while (next < end && !comma(next))
                ++next;
            if (next > start) {
                from[count] = start;
                length[count++] = next - start;
            }
        }
        if (count == 2) {
            points << QPointF(pointNumber(characters + from[0], length[0]), pointNumber(characters + from[1], length[1]));
        } else if (count == 4) {
            // Numbers written with decimal commas.
            const auto number = [&](int whole) {
                return OvIwbContentReader::boundedNumber(
                    (textOf(characters + from[whole], length[whole]) + QLatin1Char('.')
                     + textOf(characters + from[whole + 1], length[whole + 1]))
                        .toDouble());
            };
            points << QPointF(number(0), number(2));
        } else {
            qWarning() << "cannot make sense of a 'point' value"
                       << textOf(characters + at, end - at).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        at = end;
    }
    return points;
}

} // namespace

QPolygonF OvIwbContentReader::pointsFromString(const QString &text)
{
    return pointsOfText(text.constData(), text.size());
}

QPolygonF OvIwbContentReader::pointsFromLatin1(const QByteArray &text)
{
    return pointsOfText(text.constData(), text.size());
}

std::unique_ptr<QSvgGenerator> OvIwbContentReader::createSvgGenerator(qreal width, qreal height) const
{
    auto generator = std::make_unique<QSvgGenerator>();
    generator->setFileName(mTempSvgFile);
    generator->setResolution(int(QGuiApplication::primaryScreen()->physicalDotsPerInchY()));
    generator->setSize(QSize(int(width), int(height)));
    generator->setViewBox(QRectF(0, 0, width, height));
    return generator;
}

QGraphicsItem *OvIwbContentReader::addDrawing()
{
    // The item reads the file at once: the next drawing may write over it.
    return mCurrentScene->addSvg(QUrl::fromLocalFile(mTempSvgFile), QPointF(0, 0));
}

bool OvIwbContentReader::parseRect(const QDomElement &element)
{
    qreal x = number(element, xAttribute);
    qreal y = number(element, yAttribute);
    qreal width = number(element, widthAttribute);
    qreal height = number(element, heightAttribute);
    const QColor fill = optionalColor(element, fillAttribute);
    const QColor stroke = optionalColor(element, strokeAttribute);
    const int strokeWidth = integer(element, strokeWidthAttribute);
    const int half = strokeWidth / 2;
    x -= half;
    y -= half;
    width += strokeWidth;
    height += strokeWidth;
    {
        std::unique_ptr<QSvgGenerator> generator = createSvgGenerator(width, height);
        QPainter painter(generator.get());
        const QRect area(0, 0, int(width), int(height));
        if (fill.isValid()) {
            painter.setBrush(QBrush(fill));
            painter.fillRect(area, painter.brush());
        }
        QPen pen(Qt::black, 0);
        if (stroke.isValid())
            pen.setColor(stroke);
        if (strokeWidth != 0)
            pen.setWidth(strokeWidth);
        painter.setPen(pen);
        painter.drawRect(area);
    }
    return finishItem(element, addDrawing(), width, height, x, y, element.attribute(transformAttribute));
}

bool OvIwbContentReader::parseEllipse(const QDomElement &element)
{
    const qreal rx = number(element, rxAttribute);
    const qreal ry = number(element, ryAttribute);
    const qreal cx = number(element, cxAttribute);
    const qreal cy = number(element, cyAttribute);
    const QColor fill = colorFromString(element.attribute(fillAttribute));
    const QColor stroke = colorFromString(element.attribute(strokeAttribute));
    const int strokeWidth = integer(element, strokeWidthAttribute);
    {
        std::unique_ptr<QSvgGenerator> generator = createSvgGenerator(2 * rx, 2 * ry);
        QPainter painter(generator.get());
        painter.setPen(QPen(stroke, strokeWidth));
        painter.setBrush(QBrush(fill));
        painter.drawEllipse(QRect(0, 0, int(2 * rx), int(2 * ry)));
    }
    return finishItem(element, addDrawing(), 2 * rx, 2 * ry, cx - rx, cy - ry, element.attribute(transformAttribute));
}

bool OvIwbContentReader::isStrokePolygon(const QString &id, QUuid *polygonUuid)
{
    if (id.size() < bracedUuidLength)
        return false;
    const QStringView text(id);
    const QUuid own = QUuid::fromString(text.right(bracedUuidLength));
    const QUuid stroke = QUuid::fromString(text.mid(1, bracedUuidLength - 2));
    *polygonUuid = own;
    return !own.isNull() && stroke != own;
}

QString OvIwbContentReader::strokeOf(const QString &id)
{
    // Itself when it is no more: the page reader hands the polygons of one
    // stroke one shared key.
    return id.left(bracedUuidLength);
}

OvIwbContentReader::PageStroke &OvIwbContentReader::pageStroke(const QString &id)
{
    // Every polygon of one stroke in one group, so that a click, the eraser
    // and undo take the stroke as one, as the board drew it. The group is
    // made with the stroke's first polygon: it lies where that lay among the
    // page's items, the package's order being the page's stacking order.
    const QString key = strokeOf(id);
    PageStroke &stroke = mPageStrokes[key];
    if (!stroke.group) {
        // The stroke's own uuid, as its polygons keep theirs; one the id
        // does not give makes a new one.
        stroke.group = new OvGraphicsStrokesGroup(nullptr, QUuid::fromString(key));
        stroke.order = mPageStrokes.size();
        mCurrentScene->addItem(stroke.group, true);
    }
    return stroke;
}

void OvIwbContentReader::keepStrokeUuidsApart()
{
    // A package may name two strokes by one uuid, in letters of another case
    // say, or a stroke by a polygon's: the page finds its items by their
    // uuids, and once stored, two strokes of one uuid would read back as one.
    QVector<const PageStroke *> strokes;
    QSet<QUuid> taken;
    for (const PageStroke &stroke : qAsConst(mPageStrokes)) {
        strokes << &stroke;
        if (const OvPackedPolygons *data = stroke.group->polygonData()) {
            for (int i = 0; i < data->size(); ++i)
                taken.insert(data->uuid(i));
        }
        const QList<QGraphicsItem *> members = stroke.group->childItems();
        for (QGraphicsItem *member : members)
            taken.insert(OvGraphicsItem::ownUuid(member));
    }
    // The first stroke of a uuid keeps it.
    std::sort(strokes.begin(), strokes.end(), [](const PageStroke *a, const PageStroke *b) { return a->order < b->order; });
    for (const PageStroke *stroke : qAsConst(strokes)) {
        if (taken.contains(stroke->group->uuid()))
            stroke->group->setUuid(QUuid::createUuid());
        taken.insert(stroke->group->uuid());
    }
}

void OvIwbContentReader::readStrokePolygon(const OvIwbPageReader::StrokePolygon &polygon)
{
    const QPolygonF &points = polygon.points;
    const QColor &fill = polygon.fill;
    PageStroke &stroke = pageStroke(polygon.stroke);
    OvGraphicsStrokesGroup *group = stroke.group;
    // The stroke's polygons are kept as data, as a page read from its file
    // keeps them, while they share one placement without a turn and a
    // colour; the group takes that placement, so that the page writes and
    // draws them as it would their items.
    const bool first = !group->holdsPolygonData() && group->childItems().isEmpty();
    QTransform translation;
    const bool plain = fill.isValid() && onlyMoves(polygon.transform, &translation);
    if (plain && first) {
        group->setTransform(QTransform::fromScale(mPageScale, mPageScale));
        group->setPos(int((mPageOffset.x() + translation.dx()) * mPageScale),
                      int((mPageOffset.y() + translation.dy()) * mPageScale));
        stroke.transform = polygon.transform;
    }
    if (plain && group->takesPolygonData(group->zValue()) && (first || stroke.transform == polygon.transform)) {
        group->appendPolygonData(points.constData(), points.size(), {fill, mStrokeColors.onDarkBackground,
                                                                    mStrokeColors.onLightBackground},
                                 group->zValue(), polygon.uuid);
        mElementItems.insert(polygon.id, group);
        return;
    }
    group->makePolygonItems();
    OvGraphicsPolygonItem *item = mCurrentScene->polygonToPolygonItem(points, 0);
    item->setBrush(QBrush(fill));
    placeStrokePolygon(polygon.id, polygon.transform, item, polygon.uuid);
    mElementItems.insert(polygon.id, item);
}

bool OvIwbContentReader::onlyMoves(const QString &transform, QTransform *translation)
{
    if (!mStrokeTransform.read || transform != mStrokeTransform.text) {
        // What the text does to an item, which a turn by nothing leaves as
        // it was; a turn about a point moves the item's origin as well.
        QGraphicsRectItem probe;
        mStrokeTransform.translation = transformFromString(transform, &probe);
        mStrokeTransform.onlyMoves = probe.transform().isIdentity() && probe.transformOriginPoint().isNull();
        mStrokeTransform.text = transform;
        mStrokeTransform.read = true;
    }
    *translation = mStrokeTransform.translation;
    return mStrokeTransform.onlyMoves;
}

void OvIwbContentReader::placeStrokePolygon(const QString &id, const QString &transform, OvGraphicsPolygonItem *item,
                                            const QUuid &uuid)
{
    item->resetTransform();
    const QTransform translation = transformFromString(transform, item);
    // Its place among the page's items, without adding it to the page and
    // taking it off again for its group, which took a tenth of an import.
    mCurrentScene->assignNextZValue(item);
    // Scaled and moved as the page's other items are, so that ink stays on
    // what it was drawn over.
    item->setTransform(QTransform::fromScale(mPageScale, mPageScale), true);
    item->setPos(int((mPageOffset.x() + translation.dx()) * mPageScale),
                 int((mPageOffset.y() + translation.dy()) * mPageScale));
    if (auto *ovItem = dynamic_cast<OvItem *>(item))
        ovItem->setUuid(uuid);
    OvGraphicsStrokesGroup *group = pageStroke(id).group;
    OvGraphicsStroke *stroke = nullptr;
    const QList<QGraphicsItem *> members = group->childItems();
    if (!members.isEmpty())
        stroke = static_cast<OvGraphicsPolygonItem *>(members.first())->stroke();
    if (!stroke)
        stroke = new OvGraphicsStroke;
    item->setStrokesGroup(group);
    item->setStroke(stroke);
    group->addToGroup(item);
}

bool OvIwbContentReader::parsePolygon(const QDomElement &element)
{
    const QPolygonF points = pointsFromString(element.attribute(pointsAttribute));
    const QColor stroke = elementColor(element, strokeAttribute, strokeOpacityAttribute);
    const QColor fill = elementColor(element, fillAttribute, fillOpacityAttribute);
    const qreal strokeWidth = int(number(element, strokeWidthAttribute));
    const QPen pen(stroke, strokeWidth);
    const QBrush brush(fill);

    QUuid uuid;
    if (isStrokePolygon(element.attribute(idAttribute), &uuid)) {
        OvGraphicsPolygonItem *polygon = mCurrentScene->polygonToPolygonItem(points, 0);
        polygon->setBrush(brush);
        placeStrokePolygon(element.attribute(idAttribute), element.attribute(transformAttribute), polygon, uuid);
        registerElementItem(element, polygon);
        return true;
    }
    const QRectF bounds = points.boundingRect();
    return drawPolygon(element, points, pen, brush, bounds.width() + strokeWidth, bounds.height() + strokeWidth);
}

bool OvIwbContentReader::parsePolyline(const QDomElement &element)
{
    const QPolygonF points = pointsFromString(element.attribute(pointsAttribute));
    const QColor stroke = elementColor(element, strokeAttribute, strokeOpacityAttribute);
    const qreal strokeWidth = int(number(element, strokeWidthAttribute));
    const QPen pen(stroke, strokeWidth);
    // A line that fills nothing stays open and unfilled.
    const bool unfilled = element.attribute(fillAttribute) == noneValue;
    const QBrush brush = unfilled ? QBrush(Qt::NoBrush) : QBrush(stroke);

    QUuid uuid;
    if (isStrokePolygon(element.attribute(idAttribute), &uuid)) {
        auto *polygon = new OvGraphicsPolygonItem(points);
        polygon->setBrush(brush);
        placeStrokePolygon(element.attribute(idAttribute), element.attribute(transformAttribute), polygon, uuid);
        registerElementItem(element, polygon);
        return true;
    }
    // The points' size and twice the stroke's width: closed and filled with
    // its stroke's colour.
    const QRectF bounds = points.boundingRect();
    return drawPolygon(element, points, pen, brush, bounds.width() + 2 * strokeWidth, bounds.height() + 2 * strokeWidth,
                       unfilled);
}

bool OvIwbContentReader::drawPolygon(const QDomElement &element, const QPolygonF &points, const QPen &pen,
                                     const QBrush &brush, qreal width, qreal height, bool open)
{
    const QRectF bounds = points.boundingRect();
    const qreal strokeWidth = pen.widthF();
    {
        std::unique_ptr<QSvgGenerator> generator = createSvgGenerator(width, height);
        QPainter painter(generator.get());
        painter.translate(strokeWidth / 2 - bounds.x(), strokeWidth / 2 - bounds.y());
        painter.setBrush(brush);
        painter.setPen(pen);
        if (open)
            painter.drawPolyline(points);
        else
            painter.drawPolygon(points, Qt::OddEvenFill);
    }
    const int half = int(strokeWidth / 2);
    return finishItem(element, addDrawing(), width, height, bounds.x() - half, bounds.y() - half,
                      element.attribute(transformAttribute));
}

bool OvIwbContentReader::parseSvgGroupElement(const QDomElement &element)
{
    // On the page first, so that the page gives up the members to it; a g
    // inside a g joins the outer one when it ends.
    OvGraphicsGroupContainerItem *outer = mCurrentGroup;
    auto *container = new OvGraphicsGroupContainerItem;
    mCurrentScene->addGroup(container);
    mCurrentGroup = container;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readPageElement(child);
    mCurrentGroup = outer;
    if (container->childItems().isEmpty()) {
        mCurrentScene->removeItem(container);
        mCurrentScene->removeItemFromDeletion(container);
        delete container;
        return true;
    }
    if (outer)
        outer->addToGroup(container, false);
    return true;
}

bool OvIwbContentReader::parseSwitch(const QDomElement &element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (parseSvgElement(child))
            return true;
    }
    return false;
}
