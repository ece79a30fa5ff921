/*
 * Loads the scene of one page, paints the primary screen's rectangle of it into an image in memory
 * and saves that as a JPEG file.
 */
#include "importexport/OvSvgSubsetRasterizer.h"

#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {
constexpr int jpegQuality = 100;
} // namespace

OvSvgSubsetRasterizer::OvSvgSubsetRasterizer(OvDocumentProxy *document, int pageIndex, QObject *parent)
    : QObject(parent)
    , mDocument(document)
    , mPageIndex(pageIndex)
{
}

bool OvSvgSubsetRasterizer::renderToFile(const QString &fileName)
{
    // The old file goes before the page is loaded, so a failure further on leaves no outdated
    // picture behind.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        return false;
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(mDocument, mPageIndex));
    if (!scene)
        return false;

    const QRectF source = scene->primaryScreenRect();
    // Fractions are cut off: a width of 1366.5 becomes 1366 pixels. An empty rectangle gives a
    // null image, which save() refuses at the end.
    QImage image(int(source.width()), int(source.height()), QImage::Format_ARGB32);
    const QRectF target(0, 0, source.width(), source.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A new QImage holds undefined pixels, so the ground is painted over the whole of it first.
    painter.fillRect(target, scene->isDarkBackground() ? Qt::black : Qt::white);

    scene->setRenderingQuality(OvItem::RenderingQualityHigh);
    scene->setRenderTarget(OvGraphicsScene::Image);
    scene->render(&painter, target, source, Qt::KeepAspectRatio);
    scene->setRenderingQuality(OvItem::RenderingQualityNormal);
    scene->setRenderTarget(OvGraphicsScene::Screen);
    painter.end();

    return image.save(fileName, "JPG", jpegQuality);
}
