#pragma once

#include <QColor>
#include <QDomDocument>
#include <QMultiHash>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QXmlStreamReader;
class OvIwbPointsFilter;

// Reads the pages of a package's content file one after the other, each
// into what building it takes: its stroke polygons as plain values, its
// other elements as a tree. Reading is a fifth of an import and building
// needs the window's thread, so the pages are read on a thread of their
// own, a page or two ahead of the one being built: memory stays that of a
// few pages. A page, once handed over, is only touched by the thread that
// builds it.
class OvIwbPageReader
{
public:
    // A polygon of a stroke: a drawn page holds them by the ten thousand,
    // and neither a tree node nor, mostly, an item is made of each.
    struct StrokePolygon
    {
        QString id;
        // The braced uuid of its stroke, and its transform: the texts of
        // the polygon before when they are the same, shared, so that the
        // window compares them at once rather than byte by byte through
        // memory another thread wrote.
        QString stroke;
        QUuid uuid;
        QPolygonF points;
        // Possibly invalid.
        QColor fill;
        QString transform;
    };
    // The children of one page in their order: its stroke polygons as such,
    // the other elements as a tree below root, with every attribute as the
    // file gives it.
    struct Page
    {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("page"));
        std::vector<StrokePolygon> strokePolygons;
        // For each child, whether it is the next stroke polygon rather
        // than the next element of root.
        std::vector<bool> isStrokePolygon;
        // The entries of the extended section that name its stroke
        // polygons, in no order, possibly more than once.
        std::vector<int> strokeEntries;
        // The view box of the page's svg section.
        QRectF viewBox;
        // The page set it is a page of, numbered from 0 in the file's order;
        // -1 for an svg section that is a page of its own.
        int set = -1;
    };
    // Builds a page; false when no further page is wanted.
    using Build = std::function<bool(const Page &page)>;
    // Whether the XML reader found the file damaged, and its reason.
    struct Outcome
    {
        bool damaged = false;
        QString error;
    };

    // Reads the pages of the file from where it stands to its end, or until
    // build wants no more, and hands each to build on the calling thread in
    // the file's order; while the next is not read yet, or the reader not
    // yet stopped once build wants no more, calls whileWaiting every
    // interval milliseconds. Where no thread can be had, each page is
    // built as soon as it is read. The file is not touched by the calling
    // thread meanwhile, nor by any other once this returns; nor is anything
    // changed in entries, the extended section's entries by the ids they
    // name, which the reading thread looks the stroke polygons up in. A
    // page built is freed by the reading thread, beside its reading: build
    // keeps nothing of it but copies.
    static Outcome readAhead(QIODevice *file, const QMultiHash<QString, int> &entries, const Build &build,
                             const std::function<void()> &whileWaiting, int interval);

    // The view box an svg section's "viewBox" value gives, or the
    // default one.
    static QRectF viewBoxOf(const QString &text);

private:
    OvIwbPageReader(QIODevice *file, const QMultiHash<QString, int> &entries);
    ~OvIwbPageReader();
    OvIwbPageReader(const OvIwbPageReader &) = delete;
    OvIwbPageReader &operator=(const OvIwbPageReader &) = delete;

    // Hands a page read over; false when no further page is wanted.
    using HandOver = std::function<bool(std::unique_ptr<Page> page)>;
    // The walk from the root to the pages, each handed over as it ends.
    Outcome read(const HandOver &handOver);
    // An svg section the stream reader stands at, one page or a page set.
    void readSvgSection(QXmlStreamReader &reader);
    void readPageSet(QXmlStreamReader &reader);
    // The child of a page the reader stands at, into the page; false at
    // what the tree cannot hold.
    bool readPageChild(QXmlStreamReader &reader, Page &page);
    // The attributes and points values the filter took out of the element
    // and its descendants put back.
    void putBack(QDomElement element);
    // The points of a "points" value as read, which may name the bytes the
    // filter took out.
    QPolygonF pointsOf(const QString &value);
    bool handOver(std::unique_ptr<Page> page);
    // Between the children of a page, where no other thread reads them.
    void turn() const;
    bool stopped() const;
    // From any thread: reading ends at the next child of a page.
    void stop();

    QIODevice *mFile;
    const QMultiHash<QString, int> &mEntries;
    // What the pages are read through, by the thread reading them.
    std::unique_ptr<OvIwbPointsFilter> mPointsFilter;
    const HandOver *mHandOver = nullptr;
    std::function<void()> mWhileReading;
    QRectF mViewBox;
    // Of the stroke polygon read last.
    QString mLastStroke;
    QString mLastTransform;
    QString mLastFill;
    QString mLastOpacity;
    bool mFillRead = false;
    QColor mFillColor;
    int mSets = 0;
    bool mStopped = false;
    std::atomic<bool> mStopAsked{false};
};
