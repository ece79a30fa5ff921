#include "storage/OvPageStoreQueue.h"

#include "app/OvAllowedCores.h"
#include "app/OvFolderSync.h"
#include "storage/OvPageFileText.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <chrono>
#include <new>
#include <system_error>

namespace {

// How often a caller waiting for the thread gets its turn.
constexpr std::chrono::milliseconds waitingTurn(20);

} // namespace

OvPageStoreQueue::OvPageStoreQueue(std::function<void()> whileWaiting)
    : mWhileWaiting(std::move(whileWaiting))
{
    // A thread beside the caller's would only share the caller's core.
    if (OvAllowedCores::count() < 2)
        return;
    // Where the system has no thread to give, the caller writes each page.
    try {
        mThread = std::thread([this] { work(); });
    } catch (const std::system_error &) {
    }
}

OvPageStoreQueue::~OvPageStoreQueue()
{
    if (!mThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mWaiting.clear();
    }
    mChanged.notify_all();
    mThread.join();
}

bool OvPageStoreQueue::store(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex)
{
    if (!document || !scene)
        return false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFailed)
            return false;
    }
    Page page;
    page.file = OvSvgSubsetAdaptor::pageFileText(document, scene, pageIndex);
    // Drawn from the page being stored rather than from its file read back.
    page.thumbnail = OvThumbnailAdaptor::thumbnailOf(document, scene, pageIndex, true);
    if (page.file)
        page.sync = OvFolderSync::covering(page.file->path());
    if (!mThread.joinable()) {
        mFailed = !write(page);
        return !mFailed;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    waitUntilAtMost(lock, 0);
    if (mFailed)
        return false;
    mWaiting.push_back(std::move(page));
    lock.unlock();
    mChanged.notify_all();
    return true;
}

bool OvPageStoreQueue::finish()
{
    std::unique_lock<std::mutex> lock(mMutex);
    waitUntilAtMost(lock, 0);
    while (mWriting) {
        if (!mChanged.wait_for(lock, waitingTurn, [this] { return !mWriting; }) && mWhileWaiting) {
            lock.unlock();
            mWhileWaiting();
            lock.lock();
        }
    }
    return !mFailed;
}

void OvPageStoreQueue::waitUntilAtMost(std::unique_lock<std::mutex> &lock, size_t pages)
{
    while (mWaiting.size() > pages) {
        if (!mChanged.wait_for(lock, waitingTurn, [&] { return mWaiting.size() <= pages; }) && mWhileWaiting) {
            lock.unlock();
            mWhileWaiting();
            lock.lock();
        }
    }
}

bool OvPageStoreQueue::write(const Page &page)
{
    const OvFolderSync::Use use(page.sync);
    if (page.file && !page.file->save())
        return false;
    // A page without its thumbnail is drawn again when it is shown.
    OvThumbnailAdaptor::store(page.thumbnail);
    return true;
}

void OvPageStoreQueue::work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mStopping || !mWaiting.empty(); });
        if (mStopping)
            return;
        const Page page = std::move(mWaiting.front());
        mWaiting.pop_front();
        mWriting = true;
        lock.unlock();
        mChanged.notify_all();
        bool written = false;
        // Memory that runs out fails the page, which the caller is told,
        // rather than ending the program.
        try {
            written = write(page);
        } catch (const std::bad_alloc &) {
        }
        lock.lock();
        mWriting = false;
        if (!written) {
            mFailed = true;
            // Nothing is written after a page that could not be.
            mWaiting.clear();
        }
        mChanged.notify_all();
    }
}
