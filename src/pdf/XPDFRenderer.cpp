#include "pdf/XPDFRenderer.h"

#include <QImage>
#include <QPainter>

#include <poppler-qt5.h>

XPDFRenderer::XPDFRenderer(const QString &fileName)
    : mDocument(Poppler::Document::load(fileName))
{
    // A document that needs a password stays closed: none is given.
    if (mDocument && mDocument->isLocked())
        mDocument.reset();
    if (mDocument) {
        mDocument->setRenderHint(Poppler::Document::Antialiasing, true);
        mDocument->setRenderHint(Poppler::Document::TextAntialiasing, true);
        mDocument->setPaperColor(Qt::white);
    }
}

XPDFRenderer::~XPDFRenderer() = default;

bool XPDFRenderer::isValid() const
{
    return mDocument != nullptr;
}

int XPDFRenderer::pageCount() const
{
    return mDocument ? mDocument->numPages() : 0;
}

QSizeF XPDFRenderer::pageSize(int pageNumber) const
{
    if (!mDocument)
        return QSizeF();
    const std::unique_ptr<Poppler::Page> page(mDocument->page(pageNumber - 1));
    if (!page)
        return QSizeF();
    // Crop box in points, already turned for a page rotated by 90 or 270 degrees.
    const QSizeF points = page->pageSizeF();
    return QSizeF(points.width() * dpi() / 72.0, points.height() * dpi() / 72.0);
}

int XPDFRenderer::pageRotation(int pageNumber) const
{
    if (!mDocument)
        return 0;
    const std::unique_ptr<Poppler::Page> page(mDocument->page(pageNumber - 1));
    if (!page)
        return 0;
    switch (page->orientation()) {
    case Poppler::Page::Landscape:
        return 90;
    case Poppler::Page::UpsideDown:
        return 180;
    case Poppler::Page::Seascape:
        return 270;
    case Poppler::Page::Portrait:
        break;
    }
    return 0;
}

QString XPDFRenderer::title() const
{
    return mDocument ? mDocument->info(QStringLiteral("Title")) : QString();
}

void XPDFRenderer::render(QPainter *painter, int pageNumber, const QRectF &clipRect)
{
    if (!mDocument || !painter)
        return;
    const std::unique_ptr<Poppler::Page> page(mDocument->page(pageNumber - 1));
    if (!page)
        return;

    // One image pixel per device pixel: the resolution follows the painter's scale.
    const QTransform transform = painter->worldTransform();
    const qreal sx = transform.m11();
    const qreal sy = transform.m22();
    const double xResolution = dpi() * sx;
    const double yResolution = dpi() * sy;

    QPointF sliceOrigin;
    QImage image;
    if (clipRect.isNull()) {
        image = page->renderToImage(xResolution, yResolution);
    } else {
        sliceOrigin = QPointF(clipRect.x() * sx, clipRect.y() * sy);
        image = page->renderToImage(xResolution, yResolution, int(sliceOrigin.x()), int(sliceOrigin.y()),
                                    int(clipRect.width() * sx), int(clipRect.height() * sy));
    }
    if (image.isNull())
        return;

    painter->save();
    painter->resetTransform();
    painter->drawImage(QPointF(transform.dx() + sliceOrigin.x(), transform.dy() + sliceOrigin.y()), image);
    painter->restore();
}
