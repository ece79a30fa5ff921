#pragma once

#include "pdf/PDFRenderer.h"

#include <QVector>

#include <memory>
#include <vector>

class PdfRenderWorker;

// The PDF renderer over the poppler library: the file is parsed once, and
// each render draws only the requested slice at device resolution.
//
// The library can spend minutes on one damaged page, so pages are drawn on a
// thread of the renderer's own, and the board waits for a page at most
// renderTimeLimit(). A document with a form is drawn there only once its
// first page was drawn in time in a child process, which is ended when it
// overruns: the library builds a form without ever asking whether to stop
// (one whose fields name the same child twice on every level is enough to
// keep it busy for ever). A file that overruns the limit is drawn no more:
// its renderer gives up, says so, and draws nothing from then on, and later
// renderers of the same file remember it. Page sizes, rotations and the
// title are read once, when the file is opened. While read-ahead is on, a
// second document of the same bytes takes every other page, so that two
// pages are drawn ahead at once.
class XPDFRenderer : public PDFRenderer
{
    Q_OBJECT

public:
    // The file is read only when it is a regular file of at most
    // maximumFileBytes; otherwise the renderer is invalid.
    explicit XPDFRenderer(const QString &fileName);
    explicit XPDFRenderer(const QByteArray &fileData);
    ~XPDFRenderer() override;

    bool isValid() const override;
    int pageCount() const override;
    QSizeF pageSize(int pageNumber) const override;
    int pageRotation(int pageNumber) const override;
    QString title() const override;

    // True once a page of the file took longer than the limit, or could
    // not be drawn at all, here or, for a file of a document, in any
    // renderer of it before: the file is drawn no more.
    bool hasGivenUp() const;
    void setReadAhead(bool readAhead) override;

    // How long a render waits for its page, in milliseconds; 10 s unless
    // changed.
    static int renderTimeLimit();
    static void setRenderTimeLimit(int milliseconds);

public slots:
    void render(QPainter *painter, int pageNumber, const QRectF &clipRect = QRectF()) override;

private:
    void open(const QByteArray &fileData);
    bool hasPage(int pageNumber) const;
    // The worker that draws the page: the renderer's own unless read-ahead
    // shares the pages out.
    PdfRenderWorker &workerFor(int pageNumber) const;

    struct PageGeometry {
        QSizeF points;
        int rotation = 0;
    };
    QVector<PageGeometry> mPages;
    QString mTitle;
    bool mValid = false;
    bool mGivenUp = false;
    bool mReadAhead = false;
    // Owns the parsed document; shared with the thread, which may outlive
    // the renderer while the library is still busy with a page.
    std::shared_ptr<PdfRenderWorker> mWorker;
    // The workers that draw ahead beside it while read-ahead is on, each
    // with a document of its own, opened from the same bytes.
    std::vector<std::shared_ptr<PdfRenderWorker>> mAheadWorkers;
    QByteArray mFileBytes;
};
