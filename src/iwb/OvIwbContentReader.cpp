#include "iwb/OvIwbContentReader.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "iwb/OvIwbContentScanner.h"
#include "iwb/OvIwbNames.h"
#include "iwb/OvIwbPointsFilter.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvPageStoreQueue.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvSceneCache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace OvIwbNames;

namespace {

// Far larger than the content file of any lesson.
constexpr qint64 maximumContentBytes = 256 * 1024 * 1024;
// A stroke's polygon is named by its stroke's braced uuid and its own.
constexpr int bracedUuidLength = 38;
// The elements left out that are named one by one.
constexpr int maximumNamedLeftOut = 50;

QString tr(const char *text)
{
    return QCoreApplication::translate("OvIwbContentReader", text);
}

QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_HH-mm"));
}

} // namespace

bool OvIwbContentReader::parseIwbDocument(const QString &contentFile, OvDocumentProxy *document, QString *reason,
                                          QStringList *leftOut, const Progress &progress, StoredPages storedPages,
                                          std::shared_ptr<FirstPass> firstPass)
{
    // Only a regular file: a FIFO or a device would never end.
    QFile file(contentFile);
    if (!document || !OvFileSystemUtils::openRegularFile(contentFile, maximumContentBytes, file)) {
        qWarning().noquote() << "Cannot open file " + contentFile + " for reading ...";
        if (reason)
            *reason = tr("The content file of the package could not be opened.");
        return false;
    }
    OvIwbContentReader reader(document, &file, contentFile);
    reader.mProgress = progress;
    reader.mKeeping = storedPages;
    reader.mSinceProgress.start();
    const bool read = reader.parse(firstPass.get());
    file.close();
    if (reason)
        *reason = read ? QString() : reader.mFailure;
    if (leftOut) {
        *leftOut = reader.mLeftOut;
        if (reader.mUnnamedLeftOut > 0)
            *leftOut << tr("%1 more elements were left out.").arg(reader.mUnnamedLeftOut);
    }
    return read;
}

std::shared_ptr<OvIwbContentReader::FirstPass> OvIwbContentReader::readFirstPass(QIODevice *content,
                                                                                const Progress &progress)
{
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    return OvIwbContentScanner::scan(content, [&] {
        if (progress && sinceProgress.elapsed() >= progressInterval) {
            progress(0, 0);
            sinceProgress.restart();
        }
    });
}

std::shared_ptr<OvIwbContentReader::FirstPass> OvIwbContentReader::readWholeFirstPass(QIODevice *content,
                                                                                     const Progress &progress)
{
    OvIwbContentReader reader(nullptr, content, QString());
    reader.mProgress = progress;
    reader.mSinceProgress.start();
    auto pass = std::make_shared<FirstPass>();
    pass->read = reader.scanContent();
    pass->failure = reader.mFailure;
    pass->packagePages = reader.mPackagePages;
    pass->extendedEntries = std::move(reader.mExtendedEntries);
    pass->entriesByReference = std::move(reader.mEntriesByReference);
    return pass;
}

bool OvIwbContentReader::takeFirstPass(FirstPass &pass)
{
    mPackagePages = pass.packagePages;
    mExtendedEntries = std::move(pass.extendedEntries);
    mEntriesByReference = std::move(pass.entriesByReference);
    if (!pass.read) {
        fail(pass.failure);
        return false;
    }
    mEntryApplied.assign(mExtendedEntries.size(), false);
    return true;
}

OvIwbContentReader::OvIwbContentReader(OvDocumentProxy *document, QIODevice *file, const QString &contentFile)
    : mDocument(document)
    , mContentFolder(QFileInfo(contentFile).absolutePath())
    , mFile(file)
{
    qCDebug(lcIwb).noquote() << "tmp path is" << mContentFolder;
}

bool OvIwbContentReader::scanContent()
{
    // One pass that keeps no page: the pages and elements are counted, the
    // text checked whole before any page is stored, and the extended
    // section, which follows the pages it speaks of, kept. No other
    // attribute is read here.
    OvIwbPointsFilter filter(mFile, OvIwbPointsFilter::Pass::Structure);
    QXmlStreamReader reader(&filter);
    int pages = 0;
    int elements = 0;
    int depth = 0;
    while (!reader.atEnd() && pages <= maximumPages && elements <= maximumElements) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            // Nothing of a package needs one; its entities are not expanded.
            reader.raiseError(tr("it declares a document type"));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            reportProgress(false);
            ++elements;
            if (++depth > maximumXmlDepth) {
                reader.raiseError(tr("elements nested deeper than %1 levels").arg(maximumXmlDepth));
            } else if (depth == 2 && (reader.name() == groupElement || reader.name() == recordElement)) {
                ExtendedEntry entry;
                // The entry counts itself with what it holds.
                --elements;
                if (!readExtendedEntry(reader, filter, entry, elements) && !reader.hasError()
                    && elements <= maximumElements)
                    reader.raiseError(tr("elements nested deeper than %1 levels").arg(maximumXmlDepth));
                // The entry holds what it needs of its records.
                filter.forgetAskedFor();
                --depth;
                indexReferences(entry, int(mExtendedEntries.size()), mEntriesByReference);
                mExtendedEntries.push_back(std::move(entry));
            } else if (reader.name() == pageElement || reader.name() == svgElement) {
                // An svg section is a page of its own only without a page set.
                ++pages;
            } else if (reader.name() == pagesetElement) {
                --pages;
            }
        }
    }
    mPackagePages = qMax(0, pages);
    if (reader.hasError()) {
        qWarning().noquote() << "Error:Parseerroratline" << reader.lineNumber() << "," << "column"
                             << reader.columnNumber() << ":" << reader.errorString();
        fail(tr("The content file of the package is damaged: %1").arg(reader.errorString()));
        return false;
    }
    if (pages > maximumPages || elements > maximumElements) {
        qWarning() << "the content file holds" << pages << "pages and" << elements << "elements, too many to read";
        fail(tr("The package holds more than %1 pages or %2 elements.").arg(maximumPages).arg(maximumElements));
        return false;
    }
    mEntryApplied.assign(mExtendedEntries.size(), false);
    return true;
}

OvIwbContentReader::~OvIwbContentReader() = default;

void OvIwbContentReader::fail(const QString &reason)
{
    if (mFailure.isEmpty())
        mFailure = reason;
}

bool OvIwbContentReader::parse(FirstPass *firstPass)
{
    if (!OvMetadataDcSubsetAdaptor::persist(mDocument)) {
        fail(tr("The document's folder could not be written."));
        return false;
    }
    if (!createTempFlashFolder() || !createTempSvgFile()) {
        fail(tr("No temporary folder could be made for the import."));
        return false;
    }
    // Without a first pass read beforehand, the quick one first; at
    // content not of its plain form, the whole one from the start.
    std::shared_ptr<FirstPass> quick;
    if (!firstPass) {
        quick = readFirstPass(mFile, mProgress);
        firstPass = quick.get();
        if (!quick && !mFile->seek(0)) {
            fail(tr("The content file of the package could not be read."));
            return false;
        }
    }
    const bool result = (firstPass ? takeFirstPass(*firstPass) : scanContent()) && parseDocument();
    if (QFileInfo::exists(mTempSvgFile))
        QFile::remove(mTempSvgFile);
    // Widgets made of Flash files refer to their packages in it until their
    // pages are read again; without any it goes now.
    if (mTempFlashFolder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        OvFileSystemUtils::deleteDir(mTempFlashFolder.absolutePath());
    return result;
}

bool OvIwbContentReader::createTempFlashFolder()
{
    // A folder of this user alone, removed when the program ends: the widget
    // packages made in it are copied into the document as its pages are stored.
    const QString folder = OvFileSystemUtils::createTempDir(QStringLiteral("PeloTmpFlash%1.").arg(timeStamp()), true);
    if (folder.isEmpty()) {
        qCDebug(lcIwb) << "Can't create temporary dir maybe due to permissions";
        return false;
    }
    mTempFlashFolder = QDir(folder);
    return true;
}

bool OvIwbContentReader::createTempSvgFile()
{
    // Inside the private folder, where nobody else can put a file or a link
    // under its name.
    for (int i = 0; i < 100000; ++i) {
        const QString name = QStringLiteral("%1/pelosvg%2.%3").arg(mTempFlashFolder.absolutePath(), timeStamp()).arg(i);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) {
            mTempSvgFile = name;
            return true;
        }
    }
    qWarning() << "Import failed. Failed to create temporary file for svg objects";
    return false;
}

bool OvIwbContentReader::parseDocument()
{
    // The pages are read one by one, each stored before the next is built.
    if (!mFile->seek(0)) {
        fail(tr("The content file of the package could not be read."));
        return false;
    }
    const OvIwbPageReader::Outcome read = OvIwbPageReader::readAhead(
        mFile, mEntriesByReference, [this](const OvIwbPageReader::Page &page) { return buildPage(page); },
        [this] { reportProgress(false); }, progressInterval);
    // Every page is in its file before the folder is placed or removed.
    if (mStore && !mStore->finish())
        refuseImport(tr("A page could not be stored."));
    if (mRefused)
        return false;
    if (read.damaged) {
        fail(tr("The content file of the package is damaged: %1").arg(read.error));
        return false;
    }
    if (mDocument->pageCount() == 0) {
        qCDebug(lcIwb) << "No pages created";
        fail(tr("The package holds no page."));
        return false;
    }
    return true;
}

bool OvIwbContentReader::buildPage(const OvIwbPageReader::Page &page)
{
    if (page.set >= 0 && page.set == mFailedSet)
        return true;
    mViewBox = page.viewBox;
    mCentredViewBox = QRectF(-mViewBox.width() / 2, -mViewBox.height() / 2, mViewBox.width(), mViewBox.height());
    if (!parsePage(page) && !mRefused && page.set >= 0)
        mFailedSet = page.set;
    return !mRefused;
}

bool OvIwbContentReader::readExtendedEntry(QXmlStreamReader &reader, OvIwbPointsFilter &filter, ExtendedEntry &entry,
                                           int &elements, int depth)
{
    // An entry of more elements than a package may hold is not kept whole
    // before it is refused.
    if (depth >= maximumXmlDepth || ++elements > maximumElements)
        return false;
    // A section of many entries names few things: the known names are
    // shared rather than copied into each, which its reading and freeing
    // would pay for.
    const auto named = [](const QStringRef &text, const QString &known) {
        return text == known ? known : text.toString();
    };
    entry.localName = reader.name() == groupElement ? groupElement : named(reader.name(), recordElement);
    entry.namespaceUri = named(reader.namespaceUri(), iwbNamespaceUri);
    const QXmlStreamAttributes attributes = reader.attributes();
    const OvIwbPointsFilter::Record *record = filter.record(attributes);
    const auto text = [&](const QString &name) {
        return record ? QString(record->value(name)) : attributes.value(name).toString();
    };
    entry.ref = text(refAttribute);
    entry.background = text(backgroundAttribute);
    entry.editable = text(editableAttribute);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            entry.children.emplace_back();
            if (!readExtendedEntry(reader, filter, entry.children.back(), elements, depth + 1))
                return false;
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return false;
}

void OvIwbContentReader::indexReferences(const ExtendedEntry &element, int entry, QMultiHash<QString, int> &index)
{
    if (!element.ref.isNull())
        index.insert(element.ref, entry);
    for (const ExtendedEntry &child : element.children)
        indexReferences(child, entry, index);
}

bool OvIwbContentReader::parsePage(const OvIwbPageReader::Page &page)
{
    // A page holds what a page of the board can read back: beyond its
    // budget the package is refused before anything of the page is made,
    // rather than read for minutes and gigabytes.
    OvPageReadBudget budget;
    if (!budget.charge(qint64(page.strokePolygons.size()) * OvPageReadBudget::strokePolygonCost)
        || !chargeChildren(page.root, budget))
        return refuseImport(tr("A page of the package holds more than a page can: at most %L1 pictures or drawn "
                               "shapes, or %L2 stroke polygons, on one page.")
                                .arg(OvPageReadBudget::total / OvPageReadBudget::pictureCost)
                                .arg(OvPageReadBudget::total / OvPageReadBudget::strokePolygonCost));
    if (!createPage())
        return false;
    QDomElement element = page.root.firstChildElement();
    auto strokePolygon = page.strokePolygons.cbegin();
    for (size_t child = 0; child < page.isStrokePolygon.size() && !mRefused; ++child) {
        if (page.isStrokePolygon[child]) {
            readStrokePolygon(*strokePolygon++);
        } else {
            readPageElement(element);
            element = element.nextSiblingElement();
        }
        reportProgress(false);
    }
    return !mRefused && finishPage(page.strokeEntries);
}

bool OvIwbContentReader::finishPage(const std::vector<int> &strokeEntries)
{
    keepStrokeUuidsApart();
    QList<int> entries;
    const auto take = [&](int entry) {
        if (!mEntryApplied[size_t(entry)]) {
            mEntryApplied[size_t(entry)] = true;
            entries << entry;
        }
    };
    for (int entry : strokeEntries)
        take(entry);
    for (const QString &id : qAsConst(mIdsLookedUpOnFinish)) {
        for (auto entry = mEntriesByReference.constFind(id); entry != mEntriesByReference.cend() && entry.key() == id;
             ++entry)
            take(entry.value());
    }
    mIdsLookedUpOnFinish.clear();
    // In the section's order, as the entries were written.
    std::sort(entries.begin(), entries.end());
    for (int entry : qAsConst(entries)) {
        const ExtendedEntry &element = mExtendedEntries[size_t(entry)];
        if (element.localName == groupElement)
            parseIwbGroup(element);
        else
            parseIwbElement(element);
    }
    const int index = mDocument->pageCount() - 1;
    if (!mStore)
        mStore = std::make_unique<OvPageStoreQueue>([this] { reportProgress(false); });
    // Put together here, written while the next page is built.
    if (!mStore->store(mDocument, mCurrentScene, index))
        return refuseImport(tr("A page could not be stored."));
    // Stored, the page may leave the cache like any other.
    mCurrentScene->setModified(false);
    mElementItems.clear();
    mPageStrokes.clear();
    // A package the cache holds whole stays in it, to open at once, when
    // asked. In a larger one each page would only push out an earlier one,
    // which the heap then pays for as scattered holes on every later page:
    // such a page goes as soon as it is stored, unless a view shows it.
    OvSceneCache &cache = OvPersistenceManager::instance()->sceneCache();
    if (mKeeping == StoredPages::Released || mPackagePages > cache.capacity()) {
        cache.removeScene(mDocument, index);
        if (!cache.contains(mDocument, index))
            QCoreApplication::sendPostedEvents(mCurrentScene, QEvent::DeferredDelete);
    }
    mCurrentScene = nullptr;
    ++mStoredPages;
    reportProgress(true);
    return true;
}

void OvIwbContentReader::reportProgress(bool now)
{
    if (!mProgress || (!now && mSinceProgress.elapsed() < progressInterval))
        return;
    mProgress(mStoredPages, mPackagePages);
    mSinceProgress.restart();
}

void OvIwbContentReader::readPageElement(const QDomElement &element)
{
    if (mRefused)
        return;
    mRefusal.clear();
    if (parseSvgElement(element) || mRefused)
        return;
    // Past a number no window can list them one by one: the rest are counted.
    if (mLeftOut.size() >= maximumNamedLeftOut) {
        ++mUnnamedLeftOut;
        return;
    }
    const QString why = mRefusal.isEmpty() ? tr("it could not be read") : mRefusal;
    // The page as the board will label it.
    const int shown = OvDocumentContainer::pageFromSceneIndex(mDocument->pageCount() - 1);
    const QString page = shown == 0 ? tr("Title page") : tr("Page %1").arg(shown);
    mLeftOut << tr("%1: %2 was left out: %3.").arg(page, describe(element), why);
}

bool OvIwbContentReader::refuse(const QString &why)
{
    mRefusal = why;
    return false;
}

bool OvIwbContentReader::refuseImport(const QString &why)
{
    qWarning().noquote() << "import refused:" << why;
    fail(why);
    mRefused = true;
    return false;
}

bool OvIwbContentReader::chargeChildren(const QDomElement &element, OvPageReadBudget &budget)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!budget.charge(readingCost(child)) || (child.localName() == gElement && !chargeChildren(child, budget)))
            return false;
    }
    return true;
}

qint64 OvIwbContentReader::readingCost(const QDomElement &element)
{
    // What the element becomes costs the page reader what reading that costs.
    using Budget = OvPageReadBudget;
    const QString name = element.localName();
    if (name == gElement)
        return Budget::itemGroupCost;
    if (name == textareaElement || name == flashElement)
        return Budget::embeddedContentCost;
    if (name == linkElement || name == videoElement || name == switchElement)
        return Budget::mediaCost;
    if ((name == polygonElement || name == polylineElement) && element.attribute(idAttribute).size() > bracedUuidLength)
        return Budget::strokePolygonCost;
    // Pictures and every shape or text drawn into a picture.
    if (name == imageElement || name == rectElement || name == ellipseElement || name == polygonElement
        || name == polylineElement || name == textElement)
        return Budget::pictureCost;
    return Budget::elementCost;
}

QString OvIwbContentReader::describe(const QDomElement &element)
{
    const QString name = element.localName();
    QString kind;
    if (name == imageElement)
        kind = tr("the picture");
    else if (name == linkElement)
        kind = tr("the sound");
    else if (name == flashElement || element.attribute(hrefAttribute).endsWith(QLatin1String(".swf")))
        kind = tr("the Flash object");
    else if (name == videoElement || name == switchElement)
        kind = tr("the video");
    else
        kind = tr("the %1 element").arg(name);
    QString href = element.attribute(hrefAttribute);
    if (href.isEmpty() && name == switchElement)
        href = element.firstChildElement().attribute(hrefAttribute);
    return href.isEmpty() ? kind : QStringLiteral("%1 \"%2\"").arg(kind, href);
}

qreal OvIwbContentReader::boundedNumber(double value)
{
    return std::isfinite(value) ? qBound(-maximumExtent, value, maximumExtent) : 0;
}

qreal OvIwbContentReader::numberOf(const QDomElement &element, const QString &name)
{
    return boundedNumber(element.attribute(name).toDouble());
}

bool OvIwbContentReader::createPage()
{
    if (mDocument->pageCount() >= maximumPages) {
        fail(tr("The package holds more than %1 pages.").arg(maximumPages));
        return false;
    }
    // Written once, filled, by finishPage.
    OvGraphicsScene *scene = OvPersistenceManager::instance()->appendUnstoredDocumentScene(mDocument);
    if (!scene) {
        fail(tr("A page could not be added to the document."));
        return false;
    }
    // Unstored, the page stays in the cache, which may let earlier ones go.
    scene->setModified(true);
    mCurrentScene = scene;
    mPageStrokes.clear();
    mStrokeColors = scene->strokeColors(0);
    scene->setSceneRect(mViewBox);
    if (mViewBox.left() >= 0 || mViewBox.top() >= 0)
        mPageOffset = -mViewBox.center();
    const QRectF screen = scene->primaryScreenRect();
    mPageScale = qMin(screen.width() / mCentredViewBox.width(), screen.height() / mCentredViewBox.height());
    return true;
}

bool OvIwbContentReader::parseSvgElement(const QDomElement &element)
{
    if (element.namespaceURI() != svgNamespaceUri)
        qWarning() << "Incorrect namespace, error at content file, line number" << element.lineNumber();
    using Reader = bool (OvIwbContentReader::*)(const QDomElement &);
    static const QHash<QString, Reader> readers{
        {gElement, &OvIwbContentReader::parseSvgGroupElement},
        {switchElement, &OvIwbContentReader::parseSwitch},
        {rectElement, &OvIwbContentReader::parseRect},
        {ellipseElement, &OvIwbContentReader::parseEllipse},
        {polygonElement, &OvIwbContentReader::parsePolygon},
        {polylineElement, &OvIwbContentReader::parsePolyline},
        {textElement, &OvIwbContentReader::parseText},
        {textareaElement, &OvIwbContentReader::parseTextArea},
        {imageElement, &OvIwbContentReader::parseImage},
        {flashElement, &OvIwbContentReader::parseFlash},
        {linkElement, &OvIwbContentReader::parseAudioLink},
        {videoElement, &OvIwbContentReader::parseVideo},
    };
    const Reader reader = readers.value(element.localName());
    return reader ? (this->*reader)(element) : true;
}

void OvIwbContentReader::placeItem(QGraphicsItem *item, qreal width, qreal height, qreal x, qreal y)
{
    // An item of no natural size keeps it, only scaled as the page is.
    const QRectF natural = item->boundingRect();
    const qreal kx = natural.width() > 0 ? mPageScale * width / natural.width() : mPageScale;
    const qreal ky = natural.height() > 0 ? mPageScale * height / natural.height() : mPageScale;
    item->setTransform(QTransform::fromScale(kx, ky) * item->transform());
    // Texts are placed as every other item is: scaled from the page's
    // coordinates, so that they keep their place beside the pictures.
    item->setPos(int((mPageOffset.x() + x) * mPageScale), int((mPageOffset.y() + y) * mPageScale));
}

void OvIwbContentReader::registerElementItem(const QDomElement &element, QGraphicsItem *item)
{
    if (element.hasAttribute(idAttribute)) {
        const QString id = element.attribute(idAttribute);
        mElementItems.insert(id, item);
        mIdsLookedUpOnFinish << id;
    }
}

void OvIwbContentReader::addToCurrentGroup(QGraphicsItem *item)
{
    mCurrentGroup->addToGroup(item, false);
}

bool OvIwbContentReader::finishItem(const QDomElement &element, QGraphicsItem *item, qreal width, qreal height,
                                    qreal x, qreal y, const QString &transform, const QUuid &givenUuid)
{
    const QUuid uuid = givenUuid.isNull() ? QUuid::createUuid() : givenUuid;
    if (auto *ovItem = dynamic_cast<OvItem *>(item))
        ovItem->setUuid(uuid);
    item->resetTransform();
    const QTransform translation = transform.isEmpty() ? QTransform() : transformFromString(transform, item);
    placeItem(item, width, height, x + translation.dx(), y + translation.dy());
    registerElementItem(element, item);
    if (mCurrentGroup)
        addToCurrentGroup(item);
    return true;
}

QGraphicsItem *OvIwbContentReader::parseIwbGroup(const ExtendedEntry &element)
{
    if (element.namespaceUri != iwbNamespaceUri)
        qWarning() << "incorrect iwb group namespace, incorrect document";
    QList<QGraphicsItem *> members;
    QList<QGraphicsItem *> plain;
    for (const ExtendedEntry &child : element.children) {
        if (child.localName == groupElement) {
            if (QGraphicsItem *nested = parseIwbGroup(child))
                members << nested;
            continue;
        }
        // Found by its element's id, on whichever page it lies. A stroke's
        // polygon stands for its stroke, which the page already holds as one
        // group.
        QGraphicsItem *member = mElementItems.value(child.ref);
        if (member && member->type() == OvGraphicsPolygonItem::Type)
            member = member->parentItem();
        // An item of another group already is that group's; a group keeps
        // to one page.
        if (member && !member->parentItem() && (plain.isEmpty() || member->scene() == plain.first()->scene())
            && !plain.contains(member))
            plain << member;
    }
    members << plain;

    // A group of one item leaves that item standing by itself, one of none
    // nothing.
    auto *scene = members.isEmpty() ? nullptr : qobject_cast<OvGraphicsScene *>(members.first()->scene());
    if (members.size() < 2 || !scene)
        return members.value(0);
    // On the page first, so that the page gives up its members to it.
    auto *container = new OvGraphicsGroupContainerItem;
    scene->addGroup(container);
    for (QGraphicsItem *member : qAsConst(members))
        container->addToGroup(member, false);
    return container;
}

void OvIwbContentReader::parseIwbElement(const ExtendedEntry &element)
{
    if (element.namespaceUri != iwbNamespaceUri)
        qWarning() << "incorrect iwb element namespace, incorrect document";
    if (element.ref.isNull())
        return;
    const bool background = toBool(element.background);
    QGraphicsItem *item = mElementItems.value(element.ref);
    // A stroke's polygons, which stand for their group, take no flags.
    auto *boardItem = dynamic_cast<OvGraphicsItem *>(item);
    if (!boardItem || !boardItem->delegate() || item->type() == OvGraphicsStrokesGroup::Type)
        return;
    boardItem->delegate()->lock(background);
    // The package's background of a page is the page's background: under
    // everything, and never taken by a click on free board. A page has one;
    // any further background element stays a locked item.
    auto *scene = qobject_cast<OvGraphicsScene *>(item->scene());
    if (background && scene && !item->parentItem() && !scene->backgroundObject())
        scene->setAsBackgroundObject(item, false, false, 0);
    if (!element.editable.isNull()) {
        if (auto *text = qobject_cast<OvGraphicsTextItemDelegate *>(boardItem->delegate()))
            text->setEditable(toBool(element.editable));
    }
}

bool OvIwbContentReader::toBool(const QString &text)
{
    return text == trueValue;
}

QString OvIwbContentReader::packageFile(const QString &reference) const
{
    // documentFilePath refuses what leads out of the folder: "..", an
    // absolute path, a scheme, a link to elsewhere.
    return mContentFolder.isEmpty() ? QString() : documentFilePath(mContentFolder, reference);
}
