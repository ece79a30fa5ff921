#include "storage/OvPolygonElementRun.h"

#include "app/OvAllowedCores.h"
#include "storage/OvPageFileText.h"
#include "storage/OvPolygonElementText.h"
#include "storage/OvSvgSubsetNames.h"

#include <QIODevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// About a megabyte of text a piece: handing one over costs nothing beside
// formatting it, and the pieces waiting stay a small part of memory.
constexpr int piecePolygons = 2048;
// More threads gain little, as the page's file takes its bytes at its own
// pace, and the machine has other work.
constexpr int maximumThreads = 4;
// Below some milliseconds of formatting, starting threads costs more than
// they save.
std::atomic<int> threadedPolygons{4 * piecePolygons};

// Where the pieces of a run stand while threads format them. A thread takes
// the next piece while at most a few wait to be written; the calling thread
// writes them in order and formats itself any piece that no thread took or
// that a thread could not finish.
class PieceQueue
{
public:
    enum class State { Waiting, Taken, Formatted, Failed };

    PieceQueue(int pieceCount, int ahead)
        : mStates(size_t(pieceCount), State::Waiting)
        , mTexts(size_t(pieceCount))
        , mAhead(ahead)
    {
    }

    // The next piece for a formatting thread, or -1 when there is none.
    int take()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mStopped || mNext >= int(mStates.size()) || mNext < mWritten + mAhead; });
        if (mStopped || mNext >= int(mStates.size()))
            return -1;
        mStates[size_t(mNext)] = State::Taken;
        return mNext++;
    }

    void finish(int piece, QByteArray &&text, bool formatted)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mTexts[size_t(piece)] = std::move(text);
            mStates[size_t(piece)] = formatted ? State::Formatted : State::Failed;
        }
        mChanged.notify_all();
    }

    // For the calling thread: the piece's text when a thread formatted it;
    // false when the calling thread is to format it.
    bool next(int piece, QByteArray &text)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStates[size_t(piece)] == State::Waiting) {
            // Pieces are taken in order: no later one is taken either.
            mStates[size_t(piece)] = State::Taken;
            mNext = piece + 1;
            return false;
        }
        mChanged.wait(lock, [&] { return mStates[size_t(piece)] >= State::Formatted; });
        if (mStates[size_t(piece)] == State::Failed)
            return false;
        text = std::move(mTexts[size_t(piece)]);
        return true;
    }

    void written(int piece)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWritten = piece + 1;
        }
        mChanged.notify_all();
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopped = true;
        }
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<State> mStates;
    std::vector<QByteArray> mTexts;
    const int mAhead;
    int mNext = 0;
    int mWritten = 0;
    bool mStopped = false;
};

// The formatting threads, stopped and joined however the calling thread
// leaves the run.
class FormattingThreads
{
public:
    explicit FormattingThreads(PieceQueue &queue)
        : mQueue(queue)
    {
    }
    ~FormattingThreads()
    {
        mQueue.stop();
        for (std::thread &thread : mThreads)
            thread.join();
    }
    FormattingThreads(const FormattingThreads &) = delete;
    FormattingThreads &operator=(const FormattingThreads &) = delete;

    // Starts up to count threads running the work; fewer where the system
    // gives no more, and the calling thread does the rest.
    template <typename Work> void start(int count, Work work)
    {
        try {
            for (int i = 0; i < count; ++i)
                mThreads.emplace_back(work);
        } catch (const std::system_error &) {
        }
    }

private:
    PieceQueue &mQueue;
    std::vector<std::thread> mThreads;
};

} // namespace

void OvPolygonElementRun::setThreadedPolygons(int polygons)
{
    threadedPolygons = polygons;
}

void OvPolygonElementRun::append(Group &&group)
{
    mPolygonCount += group.polygonUuids.size();
    mGroups.append(std::move(group));
}

bool OvPolygonElementRun::open(QXmlStreamWriter &writer)
{
    if (!findFirstElement())
        return false;
    // Between two elements, as the writer would put it: the end of the
    // empty element before and the start of the next, indented one level,
    // inside the "svg" element.
    mSeparator = "/>";
    if (writer.autoFormatting()) {
        // A number of spaces, or of tabs when negative.
        const int indent = writer.autoFormattingIndent();
        mSeparator += '\n' + QByteArray(qAbs(indent), indent < 0 ? '\t' : ' ');
    }
    mSeparator += '<' + OvSvgSubsetNames::polygonElement.toLatin1();
    // The writer opens the first element and closes the last, so that it
    // goes on from the last element as if it had written them all.
    writer.writeStartElement(OvSvgSubsetNames::polygonElement);
    return true;
}

void OvPolygonElementRun::clear()
{
    mGroups.clear();
    mPolygonCount = 0;
}

void OvPolygonElementRun::write(QXmlStreamWriter &writer)
{
    if (mGroups.isEmpty())
        return;
    if (open(writer)) {
        writeElements(writer.device());
        writer.writeEndElement();
    }
    clear();
}

void OvPolygonElementRun::writeLater(QXmlStreamWriter &writer, OvPageFileText &text)
{
    if (mGroups.isEmpty())
        return;
    if (open(writer)) {
        text.appendRun(std::move(*this));
        writer.writeEndElement();
    }
    clear();
}

void OvPolygonElementRun::writeElements(QIODevice *device) const
{
    const QVector<Piece> pieces = this->pieces();
    const int threads = threadCount(pieces.size());
    PieceQueue queue(pieces.size(), 2 * threads);
    FormattingThreads formatting(queue);
    formatting.start(threads, [&] {
        OvPolygonElementText texts;
        for (int piece = queue.take(); piece >= 0; piece = queue.take()) {
            QByteArray text;
            bool formatted = true;
            try {
                text = format(pieces.at(piece), mSeparator, texts);
            } catch (const std::bad_alloc &) {
                formatted = false;
            }
            queue.finish(piece, std::move(text), formatted);
            if (!formatted)
                return;
        }
    });
    OvPolygonElementText texts;
    for (int piece = 0; piece < pieces.size(); ++piece) {
        QByteArray text;
        if (!queue.next(piece, text))
            text = format(pieces.at(piece), mSeparator, texts);
        queue.written(piece);
        device->write(text);
    }
}

bool OvPolygonElementRun::findFirstElement()
{
    // A polygon without points has no element.
    for (int g = 0; g < mGroups.size(); ++g) {
        const Group &group = mGroups.at(g);
        for (int i = group.firstPolygon; i < group.polygons.size(); ++i) {
            if (group.polygons.pointCount(i) > 0) {
                mFirstGroup = g;
                mFirstPolygon = i;
                return true;
            }
        }
    }
    return false;
}

QVector<OvPolygonElementRun::Piece> OvPolygonElementRun::pieces() const
{
    // Cut within a group as well: a page may hold its every polygon in one.
    QVector<Piece> pieces;
    Piece piece;
    int polygons = 0;
    for (int g = 0; g < mGroups.size(); ++g) {
        const Group &group = mGroups.at(g);
        const int size = group.polygons.size();
        for (int i = group.firstPolygon; i < size;) {
            const int taken = std::min(piecePolygons - polygons, size - i);
            i += taken;
            polygons += taken;
            if (polygons == piecePolygons) {
                piece.end = {g, i};
                pieces.append(piece);
                piece.begin = piece.end;
                polygons = 0;
            }
        }
    }
    if (polygons > 0) {
        piece.end = {int(mGroups.size()), 0};
        pieces.append(piece);
    }
    return pieces;
}

int OvPolygonElementRun::threadCount(int pieceCount) const
{
    if (pieceCount < 2 || mPolygonCount < threadedPolygons)
        return 0;
    // One core stays for the calling thread, which writes.
    return std::max(0, std::min({maximumThreads, OvAllowedCores::count() - 1, pieceCount}));
}

QByteArray OvPolygonElementRun::format(const Piece &piece, const QByteArray &separator,
                                       OvPolygonElementText &texts) const
{
    QByteArray text;
    OvPolygonElementText::Polygon polygon;
    for (int g = piece.begin.group; g < mGroups.size() && g <= piece.end.group; ++g) {
        const Group &group = mGroups.at(g);
        const OvPackedPolygons &polygons = group.polygons;
        // The polygons' items would lie in the group with the identity for
        // their own transform.
        polygon.sceneTransform = group.sceneTransform;
        const int first = std::max(group.firstPolygon, g == piece.begin.group ? piece.begin.polygon : 0);
        const int end = g == piece.end.group ? piece.end.polygon : polygons.size();
        for (int i = first; i < end; ++i) {
            polygon.pointCount = polygons.pointCount(i);
            if (polygon.pointCount == 0)
                continue;
            if (g != mFirstGroup || i != mFirstPolygon)
                text += separator;
            polygon.points = polygons.points(i);
            const OvPackedPolygons::Colors &colors = polygons.colors(i);
            polygon.color = colors.color;
            polygon.onDarkBackground = colors.onDarkBackground;
            polygon.onLightBackground = colors.onLightBackground;
            texts.appendStyle(text, polygon, group.zValue);
            OvPolygonElementText::appendIdentity(text, group.polygonUuids.at(i - group.firstPolygon), group.uuid);
        }
    }
    return text;
}
