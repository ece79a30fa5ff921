#pragma once

#include <QByteArray>
#include <QTransform>
#include <QUuid>
#include <QVector>

class OvPackedPolygons;
class OvPolygonElementText;
class QXmlStreamWriter;

// The "polygon" elements of strokes groups held as data that follow one
// another on a page, written together. A drawn page holds them by the
// hundred thousand and their text is most of a save: a long run is
// formatted in pieces by a few threads of its own while the calling thread
// hands the finished pieces, in order, to the page; a short one, or one for
// which no thread can be had, by the calling thread alone. The bytes are the
// same either way.
//
// The threads touch only the values gathered into the run and the packed
// polygons, which they only read: the calling thread owns the scene and
// waits in write() until every piece is formatted, so nothing changes them
// meanwhile.
class OvPolygonElementRun
{
public:
    // What the elements of one strokes group write, gathered from the group
    // by the thread that owns the scene.
    struct Group
    {
        const OvPackedPolygons *polygons = nullptr;
        // The elements start at this polygon: one written before, with the
        // group's item action, is not written again.
        int firstPolygon = 0;
        QTransform sceneTransform;
        QByteArray zValue;
        QByteArray uuid;
        // The uuids of the polygons from the first on.
        QVector<QUuid> polygonUuids;
    };

    OvPolygonElementRun() = default;
    OvPolygonElementRun(const OvPolygonElementRun &) = delete;
    OvPolygonElementRun &operator=(const OvPolygonElementRun &) = delete;

    void append(Group &&group);
    bool isEmpty() const { return mGroups.isEmpty(); }

    // Writes the elements at the writer's place, at the top level of the
    // page's "svg" element, and empties the run.
    void write(QXmlStreamWriter &writer);

    // The fewest polygons a run has for threads to format it; a test sets
    // 0 to have every run formatted by them, or a number no page reaches.
    static void setThreadedPolygons(int polygons);

private:
    // A polygon of the run: its group and its index among the group's polygons.
    struct Place
    {
        int group = 0;
        int polygon = 0;
    };
    // The polygons [begin, end) formatted into one piece.
    struct Piece
    {
        Place begin;
        Place end;
    };
    QVector<Piece> pieces() const;
    // The piece's elements, each after the separator but for the run's
    // first, which the writer opened.
    QByteArray format(const Piece &piece, const QByteArray &separator, OvPolygonElementText &texts) const;
    // Whether the run has an element to write, and where the first one is.
    bool findFirstElement();
    // The number of threads to format the pieces, none for a short run.
    int threadCount(int pieceCount) const;

    QVector<Group> mGroups;
    int mPolygonCount = 0;
    int mFirstGroup = 0;
    int mFirstPolygon = 0;
};
