#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QVector>

#include "storage/OvByteScanningDevice.h"

#include <array>
#include <atomic>
#include <deque>
#include <future>
#include <memory>

// Hands a page file's bytes on to the page reader's XML reader, with each run
// of stroke polygons in the page writer's own form taken out and put in place
// of the run a processing instruction that names it. A drawn page is nearly
// all such polygons, by the hundred thousand, and the general XML reader
// spends most of a page's load decoding and tokenizing them; these are
// recognised here straight from the bytes, and everything else goes on as it
// came.
//
// Only what the XML reader would read as the same attributes is taken out: a
// self-closing (or at once closed) "polygon" among the root's or a root
// "g"'s children, of the writer's attribute names, each once, its values of
// printable ASCII without references, its prefix declared by the root. On
// anything else the polygon goes on to the XML reader; after a document type
// declaration, a namespace declared below the root, a declared encoding other
// than UTF-8 or markup cut off, the rest of the file goes on as it came.
class OvPolygonElementScanner : public OvByteScanningDevice
{
public:
    // The attributes a taken polygon may have, each at most once.
    enum Name {
        Points,
        Transform,
        Fill,
        FillOpacity,
        Stroke,
        StrokeWidth,
        StrokeOpacity,
        FillRule,
        // In the namespace of their prefix.
        ZValue,
        OnDarkBackground,
        OnLightBackground,
        Uuid,
        Parent,
        NameCount
    };
    struct Attribute
    {
        Name name;
        // The namespace its prefix names; empty for a plain name.
        int namespaceIndex;
        int valueStart;
        int valueSize;
    };
    // The polygons of one run, in their order: polygon i has the attributes
    // from polygonEnds[i - 1] (0 for the first) up to polygonEnds[i].
    struct Run
    {
        QByteArray values;
        QVector<Attribute> attributes;
        QVector<int> polygonEnds;
        // The points of each polygon whose point list is all plain "x,y"
        // decimals, read ahead: polygon i's pointCounts[i] points from
        // pointStarts[i]; a count of -1 where the list is of another form or
        // there is none, for the reader to read it from the text.
        QVector<QPointF> points;
        QVector<int> pointStarts;
        QVector<int> pointCounts;
    };
    // Where the point lists of a run are read: on worker threads while the
    // reader builds the items of the runs before it, or on the calling
    // thread as the run is scanned. Both give the same numbers. A worker
    // touches only the one run it was given, which the scanner hands over
    // whole, made before and not changed after: it reads the run's values
    // and attributes and writes its points; the calling thread touches the
    // run again only once takeRun has waited for that worker, or reads the
    // lists itself where no worker has begun them. Left unread, the runs
    // have no points and no counts, for a reader that takes the lists'
    // text as it stands.
    enum class PointReading { OnWorkers, InPlace, Unread };

    // Reads the source, open for reading, from where it stands.
    explicit OvPolygonElementScanner(QIODevice *source, QObject *parent = nullptr,
                                     PointReading reading = PointReading::OnWorkers);
    // Waits for the point lists still being read.
    ~OvPolygonElementScanner() override;

    // The target of the processing instructions that stand for runs: made
    // afresh for each scanner, so that no file can name one.
    const QString &runTarget() const { return mRunTarget; }
    // The next run not yet taken, in the order of their instructions.
    Run takeRun();
    // The namespace of an attribute's index; empty for none.
    const QString &namespaceUri(int index) const { return mNamespaces.at(index); }
    // The prefix the root declared for that namespace; empty for none.
    const QByteArray &prefix(int index) const { return mPrefixes.at(index); }
    // The qualified name of a plain attribute, the local name of another.
    static const QString &nameText(Name name);

private:
    // Everything from here on goes on as it came.
    void stopScanning() override { mScanning = false; }

    // Hands on the next piece of markup or text.
    void scanNext() override;
    bool scannedFarEnough() const override;
    void scanStartTag();
    void scanEndTag(qint64 end);
    // The run of polygons from the current position, if one starts there.
    bool scanRun();
    // The polygon whose tag starts at the offset, in the writer's form, into
    // the run; the offset after it, or -1 when it is none such.
    qint64 scanPolygon(qint64 offset, Run &run);
    // The root's namespace declarations; false when they are not plain.
    bool readRootNamespaces(qint64 from, qint64 end);
    // Whether the window holds a start tag of a polygon at the offset.
    bool polygonTagAt(qint64 offset);

    QString mRunTarget;
    bool mScanning = true;
    bool mRootSeen = false;
    // The open elements' qualified names, root first.
    QVector<QByteArray> mOpenElements;
    // The root's prefixes and their namespaces; index 0 is none.
    QVector<QByteArray> mPrefixes;
    QVector<QString> mNamespaces;
    // A run scanned and not yet taken, and the reading of its point lists:
    // by a worker, or by takeRun where no worker has claimed it yet.
    struct ScannedRun
    {
        std::shared_ptr<Run> run;
        // Null where the lists were read as the run was scanned.
        std::shared_ptr<std::atomic<bool>> claimed;
        std::future<void> pointsRead;
    };
    PointReading mPointReading;
    std::deque<ScannedRun> mRuns;
    // The bytes of the values of those runs.
    qint64 mBytesAhead = 0;
    int mRunsMade = 0;
    // The names of the last polygon's attributes, in its order: each name,
    // once at most, at the place it came.
    std::array<Name, NameCount> mNamesInOrder;
};
