#pragma once

#include "scene/OvPackedPolygons.h"

#include <QHash>
#include <QTransform>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The ink masks' pictures of the strokes one rendering of a scene will
// paint, worked out ahead by a few threads of its own while the rendering
// goes on: a mask's arithmetic depends on nothing but the polygons' points
// and colours and the device transformation, not on what the painter has
// drawn. Each stroke is far too small to be handed to a thread alone, so the
// threads take them a few at a time in the order they will be painted, and
// no further ahead than a bounded number of strokes. A rendering takes the
// pictures for a stroke only where its painter's device transformation is
// exactly the one they were made for; everywhere else the stroke works its
// masks out in place, so the pixels are the same either way.
//
// The threads touch nothing but the polygons handed to them (which must not
// change until the store is gone) and the store's own slots.
class OvInkMaskPictures
{
public:
    struct Stroke
    {
        const OvPackedPolygons *polygons;
        QTransform toDevice;
    };

    // The strokes in the order they will be painted; no threads works them
    // all out as they are asked for, on the asking thread.
    OvInkMaskPictures(std::vector<Stroke> strokes, int threads);
    // Waits for the threads to stop after the stroke they are on.
    ~OvInkMaskPictures();
    OvInkMaskPictures(const OvInkMaskPictures &) = delete;
    OvInkMaskPictures &operator=(const OvInkMaskPictures &) = delete;

    // A few, leaving a core to the rendering thread; none where the process
    // may run on only one or two.
    static int threadsForThisMachine();

    // The masks worked out ahead for the polygons under exactly this
    // transformation, waiting for a thread still on them; false where none
    // were, or will be, for the caller to work them out itself.
    bool take(const OvPackedPolygons *polygons, const QTransform &toDevice, OvPackedPolygons::MaskSteps &steps);

    // Waits until the threads have worked out every stroke within their
    // reach, as a rendering slower than they are finds them.
    void waitForThreads();

    // The store the paints of the calling thread take from while it stands.
    class Use
    {
    public:
        explicit Use(OvInkMaskPictures *pictures);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        OvInkMaskPictures *mPrevious;
    };
    static OvInkMaskPictures *current();

private:
    enum class State { Waiting, Working, Ready, Gone };
    struct Slot
    {
        State state = State::Waiting;
        OvPackedPolygons::MaskSteps steps;
    };

    void work();

    std::vector<Stroke> mStrokes;
    QHash<const OvPackedPolygons *, int> mIndexOf;
    // Everything below the strokes is the mutex's.
    std::mutex mMutex;
    std::condition_variable mReady;
    std::condition_variable mRoom;
    std::vector<Slot> mSlots;
    // The first stroke no thread has taken yet, the first no rendering has
    // asked for, and the first whose pictures may still be kept.
    int mNext = 0;
    int mAskedFor = 0;
    int mKept = 0;
    // Whether the asking thread waits for the threads.
    bool mWaiting = false;
    // The threads waiting for room ahead.
    int mIdle = 0;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};
