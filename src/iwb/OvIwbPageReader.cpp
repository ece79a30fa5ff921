#include "iwb/OvIwbPageReader.h"

#include "app/OvBoundedXml.h"
#include "iwb/OvIwbContentReader.h"
#include "iwb/OvIwbNames.h"
#include "iwb/OvIwbPointsFilter.h"

#include <QDebug>
#include <QStringList>
#include <QXmlStreamReader>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

using namespace OvIwbNames;

namespace {

// Hands the pages from the thread reading them to the one building them:
// one page waits at most, so that the reader is no more than two pages
// ahead.
class PageHandOver
{
public:
    using Page = OvIwbPageReader::Page;

    // Waits for room; false once pages are no longer taken. The pages
    // built meanwhile are freed first, outside the lock.
    bool put(std::unique_ptr<Page> page)
    {
        std::vector<std::unique_ptr<Page>> built;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            built.swap(mBuilt);
        }
        built.clear();
        std::unique_lock<std::mutex> lock(mMutex);
        mRoom.wait(lock, [this] { return mClosed || !mPage; });
        if (mClosed)
            return false;
        mPage = std::move(page);
        mReady.notify_one();
        return true;
    }
    void finish(const OvIwbPageReader::Outcome &outcome)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOutcome = outcome;
        mFinished = true;
        mReady.notify_one();
    }
    // The next page, or null when none came within that time or, then
    // finished, none will.
    std::unique_ptr<Page> take(int milliseconds, bool *finished)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mReady.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mPage || mFinished; });
        *finished = !mPage && mFinished;
        std::unique_ptr<Page> page = std::move(mPage);
        mRoom.notify_one();
        return page;
    }
    // A page taken and built, for the reading thread to free: freeing a
    // drawn page's tree and polygons is a tenth of what the window spends
    // on it.
    void giveBack(std::unique_ptr<Page> page)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mBuilt.push_back(std::move(page));
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mClosed = true;
        mRoom.notify_one();
    }
    OvIwbPageReader::Outcome outcome()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOutcome;
    }

private:
    std::mutex mMutex;
    std::condition_variable mRoom;
    std::condition_variable mReady;
    std::unique_ptr<Page> mPage;
    // Those given back once the reader is over go with the hand-over.
    std::vector<std::unique_ptr<Page>> mBuilt;
    OvIwbPageReader::Outcome mOutcome;
    bool mFinished = false;
    bool mClosed = false;
};

} // namespace

OvIwbPageReader::OvIwbPageReader(QIODevice *file, const QMultiHash<QString, int> &entries)
    : mFile(file)
    , mEntries(entries)
{
}

OvIwbPageReader::~OvIwbPageReader() = default;

OvIwbPageReader::Outcome OvIwbPageReader::readAhead(QIODevice *file, const QMultiHash<QString, int> &entries,
                                                    const Build &build, const std::function<void()> &whileWaiting,
                                                    int interval)
{
    OvIwbPageReader reader(file, entries);
    PageHandOver handOver;
    const HandOver put = [&handOver](std::unique_ptr<Page> page) { return handOver.put(std::move(page)); };
    std::thread thread;
    try {
        thread = std::thread([&] { handOver.finish(reader.read(put)); });
    } catch (const std::system_error &) {
        reader.mWhileReading = whileWaiting;
        return reader.read([&build](std::unique_ptr<Page> page) { return build(*page); });
    }
    bool finished = false;
    bool building = true;
    while (!finished) {
        if (std::unique_ptr<Page> page = handOver.take(interval, &finished)) {
            // What was read ahead of a page that ends the building is
            // dropped unbuilt.
            if (building && !build(*page)) {
                building = false;
                reader.stop();
                handOver.close();
            }
            handOver.giveBack(std::move(page));
        } else if (!finished) {
            // Also while the reader ends the element it stands in, which
            // may be most of a page.
            whileWaiting();
        }
    }
    thread.join();
    return handOver.outcome();
}

QRectF OvIwbPageReader::viewBoxOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 4) {
        const auto number = [&](int at) { return OvIwbContentReader::boundedNumber(parts.at(at).toDouble()); };
        const QRectF read(number(0), number(1), number(2), number(3));
        // A box of no size would make the page scale infinite.
        if (read.width() > 0 && read.height() > 0)
            return read;
    }
    return QRectF(0, 0, 1000, 1000);
}

OvIwbPageReader::Outcome OvIwbPageReader::read(const HandOver &handOver)
{
    mHandOver = &handOver;
    mPointsFilter = std::make_unique<OvIwbPointsFilter>(mFile, OvIwbPointsFilter::Pass::Pages);
    Outcome outcome;
    {
        QXmlStreamReader reader(mPointsFilter.get());
        int depth = 0;
        while (!reader.atEnd() && !stopped()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            if (token != QXmlStreamReader::StartElement || ++depth < 2)
                continue;
            if (reader.name() == metaElement && reader.namespaceUri() != iwbNamespaceUri) {
                // The document's own metadata stands; the package's is not read.
                qWarning() << "incorrect meta namespace, incorrect document";
            } else if (reader.name() == svgElement) {
                readSvgSection(reader);
            }
            if (reader.isStartElement())
                reader.skipCurrentElement();
            --depth;
        }
        outcome.damaged = reader.hasError();
        outcome.error = reader.errorString();
    }
    // Made and given up by the thread that reads through it.
    mPointsFilter.reset();
    return outcome;
}

void OvIwbPageReader::readSvgSection(QXmlStreamReader &reader)
{
    if (reader.namespaceUri() != svgNamespaceUri)
        qWarning() << "incorrect svg namespace, incorrect document";
    mViewBox = viewBoxOf(reader.attributes().value(viewboxAttribute).toString());
    // The section is one page, or its first child a set of pages.
    auto page = std::make_unique<Page>();
    bool first = true;
    while (!stopped() && reader.readNextStartElement()) {
        if (first && reader.name() == pagesetElement) {
            readPageSet(reader);
            ++mSets;
            // Whatever follows the set is no page; the reader ends at the
            // section's end, as it does after a page.
            while (!stopped() && reader.readNextStartElement())
                reader.skipCurrentElement();
            return;
        }
        first = false;
        if (!readPageChild(reader, *page))
            return;
        turn();
    }
    if (!stopped())
        handOver(std::move(page));
}

void OvIwbPageReader::readPageSet(QXmlStreamReader &reader)
{
    while (!stopped() && reader.readNextStartElement()) {
        if (reader.name() != pageElement) {
            reader.skipCurrentElement();
            continue;
        }
        auto page = std::make_unique<Page>();
        page->set = mSets;
        while (!stopped() && reader.readNextStartElement()) {
            if (!readPageChild(reader, *page))
                return;
            turn();
        }
        if (reader.hasError() || !handOver(std::move(page)))
            return;
    }
}

bool OvIwbPageReader::readPageChild(QXmlStreamReader &reader, Page &page)
{
    if (reader.name() == polygonElement && reader.namespaceUri() == svgNamespaceUri) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const OvIwbPointsFilter::Record *record = mPointsFilter->record(attributes);
        // The attributes a stroke polygon is read from, found in one pass
        // over its record.
        enum { Id, Points, Fill, FillOpacity, Transform, Read };
        static const QByteArray names[Read] = {idAttribute.toLatin1(), pointsAttribute.toLatin1(),
                                               fillAttribute.toLatin1(), fillOpacityAttribute.toLatin1(),
                                               transformAttribute.toLatin1()};
        QLatin1String values[Read];
        for (int i = 0; record && i < record->size(); ++i) {
            const QLatin1String name = record->name(i);
            for (int n = 0; n < Read; ++n) {
                if (!values[n].data() && name == QLatin1String(names[n])) {
                    values[n] = record->value(i);
                    break;
                }
            }
        }
        const auto text = [&](int n, const QString &name) {
            return record ? QString(values[n]) : attributes.value(name).toString();
        };
        // The text of the polygon before, shared, when it is the same; true
        // when it changed.
        const auto share = [&](int n, const QString &name, QString &last) {
            const QStringRef value = record ? QStringRef() : attributes.value(name);
            const bool same = record ? values[n].isNull() == last.isNull() && last == values[n]
                                     : value.isNull() == last.isNull() && value == last;
            if (!same)
                last = text(n, name);
            return !same;
        };
        StrokePolygon polygon;
        polygon.id = text(Id, idAttribute);
        if (OvIwbContentReader::isStrokePolygon(polygon.id, &polygon.uuid)) {
            if (record) {
                const QLatin1String bytes = values[Points];
                polygon.points =
                    OvIwbContentReader::pointsFromLatin1(QByteArray::fromRawData(bytes.data(), bytes.size()));
            } else {
                polygon.points = pointsOf(attributes.value(pointsAttribute).toString());
            }
            // A page's strokes are mostly of one colour.
            const bool fillChanged = share(Fill, fillAttribute, mLastFill);
            const bool opacityChanged = share(FillOpacity, fillOpacityAttribute, mLastOpacity);
            if (!mFillRead || fillChanged || opacityChanged) {
                mFillColor = OvIwbContentReader::paintColor(mLastFill, mLastOpacity);
                mFillRead = true;
            }
            polygon.fill = mFillColor;
            share(Transform, transformAttribute, mLastTransform);
            polygon.transform = mLastTransform;
            polygon.stroke = OvIwbContentReader::strokeOf(polygon.id);
            if (polygon.stroke == mLastStroke)
                polygon.stroke = mLastStroke;
            else
                mLastStroke = polygon.stroke;
            for (auto entry = mEntries.constFind(polygon.id); entry != mEntries.cend() && entry.key() == polygon.id;
                 ++entry)
                page.strokeEntries.push_back(entry.value());
            page.strokePolygons.push_back(std::move(polygon));
            page.isStrokePolygon.push_back(true);
            // What a polygon holds is no part of it; the first pass read it whole.
            reader.skipCurrentElement();
            return true;
        }
    }
    page.isStrokePolygon.push_back(false);
    if (!readStreamedElement(page.document, page.root, reader))
        return false;
    putBack(page.root.lastChildElement());
    return true;
}

void OvIwbPageReader::putBack(QDomElement element)
{
    const QString name = QString::fromLatin1(OvIwbPointsFilter::recordAttribute);
    if (element.attributes().count() == 1 && element.hasAttribute(name)) {
        QXmlStreamAttributes attributes;
        attributes.append(name, element.attribute(name));
        if (const OvIwbPointsFilter::Record *record = mPointsFilter->record(attributes)) {
            element.removeAttribute(name);
            // As the XML reader hands on attributes of no namespace.
            const QString noNamespace = QStringLiteral("");
            for (int i = 0; i < record->size(); ++i)
                element.setAttributeNS(noNamespace, record->name(i), record->value(i));
        }
    }
    // The filter forgets the values once the page is read.
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        QDomAttr attribute = attributes.item(i).toAttr();
        QByteArray bytes;
        if (mPointsFilter->points(attribute.value(), &bytes))
            attribute.setValue(QString::fromLatin1(bytes));
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        putBack(child);
}

QPolygonF OvIwbPageReader::pointsOf(const QString &value)
{
    QByteArray bytes;
    if (mPointsFilter->points(value, &bytes))
        return OvIwbContentReader::pointsFromLatin1(bytes);
    return OvIwbContentReader::pointsFromString(value);
}

bool OvIwbPageReader::handOver(std::unique_ptr<Page> page)
{
    // The page holds all it needs of what the filter took out.
    mPointsFilter->forgetAskedFor();
    page->viewBox = mViewBox;
    if (!stopped() && !(*mHandOver)(std::move(page)))
        mStopped = true;
    return !stopped();
}

void OvIwbPageReader::turn() const
{
    if (mWhileReading)
        mWhileReading();
}

bool OvIwbPageReader::stopped() const
{
    return mStopped || mStopAsked.load(std::memory_order_relaxed);
}

void OvIwbPageReader::stop()
{
    mStopAsked.store(true, std::memory_order_relaxed);
}
