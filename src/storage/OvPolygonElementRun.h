#pragma once

#include "scene/OvPackedPolygons.h"

#include <QByteArray>
#include <QTransform>
#include <QUuid>
#include <QVector>

class OvPageFileText;
class OvPolygonElementText;
class QIODevice;
class QXmlStreamWriter;

// The "polygon" elements of strokes groups held as data that follow one
// another on a page, written together. A drawn page holds them by the
// hundred thousand and their text is most of a save: a long run is
// formatted in pieces by a few threads of its own while the calling thread
// hands the finished pieces, in order, to the page; a short one, or one for
// which no thread can be had, by the calling thread alone. The bytes are the
// same either way.
//
// The threads touch only the values gathered into the run, which they only
// read. The run holds the groups' packed polygons as shared copies: a page
// put together for a later write keeps them after its scene is gone, and a
// change to a group's polygons leaves the copy as it was.
class OvPolygonElementRun
{
public:
    // What the elements of one strokes group write, gathered from the group
    // by the thread that owns the scene.
    struct Group
    {
        OvPackedPolygons polygons;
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
    OvPolygonElementRun(OvPolygonElementRun &&) = default;
    OvPolygonElementRun &operator=(OvPolygonElementRun &&) = default;

    void append(Group &&group);
    bool isEmpty() const { return mGroups.isEmpty(); }

    // Writes the elements at the writer's place, at the top level of the
    // page's "svg" element, and empties the run.
    void write(QXmlStreamWriter &writer);
    // The same, but the elements between the first one's start, which the
    // writer writes, and the last one's end are left to be formatted when
    // the text is written; they go to the text after its bytes so far.
    void writeLater(QXmlStreamWriter &writer, OvPageFileText &text);
    // Those elements, formatted into the device, by any thread.
    void writeElements(QIODevice *device) const;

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
    // Opens the first element at the writer's place; false when the run has
    // no element to write.
    bool open(QXmlStreamWriter &writer);
    void clear();

    QVector<Group> mGroups;
    int mPolygonCount = 0;
    int mFirstGroup = 0;
    int mFirstPolygon = 0;
    // What the writer would write between two elements.
    QByteArray mSeparator;
};
