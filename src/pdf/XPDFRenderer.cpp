#include "pdf/XPDFRenderer.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "board/OvBoardServices.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QUuid>

#include <poppler-qt5.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<int> renderTimeLimitMs{10000};

// Files given up in this run, by uuid: a page shown again, by any renderer
// of the file, costs no second wait.
QSet<QUuid> &givenUpFiles()
{
    static QSet<QUuid> files;
    return files;
}

// No screen asks for more: a larger slice comes only from a damaged scale
// and is not drawn.
constexpr double maximumSliceSide = 32768;
constexpr double maximumSlicePixels = 16384.0 * 16384.0;

// Pages drawn ahead while read-ahead is on, each by a document of its own on
// a thread of its own: the library draws one page of a document at a time.
// Each holds one page image at most.
constexpr int pagesDrawnAhead = 2;

// The document of the bytes, drawn as the board shows it; null when it cannot
// be opened or needs a password, which is never given. Documents are opened
// and closed on the main thread only (see handDocumentToMainThread).
std::unique_ptr<Poppler::Document> openDocument(const QByteArray &fileData)
{
    std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(fileData));
    if (!document || document->isLocked())
        return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    document->setPaperColor(Qt::white);
    return document;
}

} // namespace

// Draws the pages of one parsed document on a thread of its own, one request
// at a time. The renderer hands it a page and waits a bounded time; a page the
// library does not finish in that time is left to it: the thread goes on, its
// result is dropped, and the thread ends when the library returns, freeing the
// document on the main thread. Nothing but this thread touches the document
// once the renderer has read its page table.
class PdfRenderWorker : public std::enable_shared_from_this<PdfRenderWorker>
{
public:
    struct Request {
        int pageIndex = 0;
        double xResolution = 0;
        double yResolution = 0;
        // A null slice asks for the whole page.
        QRect slice;

        bool operator==(const Request &other) const
        {
            return pageIndex == other.pageIndex && xResolution == other.xResolution
                   && yResolution == other.yResolution && slice == other.slice;
        }
    };

    // A document whose form another worker of the same file already built
    // in time needs no trial of its own.
    explicit PdfRenderWorker(std::unique_ptr<Poppler::Document> document, bool formKnownDrawable = false)
        : mDocument(std::move(document))
        , mFormTried(formKnownDrawable || mDocument->formType() == Poppler::Document::NoForm)
    {
    }

    ~PdfRenderWorker()
    {
        // Only a worker whose thread was joined, or never started, ends on
        // the thread that owns it; a detached one hands its document over.
        if (mDocument && std::this_thread::get_id() != mOwnerThread)
            handDocumentToMainThread();
    }

    Poppler::Document *document() const { return mDocument.get(); }

    // True once pages of the document are known to be drawn in time here.
    bool drawsInTime() const { return mFormTried.load(); }

    // The page image, or false when the library did not finish it in time
    // or could not draw it. Given next, that page is drawn ahead once this
    // one is delivered, while the caller works on this one.
    bool render(const Request &request, int timeLimitMs, QImage &image, const Request *next = nullptr)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        startThread();
        if ((mHasAhead || mDrawingAhead || mHasAheadRequest) && mAheadRequest == request) {
            if (!mChanged.wait_for(lock, std::chrono::milliseconds(timeLimitMs),
                                   [this] { return !mDrawingAhead && !mHasAheadRequest; })) {
                mCancelled = true;
                return false;
            }
            if (mHasAhead) {
                image = std::move(mAheadImage);
                mAheadImage = QImage();
                mHasAhead = false;
                drawAhead(next);
                return true;
            }
        }
        // A page drawn ahead that is not asked for is dropped.
        mAheadUnwanted = mDrawingAhead.load();
        mHasAheadRequest = false;
        mHasAhead = false;
        mAheadImage = QImage();
        mRequest = request;
        mTimeLimitMs = timeLimitMs;
        mHasRequest = true;
        mHasResult = false;
        mFailed = false;
        mCancelled = false;
        mChanged.notify_all();
        if (!mChanged.wait_for(lock, std::chrono::milliseconds(timeLimitMs), [this] { return mHasResult; })) {
            // The library may stop drawing at its next check; whatever it
            // still does with the page runs on unwatched.
            mCancelled = true;
            return false;
        }
        image = std::move(mResult);
        mResult = QImage();
        mHasResult = false;
        if (!mFailed)
            drawAhead(next);
        return !mFailed;
    }

    // Has the page drawn ahead, unless it is drawn or being drawn already:
    // what another worker of the file leaves to this one.
    void prefetch(const Request &request)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if ((mHasAhead || mDrawingAhead || mHasAheadRequest) && mAheadRequest == request)
            return;
        startThread();
        drawAhead(&request);
    }

    // The renderer leaves: an idle thread ends at once, a busy one is left to
    // finish on its own.
    void release()
    {
        bool busy = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReleased = true;
            mCancelled = true;
            busy = mBusy || mHasRequest;
            mChanged.notify_all();
        }
        if (!mThread.joinable())
            return;
        if (busy)
            mThread.detach();
        else
            mThread.join();
    }

private:
    // With the lock held.
    void startThread()
    {
        if (!mThread.joinable())
            mThread = std::thread(&PdfRenderWorker::work, this, shared_from_this());
    }

    // With the lock held. Another page being drawn ahead is stopped and
    // dropped.
    void drawAhead(const Request *next)
    {
        if (!next || !mFormTried)
            return;
        mAheadUnwanted = mDrawingAhead.load();
        mHasAhead = false;
        mAheadImage = QImage();
        mAheadRequest = *next;
        mHasAheadRequest = true;
        mChanged.notify_all();
    }

    void work(std::shared_ptr<PdfRenderWorker> keepAlive)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mChanged.wait(lock, [this] { return mHasRequest || mHasAheadRequest || mReleased; });
            if (mReleased)
                break;
            if (!mHasRequest) {
                const Request ahead = mAheadRequest;
                mHasAheadRequest = false;
                mAheadUnwanted = false;
                mDrawingAhead = true;
                mBusy = true;
                lock.unlock();
                QImage image = draw(ahead);
                lock.lock();
                mBusy = false;
                mDrawingAhead = false;
                // Not when another page was asked for meanwhile.
                if (!mAheadUnwanted && !mHasAheadRequest && !mCancelled && !image.isNull()) {
                    mAheadImage = std::move(image);
                    mHasAhead = true;
                }
                mChanged.notify_all();
                continue;
            }
            const Request request = mRequest;
            const int timeLimitMs = mTimeLimitMs;
            mHasRequest = false;
            mBusy = true;
            lock.unlock();
            const bool drawable = mFormTried || tryFormApart(request, timeLimitMs);
            QImage image = drawable ? draw(request) : QImage();
            lock.lock();
            mBusy = false;
            if (!mCancelled) {
                mResult = std::move(image);
                mFailed = !drawable;
                mHasResult = true;
                mChanged.notify_all();
            }
        }
        lock.unlock();
        // The last reference may be this one, of a thread that was left to
        // finish: the worker then ends here.
        keepAlive.reset();
    }

    QImage draw(const Request &request) const
    {
        const std::unique_ptr<Poppler::Page> page(mDocument->page(request.pageIndex));
        if (!page)
            return QImage();
        const QRect &slice = request.slice;
        const bool whole = slice.isNull();
        return page->renderToImage(request.xResolution, request.yResolution, whole ? -1 : slice.x(),
                                   whole ? -1 : slice.y(), whole ? -1 : slice.width(), whole ? -1 : slice.height(),
                                   Poppler::Page::Rotate0, nullptr, nullptr, &PdfRenderWorker::shouldAbort,
                                   QVariant::fromValue(quintptr(this)));
    }

    // The library builds a document's whole form before it draws a page
    // with fields, and asks nobody while it does: a form whose fields name
    // the same child twice on every level takes it for ever, its memory
    // growing. The first page of a document with a form is therefore drawn
    // once in a child process, which is ended when it overruns the time;
    // only when it finished in time is the document drawn here. True then.
    bool tryFormApart(const Request &request, int timeLimitMs)
    {
        const pid_t child = fork();
        if (child == 0) {
            // Only this thread lives on in the child; it draws and leaves
            // without running anything of the program's shutdown.
            draw(request);
            _exit(0);
        }
        if (child < 0)
            return false;
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 && !mCancelled && clock.elapsed() < timeLimitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        mFormTried = ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return mFormTried;
    }

    // Asked by the library between the drawing operations of the page.
    static bool shouldAbort(const QVariant &closure)
    {
        const auto *worker = reinterpret_cast<const PdfRenderWorker *>(closure.value<quintptr>());
        return worker->mCancelled.load() || (worker->mDrawingAhead && worker->mAheadUnwanted.load());
    }

    void handDocumentToMainThread()
    {
        // The library keeps a count of its open documents in a plain
        // variable: documents are opened and closed on the main thread only.
        // The call holds the document: it is deleted when the call has run,
        // or, when the program ends first, as the application drops the
        // calls it did not run.
        QCoreApplication *application = QCoreApplication::instance();
        std::shared_ptr<Poppler::Document> document(mDocument.release());
        if (application)
            QMetaObject::invokeMethod(application, [document = std::move(document)] {}, Qt::QueuedConnection);
    }

    std::unique_ptr<Poppler::Document> mDocument;
    const std::thread::id mOwnerThread = std::this_thread::get_id();
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mChanged;
    Request mRequest;
    int mTimeLimitMs = 0;
    QImage mResult;
    // Known to be drawn in time here: a document without a form, or one
    // whose form was built in time apart.
    std::atomic<bool> mFormTried{false};
    bool mHasRequest = false;
    bool mHasResult = false;
    bool mFailed = false;
    // The page drawn ahead: asked for, being drawn, or there.
    Request mAheadRequest;
    QImage mAheadImage;
    bool mHasAheadRequest = false;
    std::atomic<bool> mDrawingAhead{false};
    std::atomic<bool> mAheadUnwanted{false};
    bool mHasAhead = false;
    bool mBusy = false;
    bool mReleased = false;
    std::atomic<bool> mCancelled{false};
};

XPDFRenderer::XPDFRenderer(const QString &fileName)
{
    QByteArray data;
    QString error;
    if (OvFileSystemUtils::readRegularFile(fileName, maximumFileBytes, data, &error))
        open(data);
    else
        qCDebug(lcPdf) << "PDF file not read:" << fileName << error;
}

XPDFRenderer::XPDFRenderer(const QByteArray &fileData)
{
    open(fileData);
}

XPDFRenderer::~XPDFRenderer()
{
    setReadAhead(false);
    if (mWorker)
        mWorker->release();
}

void XPDFRenderer::open(const QByteArray &fileData)
{
    if (fileData.isEmpty())
        return;
    std::unique_ptr<Poppler::Document> document = openDocument(fileData);
    if (!document)
        return;

    const int count = document->numPages();
    mPages.reserve(qMax(count, 0));
    for (int index = 0; index < count; ++index) {
        PageGeometry geometry;
        if (const std::unique_ptr<Poppler::Page> page(document->page(index)); page) {
            // Crop box in points, already turned for a page rotated by 90 or 270 degrees.
            geometry.points = page->pageSizeF();
            switch (page->orientation()) {
            case Poppler::Page::Landscape:
                geometry.rotation = 90;
                break;
            case Poppler::Page::UpsideDown:
                geometry.rotation = 180;
                break;
            case Poppler::Page::Seascape:
                geometry.rotation = 270;
                break;
            case Poppler::Page::Portrait:
                break;
            }
        }
        mPages.append(geometry);
    }
    mTitle = document->info(QStringLiteral("Title"));
    mValid = true;
    mFileBytes = fileData;
    mWorker = std::make_shared<PdfRenderWorker>(std::move(document));
}

bool XPDFRenderer::isValid() const
{
    return mValid;
}

bool XPDFRenderer::hasPage(int pageNumber) const
{
    // Compared before any arithmetic: the number comes from a page file.
    return pageNumber >= 1 && pageNumber <= mPages.size();
}

int XPDFRenderer::pageCount() const
{
    return mPages.size();
}

QSizeF XPDFRenderer::pageSize(int pageNumber) const
{
    if (!hasPage(pageNumber))
        return QSizeF();
    const QSizeF points = mPages.at(pageNumber - 1).points;
    return QSizeF(points.width() * dpi() / 72.0, points.height() * dpi() / 72.0);
}

int XPDFRenderer::pageRotation(int pageNumber) const
{
    return hasPage(pageNumber) ? mPages.at(pageNumber - 1).rotation : 0;
}

QString XPDFRenderer::title() const
{
    return mTitle;
}

void XPDFRenderer::setReadAhead(bool readAhead)
{
    mReadAhead = readAhead;
    if (!readAhead) {
        for (const std::shared_ptr<PdfRenderWorker> &worker : mAheadWorkers)
            worker->release();
        mAheadWorkers.clear();
        return;
    }
    // The page after next is drawn by a second document of the file: a
    // form that the first one built in time is built in time by it too.
    if (!mWorker || !mWorker->drawsInTime() || !mAheadWorkers.empty())
        return;
    for (int worker = 1; worker < pagesDrawnAhead; ++worker) {
        std::unique_ptr<Poppler::Document> document = openDocument(mFileBytes);
        if (!document)
            return;
        mAheadWorkers.push_back(std::make_shared<PdfRenderWorker>(std::move(document), true));
    }
}

PdfRenderWorker &XPDFRenderer::workerFor(int pageNumber) const
{
    // Pages take turns: page n and page n + pagesDrawnAhead share a worker.
    const int turn = (pageNumber - 1) % (int(mAheadWorkers.size()) + 1);
    return turn == 0 ? *mWorker : *mAheadWorkers[std::size_t(turn - 1)];
}

int XPDFRenderer::renderTimeLimit()
{
    return renderTimeLimitMs.load();
}

void XPDFRenderer::setRenderTimeLimit(int milliseconds)
{
    renderTimeLimitMs.store(qMax(1, milliseconds));
}

bool XPDFRenderer::hasGivenUp() const
{
    return mGivenUp || (!fileUuid().isNull() && givenUpFiles().contains(fileUuid()));
}

void XPDFRenderer::render(QPainter *painter, int pageNumber, const QRectF &clipRect)
{
    if (!mWorker || hasGivenUp() || !painter || !hasPage(pageNumber))
        return;

    // One image pixel per device pixel: the resolution follows the painter's
    // scale. A painter that mirrors or turns the page (a flipped or rotated
    // item) has the page drawn at the length of its axes, and the image
    // follows its transform.
    const QTransform transform = painter->worldTransform();
    const bool upright = transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
    const qreal sx = std::hypot(transform.m11(), transform.m12());
    const qreal sy = std::hypot(transform.m21(), transform.m22());
    PdfRenderWorker::Request request;
    request.pageIndex = pageNumber - 1;
    request.xResolution = dpi() * sx;
    request.yResolution = dpi() * sy;

    // The scale comes from the item's transform, which a page file sets:
    // only what a screen can show is turned into pixel numbers.
    const QSizeF page = pageSize(pageNumber);
    const QRectF wanted = clipRect.isNull() ? QRectF(QPointF(0, 0), page) : clipRect;
    const double width = wanted.width() * sx;
    const double height = wanted.height() * sy;
    const double left = wanted.x() * sx;
    const double top = wanted.y() * sy;
    if (!std::isfinite(request.xResolution) || !std::isfinite(request.yResolution) || request.xResolution <= 0
        || request.yResolution <= 0 || !std::isfinite(left) || !std::isfinite(top) || !(width >= 1)
        || !(height >= 1) || width > maximumSliceSide || height > maximumSliceSide
        || width * height > maximumSlicePixels || std::fabs(left) > maximumSliceSide * 64
        || std::fabs(top) > maximumSliceSide * 64)
        return;

    QPointF sliceOrigin;
    if (!clipRect.isNull()) {
        sliceOrigin = QPointF(left, top);
        request.slice = QRect(int(left), int(top), int(width), int(height));
    }

    // Drawn whole at this scale, the next pages of the same size are likely
    // asked for next (a document printed page after page): each is drawn
    // ahead by the worker whose turn it is.
    const auto sameAhead = [&](int ahead) {
        return mReadAhead && hasPage(pageNumber + ahead) && pageSize(pageNumber + ahead) == page;
    };
    const int workers = int(mAheadWorkers.size()) + 1;
    for (int ahead = 1; ahead < workers && sameAhead(ahead); ++ahead) {
        PdfRenderWorker::Request prefetched = request;
        prefetched.pageIndex += ahead;
        workerFor(pageNumber + ahead).prefetch(prefetched);
    }
    PdfRenderWorker::Request next = request;
    next.pageIndex += workers;
    QImage image;
    if (!workerFor(pageNumber).render(request, renderTimeLimit(), image, sameAhead(workers) ? &next : nullptr)) {
        mGivenUp = true;
        if (!fileUuid().isNull())
            givenUpFiles().insert(fileUuid());
        qWarning() << "PDF page" << pageNumber << "of" << fileUuid() << "took longer than" << renderTimeLimit()
                   << "ms to draw; the file is not drawn any more";
        OvBoardServices::instance()->showMessage(tr("A PDF page takes too long to draw and is left blank."));
        return;
    }
    if (image.isNull())
        return;

    // Upright, the image is drawn unscaled at its place in device pixels;
    // otherwise its pixels go back to page units and through the painter's
    // transform.
    const QTransform imageTransform = upright
        ? QTransform::fromTranslate(transform.dx() + sliceOrigin.x(), transform.dy() + sliceOrigin.y())
        : QTransform::fromTranslate(sliceOrigin.x(), sliceOrigin.y()) * QTransform::fromScale(1 / sx, 1 / sy)
            * transform;
    painter->save();
    painter->setWorldTransform(imageTransform);
    painter->drawImage(QPointF(0, 0), image);
    painter->restore();
}
