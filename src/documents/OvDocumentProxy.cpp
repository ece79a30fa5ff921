/*
 * Keeps what is known of one stored document in memory: its folder path, its page count and a map
 * of metadata values by key. init() fills in defaults for missing keys, and most later writes go
 * through setMetaData(), which marks the proxy modified, drops the cached date order when the date
 * changes and tells the shared listener when "UpdatedAt" changes. Typed accessors such as name(),
 * uuid() and lastUpdate() read from that map. The proxy also owns its teacher guide files, which
 * it deletes when they are cleared or when it is destroyed.
 */
#include "documents/OvDocumentProxy.h"

#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "documents/sTeacherGuideFile.h"

#include <QDebug>
#include <QLocale>
#include <QRect>

#include <limits>

// One listener serves all proxies; while it is null, updates are not reported.
OvDocumentProxy::UpdateListener OvDocumentProxy::sUpdateListener = nullptr;

// Prefix of the stored ID: setUuid() writes it before the uuid and uuid() strips it again.
const QString OvDocumentProxy::documentNamespaceUri = QStringLiteral("http://olvane.ferrolis.org/document");

// These strings are matched exactly against the keys of stored metadata. If one changed, init()
// would take the stored value for missing and put a default under the new key.
const QString OvDocumentProxy::subjectKey = QStringLiteral("Subject");
const QString OvDocumentProxy::lessonKey = QStringLiteral("Lesson");
const QString OvDocumentProxy::idKey = QStringLiteral("ID");
const QString OvDocumentProxy::sizeKey = QStringLiteral("Size");
const QString OvDocumentProxy::versionKey = QStringLiteral("Version");
const QString OvDocumentProxy::updatedAtKey = QStringLiteral("UpdatedAt");
const QString OvDocumentProxy::dateKey = QStringLiteral("date");
const QString OvDocumentProxy::versionCreationKey = QStringLiteral("versionCreation");
const QString OvDocumentProxy::sessionTitleKey = QStringLiteral("sessionTitle");
const QString OvDocumentProxy::sessionAuthorsKey = QStringLiteral("sessionAuthors");
const QString OvDocumentProxy::sessionObjectivesKey = QStringLiteral("sessionObjectives");
const QString OvDocumentProxy::sessionKeywordsKey = QStringLiteral("sessionKeywords");
const QString OvDocumentProxy::sessionGradeLevelKey = QStringLiteral("sessionGradeLevel");
const QString OvDocumentProxy::sessionSubjectsKey = QStringLiteral("sessionSubjects");
const QString OvDocumentProxy::sessionTypeKey = QStringLiteral("sessionType");
const QString OvDocumentProxy::sessionLicenceKey = QStringLiteral("sessionLicence");
const QString OvDocumentProxy::defaultBackgroundImageKey = QStringLiteral("defaultBackgroundImage");
const QString OvDocumentProxy::defaultBackgroundImageDispositionKey =
    QStringLiteral("defaultBackgroundImageDisposition");

// init() writes its defaults through setMetaData(), so a new proxy counts as modified from the
// start.
OvDocumentProxy::OvDocumentProxy()
    : QObject(nullptr)
{
    init();
}

OvDocumentProxy::OvDocumentProxy(const QString &persistencePath)
    : QObject(nullptr)
{
    init();
    setPersistencePath(persistencePath);
}

// The copy has the same path and ID, so isSameDocument() holds between the two. The teacher guide
// files are left out: each proxy deletes its own, and shared pointers would be deleted twice.
OvDocumentProxy::OvDocumentProxy(const OvDocumentProxy &other)
    : QObject(nullptr)
    , mPersistencePath(other.mPersistencePath)
    , mMetaDatas(other.mMetaDatas)
    , mIsModified(other.mIsModified)
    , mPageCount(other.mPageCount)
{
}

OvDocumentProxy::~OvDocumentProxy()
{
    clearTeacherGuideFiles();
}

OvDocumentProxy::OvDocumentProxy(const QString &persistencePath, const QMap<QString, QVariant> &stored)
    : QObject(nullptr)
{
    init(stored);
    // The path is set before the stored values because a stored "UpdatedAt" calls the listener
    // from within the loop. QMap runs in key order, so at that moment stored ID, Lesson, Size and
    // Subject are in place, while Version and date are not.
    setPersistencePath(persistencePath);
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        setMetaData(it.key(), it.value());
}

void OvDocumentProxy::init(const QMap<QString, QVariant> &stored)
{
    // No default is made that a stored value replaces: a start over a
    // thousand documents would read the local time and draw a uuid for each.
    const auto lacks = [&stored](const QString &key) { return !stored.contains(key); };
    if (lacks(subjectKey))
        setMetaData(subjectKey, QString());
    if (lacks(lessonKey))
        setMetaData(lessonKey, QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    if (lacks(idKey))
        setUuid(QUuid::createUuid());
    // Stored even when it equals the setting, so that every document carries its size.
    if (lacks(sizeKey))
        setMetaData(sizeKey, settingsDefaultPageSize());
    // Stored as empty strings so that metaData() finds these keys instead of logging them as
    // unknown. Version, UpdatedAt, date and versionCreation get no default, so whether they are
    // present tells whether they were ever set.
    for (const QString &key : {sessionTitleKey, sessionAuthorsKey, sessionObjectivesKey, sessionKeywordsKey,
                               sessionGradeLevelKey, sessionSubjectsKey, sessionTypeKey, sessionLicenceKey,
                               defaultBackgroundImageKey, defaultBackgroundImageDispositionKey}) {
        if (lacks(key))
            setMetaData(key, QString());
    }
}

QString OvDocumentProxy::persistencePath() const
{
    return mPersistencePath;
}

void OvDocumentProxy::setPersistencePath(const QString &persistencePath)
{
    if (persistencePath == mPersistencePath)
        return;
    mIsModified = true;
    mPersistencePath = persistencePath;
}

// Compares paths, not objects or IDs: two proxies for the same folder are the same document, and
// so are two that have no path yet. Null is never the same.
bool OvDocumentProxy::isSameDocument(const OvDocumentProxy *other) const
{
    return other && other->mPersistencePath == mPersistencePath;
}

int OvDocumentProxy::pageCount() const
{
    return mPageCount;
}

// The page count is not metadata: neither this nor the two methods below mark the proxy modified.
void OvDocumentProxy::setPageCount(int count)
{
    mPageCount = count;
}

int OvDocumentProxy::incPageCount()
{
    // A count of zero or less restarts at 1, so -1 becomes 1 while 3 becomes 4.
    mPageCount = mPageCount > 0 ? mPageCount + 1 : 1;
    return mPageCount;
}

int OvDocumentProxy::decPageCount()
{
    // Stops at zero, so removing a page from an empty document leaves 0.
    mPageCount = qMax(0, mPageCount - 1);
    return mPageCount;
}

QVariant OvDocumentProxy::metaData(const QString &key) const
{
    const auto it = mMetaDatas.constFind(key);
    if (it != mMetaDatas.constEnd())
        return it.value();
    qCDebug(lcDocuments) << "Unknown metadata key" << key;
    // A variant holding an empty string, not an invalid one, so isValid() cannot tell a missing
    // key from a present one.
    return QVariant(QString());
}

void OvDocumentProxy::setMetaData(const QString &key, const QVariant &value)
{
    // Writing the value already held does nothing: no modified mark and no call to the listener.
    const auto it = mMetaDatas.constFind(key);
    if (it != mMetaDatas.constEnd() && it.value() == value)
        return;

    mIsModified = true;
    mMetaDatas.insert(key, value);
    if (key == dateKey)
        mDateOrderKnown = false;

    // Called after the insert, so the listener reads the new date from the proxy.
    if (key == updatedAtKey && sUpdateListener)
        sUpdateListener(this);
}

void OvDocumentProxy::setUpdateListener(UpdateListener listener)
{
    sUpdateListener = listener;
}

// Returns a copy; changing it does not change the document.
QHash<QString, QVariant> OvDocumentProxy::metaDatas() const
{
    return mMetaDatas;
}

QString OvDocumentProxy::name() const
{
    return metaData(lessonKey).toString();
}

QString OvDocumentProxy::groupName() const
{
    return metaData(subjectKey).toString();
}

QSize OvDocumentProxy::defaultDocumentSize() const
{
    const auto it = mMetaDatas.constFind(sizeKey);
    if (it != mMetaDatas.constEnd())
        return it.value().toSize();
    return settingsDefaultPageSize();
}

void OvDocumentProxy::setDefaultDocumentSize(const QSize &size)
{
    if (size == defaultDocumentSize())
        return;
    // The size is in the map before the signal goes out, so a connected slot reads the new one.
    mMetaDatas.insert(sizeKey, size);
    emit defaultDocumentSizeChanged();
    mIsModified = true;
}

void OvDocumentProxy::setDefaultDocumentSize(int width, int height)
{
    setDefaultDocumentSize(QSize(width, height));
}

QUuid OvDocumentProxy::uuid() const
{
    QString id = metaData(idKey).toString();
    id.remove(documentNamespaceUri + QLatin1Char('/'));
    // An ID stored without the prefix is read as well; text that is no uuid gives a null QUuid.
    return QUuid(id);
}

void OvDocumentProxy::setUuid(const QUuid &uuid)
{
    setMetaData(idKey, documentNamespaceUri + QLatin1Char('/') + toCanonicalUuid(uuid));
}

// A missing date reads as the present moment, so two calls on such a document can give different
// results.
QDateTime OvDocumentProxy::dateOf(const QString &key) const
{
    const auto it = mMetaDatas.constFind(key);
    if (it == mMetaDatas.constEnd())
        return QDateTime::currentDateTime();
    return fromUtcIsoDate(it.value().toString());
}

QDateTime OvDocumentProxy::documentDate() const
{
    return dateOf(dateKey);
}

// A sort key in milliseconds since 1970 UTC: "1970-01-01T00:00:01.000Z" gives 1000. It is kept
// after the first parse until setMetaData() changes the date. The answer for a missing date is not
// kept, as it moves with the clock.
qint64 OvDocumentProxy::documentDateOrder() const
{
    // Without a stored date the document dates from the moment of asking.
    if (!mMetaDatas.contains(dateKey))
        return QDateTime::currentMSecsSinceEpoch();
    if (!mDateOrderKnown) {
        // The instant alone orders: its reading on the local clock, which
        // looks up the time zone, is not needed.
        const QDateTime date = QDateTime::fromString(mMetaDatas.value(dateKey).toString(), Qt::ISODateWithMs);
        // A date that cannot be parsed gets the smallest value, which puts the document before all
        // dated ones in ascending order.
        mDateOrder = date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        mDateOrderKnown = true;
    }
    return mDateOrder;
}

QDateTime OvDocumentProxy::lastUpdate() const
{
    return dateOf(updatedAtKey);
}

bool OvDocumentProxy::isModified() const
{
    return mIsModified;
}

bool OvDocumentProxy::hasDefaultImageBackground() const
{
    return mHasDefaultImageBackground;
}

void OvDocumentProxy::setHasDefaultImageBackground(bool hasBackground)
{
    mHasDefaultImageBackground = hasBackground;
    // Turning the background off also empties its two metadata entries; turning it on leaves them
    // for the caller to fill in.
    if (!hasBackground) {
        setMetaData(defaultBackgroundImageKey, QString());
        setMetaData(defaultBackgroundImageDispositionKey, QString());
    }
}

const OvFeature &OvDocumentProxy::defaultImageBackground() const
{
    return mDefaultImageBackground;
}

void OvDocumentProxy::setDefaultImageBackground(const OvFeature &feature)
{
    // Stores the feature alone: the flag and the metadata entries are set separately.
    mDefaultImageBackground = feature;
}

// The list is a copy but the files still belong to the proxy; the pointers are dead after
// clearTeacherGuideFiles().
QList<sTeacherGuideFile *> OvDocumentProxy::teacherGuideFiles() const
{
    return mTeacherGuideFiles;
}

void OvDocumentProxy::addTeacherGuideFile(sTeacherGuideFile *file)
{
    // The proxy takes ownership, so the file must be allocated with new and added only once.
    mTeacherGuideFiles.append(file);
}

void OvDocumentProxy::clearTeacherGuideFiles()
{
    qDeleteAll(mTeacherGuideFiles);
    mTeacherGuideFiles.clear();
}

QSize OvDocumentProxy::settingsDefaultPageSize()
{
    // The setting holds the primary screen's geometry, a rectangle; its size is the page size.
    OvSettings *settings = OvSettings::settings();
    // Without the setting object the value is read directly by its key.
    const QVariant value = settings->boardDefaultPageSize ? settings->boardDefaultPageSize->get()
                                                          : settings->value(QStringLiteral("Board/DefaultPageSize"));
    // A variant holding a rectangle does not convert to a size: toSize() would give an invalid
    // one. A rectangle of 1920 x 1080 gives that size, wherever its corner lies.
    if (value.type() == QVariant::Rect)
        return value.toRect().size();
    return value.toSize();
}
