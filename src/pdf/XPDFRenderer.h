#pragma once

#include "pdf/PDFRenderer.h"

#include <memory>

namespace Poppler {
class Document;
}

// The PDF renderer over the poppler library: the file is parsed once, and
// each render draws only the requested slice at device resolution.
class XPDFRenderer : public PDFRenderer
{
    Q_OBJECT

public:
    explicit XPDFRenderer(const QString &fileName);
    ~XPDFRenderer() override;

    bool isValid() const override;
    int pageCount() const override;
    QSizeF pageSize(int pageNumber) const override;
    int pageRotation(int pageNumber) const override;
    QString title() const override;

public slots:
    void render(QPainter *painter, int pageNumber, const QRectF &clipRect = QRectF()) override;

private:
    std::unique_ptr<Poppler::Document> mDocument;
};
