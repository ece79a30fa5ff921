/*
 * Checks the items that show content on a page: pictures, SVG drawings, PDF pages and embedded
 * widgets. Most tests set up one item, copy or convert it, and compare the result field by field.
 * Two tests measure against outside programs, rsvg-convert for the drawing and pdfinfo for the
 * page size, so both must be installed. Files go into one temporary directory, and one test
 * environment, made before the first test, serves the whole run without a reset in between.
 */
#include "OvContentTestSupport.h"

#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvAbstractGraphicsProxyWidget.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsSvgItem.h"

#include <QGraphicsSceneWheelEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPainter>
#include <QPdfWriter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

// Drawn in both renderers: filled and stroked shapes, a gradient, a path and
// transparent corners.
static const QByteArray svgDrawing
    = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
      "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'>"
      "<stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/></linearGradient></defs>"
      "<rect x='20' y='15' width='90' height='50' fill='url(#g)'/>"
      "<circle cx='150' cy='50' r='30' fill='#20a040'/>"
      "<path d='M 30 80 L 120 90 L 60 70 Z' fill='#f0c000' fill-opacity='0.6'/>"
      "</svg>";

// A proxy item with an embedded widget, as the media item is one.
class TestProxyItem : public OvAbstractGraphicsProxyWidget
{
public:
    // The widget starts at 320x46 and may not go below 150x36. proxyResize relies on these four
    // numbers, so they change together.
    TestProxyItem()
    {
        auto *content = new QWidget;
        content->setMinimumSize(150, 36);
        content->resize(320, 46);
        setWidget(content);
        auto *itemDelegate = new OvGraphicsItemDelegate(this, nullptr, true, false, true, true);
        setDelegate(itemDelegate);
        itemDelegate->createControls();
    }
    int type() const override { return QGraphicsItem::UserType + 99; }
    // No test here copies the proxy item, so there is no copy to give.
    OvItem *deepCopy() const override { return nullptr; }
    void copyItemParameters(OvItem *copy) const override { Q_UNUSED(copy); }
};

class tst_OvGraphicsContentItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pixmapItemInterfaces();
    void pixmapCopy();
    void dragPicture_data();
    void dragPicture();
    void selectedPaintsLikeUnselected();
    void unusedDragPayloadIsReplaced();
    void svgMatchesReferenceRenderer();
    void svgCopyAndQuality();
    void svgFromUnreadablePath();
    void copiesHaveTheirOwnAction_data();
    void copiesHaveTheirOwnAction();
    void pdfItemPageSizeAndCopy();
    void proxyResize();
    void proxyWheel();

private:
    QString writePdf(const QString &name);

    OvTestEnvironment *mEnvironment = nullptr;
    // The directory and what the tests wrote into it are removed with the test object.
    QTemporaryDir mDir;
};

void tst_OvGraphicsContentItems::initTestCase()
{
    // The environment has to exist before the first item or scene is made, and initTestCase runs
    // ahead of all the test functions.
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsContentItems::pixmapItemInterfaces()
{
    OvGraphicsPixmapItem item;
    // This is QGraphicsItem::UserType, 65536, plus 2. The number is written out, so a renumbering
    // of the item types shows up here.
    QCOMPARE(item.type(), 65538);
    QCOMPARE(item.data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ObjectLayer));
    QCOMPARE(item.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::ObjectScope));
    QCOMPARE(item.transformationMode(), Qt::SmoothTransformation);
    QVERIFY(!item.uuid().isNull());
    QCOMPARE(OvGraphicsItem::ownUuid(&item), item.uuid());
    // A new picture can be neither moved nor selected, while pixmapCopy expects both flags on a
    // copy.
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(!(item.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(OvGraphicsItem::isFlippable(&item));
    QVERIFY(OvGraphicsItem::isRotatable(&item));
    QVERIFY(item.delegate()->canHaveAction());
    // indexOfProperty gives -1 for an unknown name. Setting an undeclared property would only make
    // a dynamic one and leave opacity() at 1, so the two checks below need a declared property
    // that reaches the item.
    QCOMPARE(item.metaObject()->indexOfProperty("opacity") >= 0, true);
    item.setProperty("opacity", 0.25);
    QCOMPARE(item.opacity(), 0.25);
}

// The copy keeps the uuid of its original, so the two stand for the same item. Each value set here
// differs from that of a new item, so a copy that merely has its defaults fails.
void tst_OvGraphicsContentItems::pixmapCopy()
{
    OvGraphicsPixmapItem item;
    QPixmap pixmap(30, 20);
    pixmap.fill(Qt::green);
    item.setPixmap(pixmap);
    item.setPos(7, 8);
    item.setTransform(QTransform().rotate(30));
    // A new picture is on the ObjectLayer. Only a real transfer of the data puts the copy on the
    // ControlLayer.
    item.setData(OvGraphicsItemData::LayerTypeKey, int(OvItemLayerType::ControlLayer));
    item.setData(OvGraphicsItemData::LockedKey, true);
    item.setSourceUrl(QUrl(QStringLiteral("https://example.org/p.png")));
    // The copy belongs to the caller and is in no scene, so the test has to delete it itself.
    std::unique_ptr<OvItem> copyItem(item.deepCopy());
    auto *copy = dynamic_cast<OvGraphicsPixmapItem *>(copyItem.get());
    QVERIFY(copy);
    QCOMPARE(copy->uuid(), item.uuid());
    QCOMPARE(OvGraphicsItem::ownUuid(copy), item.uuid());
    QCOMPARE(copy->pixmap().toImage(), pixmap.toImage());
    QCOMPARE(copy->pos(), item.pos());
    QCOMPARE(copy->transform(), item.transform());
    QCOMPARE(copy->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ControlLayer));
    QVERIFY(copy->data(OvGraphicsItemData::LockedKey).toBool());
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(copy->sourceUrl(), item.sourceUrl());
    // The original has no action, and copying must not make one up.
    QVERIFY(!copy->delegate()->action());
}

void tst_OvGraphicsContentItems::dragPicture_data()
{
    // Small pictures grow and large ones shrink with their proportions kept: 50x20 is doubled to
    // 100x40 and 400x300 is divided by four to 100x75. The 7x7 row pins the rounding, which ends
    // at 99 and not at 100.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("50x20") << QSize(50, 20) << QSize(100, 40);
    QTest::newRow("400x300") << QSize(400, 300) << QSize(100, 75);
    QTest::newRow("7x7") << QSize(7, 7) << QSize(99, 99);
}

void tst_OvGraphicsContentItems::dragPicture()
{
    QFETCH(QSize, size);
    QFETCH(QSize, expected);
    QPixmap pixmap(size);
    pixmap.fill(Qt::blue);
    QCOMPARE(OvGraphicsPixmapItem::dragPicture(pixmap).size(), expected);
}

// Paints the item by a direct call, without scene or view, so that only the option's selected
// state can differ between two pictures of it.
static QImage paintItem(QGraphicsItem *item, bool selected)
{
    // Two spare pixels in each direction keep room for a line drawn along the lower or right edge.
    QImage image(item->boundingRect().size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    option.rect = item->boundingRect().toRect();
    option.exposedRect = item->boundingRect();
    if (selected)
        option.state |= QStyle::State_Selected;
    // Moves the top left of the bounding rectangle to pixel 0,0, wherever the item's own origin
    // is.
    painter.translate(-item->boundingRect().topLeft());
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// Qt's own pixmap and SVG items draw a dashed frame when the option says selected. The pictures
// are equal only if the board items keep that state from Qt's painting.
void tst_OvGraphicsContentItems::selectedPaintsLikeUnselected()
{
    OvGraphicsPixmapItem pixmapItem;
    QPixmap pixmap(40, 30);
    pixmap.fill(Qt::yellow);
    pixmapItem.setPixmap(pixmap);
    pixmapItem.setFlag(QGraphicsItem::ItemIsSelectable, true);
    QCOMPARE(paintItem(&pixmapItem, true), paintItem(&pixmapItem, false));

    OvGraphicsSvgItem svgItem(svgDrawing);
    svgItem.setFlag(QGraphicsItem::ItemIsSelectable, true);
    QCOMPARE(paintItem(&svgItem, true), paintItem(&svgItem, false));
}

void tst_OvGraphicsContentItems::unusedDragPayloadIsReplaced()
{
    // Every press prepares a payload; one that no drag took goes with the next.
    OvGraphicsPixmapItem item;
    // A QPointer turns null when its object is deleted, which is how the test sees who has deleted
    // what.
    QPointer<QMimeData> first = new QMimeData;
    item.delegate()->setMimeData(first);
    QPointer<QMimeData> second = new QMimeData;
    item.delegate()->setMimeData(second);
    QVERIFY(!first);
    QVERIFY(second);
    // Taking the delegate away must also delete the payload it still holds.
    item.setDelegate(nullptr);
    QVERIFY(!second);
}

// Draws the same SVG with the item and with rsvg-convert and compares the two pictures pixel by
// pixel. Exact equality is not asked for, since two renderers smooth edges differently.
void tst_OvGraphicsContentItems::svgMatchesReferenceRenderer()
{
    const QString svgPath = mDir.path() + QStringLiteral("/drawing.svg");
    const QString referencePath = mDir.path() + QStringLiteral("/reference.png");
    QFile file(svgPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(svgDrawing);
    // Closing writes out the buffered bytes, so the tool started next reads the whole drawing.
    file.close();
    QVERIFY(runTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("200"), QStringLiteral("-h"),
                                                     QStringLiteral("100"), svgPath, QStringLiteral("-o"),
                                                     referencePath}));

    OvGraphicsSvgItem item(svgPath);
    item.setPos(3, 4);
    // The scale must be handed on to the picture item and not be drawn into the pixels: the
    // picture stays 200x100 although the item shows at twice that size.
    item.setTransform(QTransform::fromScale(2, 2));
    std::unique_ptr<OvGraphicsPixmapItem> pictureItem(item.toPixmapItem());
    QCOMPARE(pictureItem->pos(), QPointF(3, 4));
    QCOMPARE(pictureItem->transform(), QTransform::fromScale(2, 2));
    // Unlike a copy, the picture is a new item with a uuid of its own, and it is in no scene yet.
    QVERIFY(pictureItem->uuid() != item.uuid());
    QVERIFY(!pictureItem->QGraphicsPixmapItem::scene());

    // Both pictures are brought to one format, so the comparison reads their pixels alike.
    const QImage picture = pictureItem->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(picture.size(), QSize(200, 100));
    QCOMPARE(reference.size(), QSize(200, 100));
    // Nothing is drawn at these two corners, so any alpha there would mean a filled background.
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(picture.pixel(199, 99)), 0);

    // Anti-aliased edges may differ a little; nothing may differ a lot.
    int close = 0;
    int largest = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            // The difference of a pixel is that of its worst channel, alpha included. Channels
            // that differ by 3, 10, 0 and 2 give 10, which does not count as close.
            const int difference = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                                        qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
            if (difference <= 8)
                ++close;
            largest = qMax(largest, difference);
        }
    }
    // 99 percent of 20000 is 19800, so at most 200 pixels may differ by more than 8, and by the
    // next check none of them by more than 96.
    QVERIFY2(close >= 200 * 100 * 99 / 100, qPrintable(QStringLiteral("%1 of 20000 pixels match").arg(close)));
    QVERIFY2(largest <= 96, qPrintable(QStringLiteral("a pixel differs by %1").arg(largest)));
}

// The copy must carry the SVG source itself, not just the look, so the bytes are compared as well
// as the rectangle.
void tst_OvGraphicsContentItems::svgCopyAndQuality()
{
    OvGraphicsSvgItem item(svgDrawing);
    QCOMPARE(item.type(), 65539);
    QCOMPARE(item.cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    QVERIFY(OvGraphicsItem::isRotatable(&item));
    item.setPos(-5, 6);
    // A negative scale mirrors the drawing, and the copy has to keep the sign.
    item.setTransform(QTransform::fromScale(-1, 1));
    item.setData(OvGraphicsItemData::LockedKey, true);
    item.setSourceUrl(QUrl(QStringLiteral("https://example.org/d.svg")));
    std::unique_ptr<OvItem> copyItem(item.deepCopy());
    auto *copy = dynamic_cast<OvGraphicsSvgItem *>(copyItem.get());
    QVERIFY(copy);
    QCOMPARE(copy->uuid(), item.uuid());
    QCOMPARE(copy->fileData(), svgDrawing);
    QCOMPARE(copy->boundingRect(), item.boundingRect());
    QCOMPARE(copy->pos(), item.pos());
    QCOMPARE(copy->transform(), item.transform());
    QVERIFY(copy->data(OvGraphicsItemData::LockedKey).toBool());
    QCOMPARE(copy->sourceUrl(), item.sourceUrl());
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsSelectable);

    // High quality paints without a cache. Going back to normal must bring the cache back, so both
    // directions are checked.
    item.setRenderingQuality(OvItem::RenderingQualityHigh);
    QCOMPARE(item.cacheMode(), QGraphicsItem::NoCache);
    item.setRenderingQuality(OvItem::RenderingQualityNormal);
    QCOMPARE(item.cacheMode(), QGraphicsItem::DeviceCoordinateCache);
}

void tst_OvGraphicsContentItems::svgFromUnreadablePath()
{
    // No test writes this file. The item must still be usable, with empty data and an empty
    // rectangle, and copying or converting it must give an empty result without failing.
    OvGraphicsSvgItem item(mDir.path() + QStringLiteral("/none.svg"));
    QVERIFY(item.fileData().isEmpty());
    QVERIFY(item.boundingRect().isEmpty());
    std::unique_ptr<OvItem> copyItem(item.deepCopy());
    auto *copy = static_cast<OvGraphicsSvgItem *>(copyItem.get());
    QVERIFY(copy->boundingRect().isEmpty());
    std::unique_ptr<OvGraphicsPixmapItem> pictureItem(item.toPixmapItem());
    QVERIFY(pictureItem->pixmap().isNull());
}

// Writes a one-page A4 file without margins, whose upper left quarter is black and whose rest is
// left blank. pdfItemPageSizeAndCopy looks for this pattern.
QString tst_OvGraphicsContentItems::writePdf(const QString &name)
{
    const QString path = mDir.path() + QLatin1Char('/') + name;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    // Ending the painter finishes the document, which the caller opens by its path.
    painter.end();
    return path;
}

void tst_OvGraphicsContentItems::copiesHaveTheirOwnAction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("linkType");
    // Every kind is paired with both actions, which gives eight rows. The kind names are matched
    // in the test, where any other name would become a strokes group.
    for (const char *kind : {"picture", "svg", "group", "strokes"}) {
        QTest::newRow(qPrintable(QString("%1, go to a page").arg(kind)))
            << QString(kind) << int(OvGraphicsItemAction::MoveToPage);
        QTest::newRow(qPrintable(QString("%1, open a web page").arg(kind)))
            << QString(kind) << int(OvGraphicsItemAction::LinkToWebPage);
    }
}

// An action given to an item must be duplicated with the item, not shared: each delegate deletes
// its action, so a shared one would be deleted twice.
void tst_OvGraphicsContentItems::copiesHaveTheirOwnAction()
{
    QFETCH(QString, kind);
    QFETCH(int, linkType);
    std::unique_ptr<QGraphicsItem> item;
    if (kind == "picture")
        item.reset(new OvGraphicsPixmapItem);
    else if (kind == "svg")
        item.reset(new OvGraphicsSvgItem(svgDrawing));
    else if (kind == "group")
        item.reset(new OvGraphicsGroupContainerItem);
    else
        item.reset(new OvGraphicsStrokesGroup);
    auto *boardItem = dynamic_cast<OvGraphicsItem *>(item.get());
    QVERIFY(boardItem && boardItem->delegate());
    OvGraphicsItemAction *action = nullptr;
    if (linkType == OvGraphicsItemAction::MoveToPage)
        action = new OvGraphicsItemMoveToPageAction(2, 5);
    else
        action = new OvGraphicsItemLinkToWebPageAction("http://example.org");
    // From here on the delegate owns the action. The raw pointer is kept for comparing and
    // reading.
    boardItem->delegate()->setAction(action);

    // OvItem is no base of QGraphicsItem, so the way from one to the other is a cast at run time.
    std::unique_ptr<OvItem> copy(dynamic_cast<OvItem *>(item.get())->deepCopy());
    auto *copiedItem = dynamic_cast<OvGraphicsItem *>(copy.get());
    QVERIFY(copiedItem && copiedItem->delegate());
    OvGraphicsItemAction *copied = copiedItem->delegate()->action();
    QVERIFY(copied);
    // Another object with the same content: the link type and the saved form must agree.
    QVERIFY(copied != action);
    QCOMPARE(copied->linkType(), action->linkType());
    QCOMPARE(copied->save(), action->save());
    // Each delegate deletes only its own action.
    copy.reset();
    QCOMPARE(boardItem->delegate()->action(), action);
}

// Follows one renderer shared by an item and its copy, from the page size through the copy to the
// painted page. The count of users must go from 1 to 2 with the copy and back to 1 when the
// original is deleted.
void tst_OvGraphicsContentItems::pdfItemPageSizeAndCopy()
{
    const QString path = writePdf(QStringLiteral("a4.pdf"));
    QByteArray info;
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {path}, &info));
    // pdfinfo gives the size in points, 72 to the inch, which makes it a measure independent of
    // the renderer.
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(QString::fromUtf8(info));
    QVERIFY2(match.hasMatch(), info.constData());
    const QSizeF points(match.captured(1).toDouble(), match.captured(2).toDouble());

    PDFRenderer *renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), path);
    // The resolution comes before the item is made, as the expected rectangle is that of 96 dots
    // per inch.
    renderer->setDPI(96);
    auto *item = new OvGraphicsPDFItem(renderer, 1);
    QCOMPARE(item->type(), 65542);
    QCOMPARE(renderer->userCount(), 1);
    QCOMPARE(item->pageNumber(), 1);
    QCOMPARE(item->boundingRect(), QRectF(QPointF(0, 0), renderer->pageSize(1)));
    // Points become pixels by 96 / 72: a width of 595 points gives about 793.33.
    QVERIFY(qAbs(item->boundingRect().width() - points.width() * 96 / 72) < 0.01);
    QVERIFY(qAbs(item->boundingRect().height() - points.height() * 96 / 72) < 0.01);
    QCOMPARE(item->data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::BackgroundScope));
    // The item has no uuid until one is set, unlike a picture, which has one from the start.
    QVERIFY(item->uuid().isNull());
    QCOMPARE(item->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    QVERIFY(!OvGraphicsItem::isFlippable(item));
    QVERIFY(!item->delegate()->canHaveAction());

    item->setUuid(QUuid::createUuid());
    item->setPos(10, 20);
    item->setTransform(QTransform::fromScale(0.5, 0.5));
    item->setData(OvGraphicsItemData::LockedKey, true);
    auto *copy = dynamic_cast<OvGraphicsPDFItem *>(item->deepCopy());
    QVERIFY(copy);
    QCOMPARE(renderer->userCount(), 2);
    QCOMPARE(copy->renderer(), renderer);
    QCOMPARE(copy->pageNumber(), 1);
    QCOMPARE(copy->uuid(), item->uuid());
    QCOMPARE(copy->pos(), item->pos());
    QCOMPARE(copy->transform(), item->transform());
    // The lock is not copied for a PDF page, while copies of pictures and SVG drawings keep it.
    QVERIFY(!copy->data(OvGraphicsItemData::LockedKey).toBool());
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);

    item->setRenderingQuality(OvItem::RenderingQualityHigh);
    QCOMPARE(item->cacheMode(), QGraphicsItem::NoCache);
    item->setRenderingQuality(OvItem::RenderingQualityNormal);
    QCOMPARE(item->cacheMode(), QGraphicsItem::DeviceCoordinateCache);

    // The page shows: its upper left quarter is black.
    OvGraphicsScene scene(nullptr);
    scene.addItem(copy, true);
    // The copy took over the half scale and the position 10,20. Both are undone so that one page
    // unit is one pixel in the image below.
    copy->setTransform(QTransform());
    copy->setPos(0, 0);
    copy->setRenderingQuality(OvItem::RenderingQualityHigh);
    const QSize pageSize = copy->boundingRect().size().toSize();
    QImage image(pageSize, QImage::Format_RGB32);
    // Red occurs nowhere on the page, so a spot that was not painted fails both colour checks.
    image.fill(Qt::red);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPoint(0, 0), pageSize), copy->sceneBoundingRect());
    painter.end();
    // A quarter of the way in is the middle of the black part, and three quarters is well inside
    // the blank part, both far from blurred edges.
    QCOMPARE(QColor(image.pixel(pageSize.width() / 4, pageSize.height() / 4)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(pageSize.width() * 3 / 4, pageSize.height() * 3 / 4)), QColor(Qt::white));

    // clearSource leaves the file in place.
    copy->clearSource();
    QVERIFY(QFile::exists(path));
    delete item;
    // The copy in the scene still uses the renderer.
    QCOMPARE(renderer->userCount(), 1);
}

void tst_OvGraphicsContentItems::proxyResize()
{
    OvGraphicsScene scene(nullptr);
    auto *item = new TestProxyItem;
    scene.addItem(item, true);
    QCOMPARE(item->size(), QSizeF(320, 46));
    // Clears the mark left by adding the item, so that the next checks see only what resizing
    // does.
    scene.setModified(false);
    item->resize(320, 46);
    // A resize to the present size is no change and must not mark the page as modified.
    QVERIFY(!scene.isModified());
    item->resize(100, 200);
    // 100 is below the minimum width and becomes 150, while the height of 200 is taken as asked.
    // The embedded widget must follow the item.
    QCOMPARE(item->size(), QSizeF(150, 200));
    QCOMPARE(item->widget()->size(), QSize(150, 200));
    QVERIFY(scene.isModified());
    item->resize(QSizeF(400, 10));
    // Here the height is too small: 10 becomes 36.
    QCOMPARE(item->size(), QSizeF(400, 36));
}

// Sends one wheel step to the scene at the given place and tells whether anything took it.
static bool sendWheel(QGraphicsScene &scene, const QPointF &pos)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setScenePos(pos);
    event.setDelta(120);
    event.setOrientation(Qt::Vertical);
    // A new event counts as accepted. It is ignored first, so that it comes back accepted only if
    // a receiver took it.
    event.ignore();
    QCoreApplication::sendEvent(&scene, &event);
    return event.isAccepted();
}

// Only a selected proxy item takes the wheel. The last check makes sure that deselecting gives it
// up again.
void tst_OvGraphicsContentItems::proxyWheel()
{
    OvGraphicsScene scene(nullptr);
    auto *item = new TestProxyItem;
    // Without this flag setSelected has no effect.
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    scene.addItem(item, true);
    const QPointF centre = item->sceneBoundingRect().center();

    QVERIFY(!sendWheel(scene, centre));
    item->setSelected(true);
    QVERIFY(sendWheel(scene, centre));
    item->setSelected(false);
    QVERIFY(!sendWheel(scene, centre));
}

// Runs the tests with a QApplication, which pixmaps and widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_OvGraphicsContentItems)
#include "tst_OvGraphicsContentItems.moc"
