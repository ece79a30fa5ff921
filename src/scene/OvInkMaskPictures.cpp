#include "scene/OvInkMaskPictures.h"

#include "app/OvAllowedCores.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// Strokes a thread takes at once: enough that the lock is rare beside the
// some forty microseconds a stroke's masks take.
constexpr int batch = 8;
// Strokes worked out beyond the one being painted: each keeps some pictures
// of a few kilobytes until it is painted.
constexpr int ahead = 256;

thread_local OvInkMaskPictures *currentPictures = nullptr;

bool same(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
           && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
           && a.m33() == b.m33();
}

} // namespace

OvInkMaskPictures::OvInkMaskPictures(std::vector<Stroke> strokes, int threads)
    : mStrokes(std::move(strokes)), mSlots(mStrokes.size())
{
    mIndexOf.reserve(int(mStrokes.size()));
    for (int i = 0; i < int(mStrokes.size()); ++i)
        mIndexOf.insert(mStrokes[i].polygons, i);
    if (mStrokes.empty())
        return;
    // Where the system has no thread to give, those it gave work alone, and
    // with none the rendering works every stroke out itself.
    try {
        for (int i = 0; i < threads; ++i)
            mThreads.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
    }
}

OvInkMaskPictures::~OvInkMaskPictures()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mRoom.notify_all();
    for (std::thread &thread : mThreads)
        thread.join();
}

int OvInkMaskPictures::threadsForThisMachine()
{
    const int cores = OvAllowedCores::count();
    return cores <= 2 ? 0 : std::min(3, cores - 1);
}

void OvInkMaskPictures::work()
{
    const int count = int(mStrokes.size());
    std::unique_lock<std::mutex> lock(mMutex);
    while (true) {
        ++mIdle;
        mRoom.wait(lock, [this, count] { return mStopping || (mNext < count && mNext < mAskedFor + ahead); });
        --mIdle;
        if (mStopping)
            return;
        const int first = mNext;
        const int end = std::min(count, first + batch);
        mNext = end;
        for (int i = first; i < end && !mStopping; ++i) {
            Slot &slot = mSlots[i];
            if (slot.state != State::Waiting)
                continue;
            slot.state = State::Working;
            lock.unlock();
            // The polygons and the transformation are only read, by every thread.
            OvPackedPolygons::MaskSteps steps = mStrokes[i].polygons->maskSteps(mStrokes[i].toDevice);
            lock.lock();
            slot.steps = std::move(steps);
            slot.state = State::Ready;
            if (mWaiting)
                mReady.notify_all();
        }
    }
}

bool OvInkMaskPictures::take(const OvPackedPolygons *polygons, const QTransform &toDevice,
                             OvPackedPolygons::MaskSteps &steps)
{
    const auto found = mIndexOf.constFind(polygons);
    if (found == mIndexOf.constEnd())
        return false;
    const int index = found.value();
    std::unique_lock<std::mutex> lock(mMutex);
    if (index + 1 > mAskedFor) {
        mAskedFor = index + 1;
        // Woken a stroke at a time, the threads would take the lock from
        // this one more often than they work.
        if (mIdle > 0 && mNext < int(mStrokes.size()) && mNext + ahead / 2 <= mAskedFor + ahead)
            mRoom.notify_all();
    }
    // Strokes passed over are not painted in this rendering after all.
    for (; mKept < index; ++mKept) {
        if (mSlots[mKept].state == State::Ready)
            mSlots[mKept] = Slot{State::Gone, {}};
    }
    Slot &slot = mSlots[index];
    if (slot.state == State::Waiting || !same(mStrokes[index].toDevice, toDevice)) {
        // Not worth a thread's while any more, or made for another painter.
        if (slot.state == State::Waiting)
            slot.state = State::Gone;
        return false;
    }
    mWaiting = true;
    mReady.wait(lock, [&slot] { return slot.state != State::Working; });
    mWaiting = false;
    if (slot.state != State::Ready)
        return false;
    steps = std::move(slot.steps);
    slot = Slot{State::Gone, {}};
    return true;
}

void OvInkMaskPictures::waitForThreads()
{
    if (mThreads.empty())
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    const int reach = std::min(int(mStrokes.size()), mAskedFor + ahead);
    // Threads idle short of the reach are woken only once the rendering
    // comes near them.
    mRoom.notify_all();
    mWaiting = true;
    mReady.wait(lock, [this, reach] {
        return std::all_of(mSlots.begin(), mSlots.begin() + reach,
                           [](const Slot &slot) { return slot.state == State::Ready || slot.state == State::Gone; });
    });
    mWaiting = false;
}

OvInkMaskPictures::Use::Use(OvInkMaskPictures *pictures) : mPrevious(currentPictures)
{
    currentPictures = pictures;
}

OvInkMaskPictures::Use::~Use()
{
    currentPictures = mPrevious;
}

OvInkMaskPictures *OvInkMaskPictures::current()
{
    return currentPictures;
}
