#pragma once

#include "storage/OvThumbnailAdaptor.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class OvDocumentProxy;
class OvFolderSync;
class OvGraphicsScene;
class OvPageFileText;

// Stores the pages of a document being made page after page (an import):
// each page's file and thumbnail are written by a thread of its own while
// the caller builds the next page. The caller's thread puts each page
// together from its scene into plain values, the file's text and the
// thumbnail's picture; only those go to the thread, which formats and
// writes them in the order given and touches nothing of the scene. One page
// at most waits beside the one being written, so memory stays that of a
// page or two. Where no thread can be had, or the process may run on one
// core only, each page is written at once by the caller.
class OvPageStoreQueue
{
public:
    // whileWaiting is called every few milliseconds while the caller waits
    // for the thread.
    explicit OvPageStoreQueue(std::function<void()> whileWaiting = {});
    // Waits for the page being written; those waiting are dropped.
    ~OvPageStoreQueue();
    OvPageStoreQueue(const OvPageStoreQueue &) = delete;
    OvPageStoreQueue &operator=(const OvPageStoreQueue &) = delete;

    // Has the page's file, when the scene is modified, and its thumbnail
    // written after the pages stored before. False when this page or one
    // before it could not be written: no page is written after one that
    // could not be.
    bool store(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex);
    // Waits until every page stored is written; false when any could not be.
    bool finish();

    // Whether the pages are written by a thread of their own.
    bool writesAside() const { return mThread.joinable(); }

private:
    struct Page
    {
        std::unique_ptr<OvPageFileText> file;
        OvThumbnailAdaptor::Thumbnail thumbnail;
        // The sync its files go to on the caller's thread, if any.
        OvFolderSync *sync = nullptr;
    };
    // On either thread.
    static bool write(const Page &page);
    void work();
    // Waits, the caller's turns given, until nothing more than the pages
    // allowed wait.
    void waitUntilAtMost(std::unique_lock<std::mutex> &lock, size_t pages);

    const std::function<void()> mWhileWaiting;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Page> mWaiting;
    bool mWriting = false;
    bool mFailed = false;
    bool mStopping = false;
    std::thread mThread;
};
