#include "browser/OvCookieJar.h"

#include "app/OvSettingsFile.h"
#include "browser/OvAutoSaver.h"
#include "browser/OvBrowserState.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QMetaEnum>
#include <QtDebug>
#include <QtEndian>

#include <algorithm>

namespace {

// Pinned so that a later toolkit cannot change how the list is written.
constexpr QDataStream::Version cookieStreamVersion = QDataStream::Qt_4_0;

bool containsHost(const QStringList &sortedHosts, const QString &host)
{
    return std::binary_search(sortedHosts.cbegin(), sortedHosts.cend(), host);
}

template<typename Enum>
Enum enumFromKey(const QString &key, Enum fallback)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Enum>().keyToValue(key.toLatin1().constData(), &ok);
    return ok ? Enum(value) : fallback;
}

template<typename Enum>
QString keyOf(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(value));
}

// The stored cookies without those that end with the session.
QList<QNetworkCookie> persistentCookies(const QList<QNetworkCookie> &cookies)
{
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie &cookie : cookies) {
        if (!cookie.isSessionCookie())
            kept.append(cookie);
    }
    return kept;
}

} // namespace

QDataStream &operator<<(QDataStream &stream, const QList<QNetworkCookie> &cookies)
{
    OvCookieJar::writeCookieList(stream, cookies);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, QList<QNetworkCookie> &cookies)
{
    cookies = OvCookieJar::readCookieList(stream);
    return stream;
}

OvCookieJar::OvCookieJar(QObject *parent)
    : QNetworkCookieJar(parent)
    , mSaver(new OvAutoSaver(this))
{
}

OvCookieJar::~OvCookieJar()
{
    if (mKeepPolicy == KeepUntilExit)
        clear();
    mSaver->saveIfNecessary();
}

void OvCookieJar::writeCookieList(QDataStream &stream, const QList<QNetworkCookie> &cookies)
{
    const int outerVersion = stream.version();
    stream.setVersion(cookieStreamVersion);
    stream << cookieListVersion << quint32(cookies.size());
    for (const QNetworkCookie &cookie : cookies)
        stream << cookie.toRawForm(QNetworkCookie::Full);
    stream.setVersion(outerVersion);
}

QList<QNetworkCookie> OvCookieJar::readCookieList(QDataStream &stream)
{
    QList<QNetworkCookie> cookies;
    const int outerVersion = stream.version();
    stream.setVersion(cookieStreamVersion);
    quint32 version = 0;
    stream >> version;
    if (version == cookieListVersion && stream.device()) {
        // The count is not trusted: a damaged one would cut the list short,
        // and the records end where the stream ends.
        quint32 count = 0;
        stream >> count;
        cookies = readCookieRecords(stream.device()->readAll());
    }
    stream.setVersion(outerVersion);
    return cookies;
}

namespace {

constexpr int lengthBytes = 4;
constexpr quint32 nullArray = 0xffffffff;
// Browsers keep cookies of a few kilobytes: a longer record found while
// searching past damage is none.
constexpr quint32 longestSearchedRecord = 8192;

// A cookie's raw form is text: control bytes in a record are damage, and
// so are the zero bytes of a length read as part of a record too long.
bool looksLikeCookieText(const char *begin, const char *end)
{
    return std::none_of(begin, end, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

} // namespace

QList<QNetworkCookie> OvCookieJar::readCookieRecords(const QByteArray &bytes)
{
    QList<QNetworkCookie> cookies;
    const qint64 size = bytes.size();
    qint64 pos = 0;
    // After damage every position is tried until a cookie record starts there.
    bool searching = false;
    while (size - pos >= lengthBytes) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + pos);
        const qint64 start = pos + lengthBytes;
        if (length == nullArray && !searching) {
            pos = start;
            continue;
        }
        const bool framed = length != nullArray && qint64(length) <= size - start
                            && (!searching || length <= longestSearchedRecord);
        const char *raw = bytes.constData() + start;
        if (!framed || !looksLikeCookieText(raw, raw + length)) {
            searching = true;
            ++pos;
            continue;
        }
        const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(QByteArray(raw, int(length)));
        if (searching && parsed.size() != 1) {
            ++pos;
            continue;
        }
        // The bytes are a cookie's value: only their number is told.
        if (parsed.isEmpty() && length > 0)
            qWarning() << "CookieJar: Unable to parse saved cookie:" << length << "bytes";
        cookies += parsed;
        searching = false;
        pos = start + length;
    }
    return cookies;
}

// A file cut short has lost the end of its list and with it the mark that
// ends the value: the settings hand over the text, read here as they would
// have read it whole.
QList<QNetworkCookie> OvCookieJar::storedCookies(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QList<QNetworkCookie>>())
        return qvariant_cast<QList<QNetworkCookie>>(value);
    static const QString variantMark = QStringLiteral("@Variant(");
    if (value.userType() != QMetaType::QString || !value.toString().startsWith(variantMark))
        return QList<QNetworkCookie>();
    const QByteArray bytes = value.toString().mid(variantMark.size()).toLatin1();
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    QVariant cut;
    stream >> cut;
    return qvariant_cast<QList<QNetworkCookie>>(cut);
}

void OvCookieJar::load() const
{
    if (!mLoaded)
        const_cast<OvCookieJar *>(this)->loadFile();
}

void OvCookieJar::loadFile()
{
    qRegisterMetaTypeStreamOperators<QList<QNetworkCookie>>("QList<QNetworkCookie>");
    mFolder = OvBrowserState::folder();
    // Whatever stands at the file's path is made a regular file first: a
    // pipe there would keep the start waiting.
    const OvSettingsFile file(mFolder + "/" + fileName);
    setAllCookies(storedCookies(file.value(cookiesKey)));
    mBlockedCookies = sorted(file.value(blockKey).toStringList());
    mAllowedCookies = sorted(file.value(allowKey).toStringList());
    mAllowForSessionCookies = sorted(file.value(allowForSessionKey).toStringList());
    loadSettings();
}

void OvCookieJar::loadSettings()
{
    const OvSettingsFile defaults;
    mAcceptPolicy = enumFromKey(defaults.value(acceptPolicyKey, keyOf(AcceptOnlyFromSitesNavigatedTo)).toString(),
                                AcceptOnlyFromSitesNavigatedTo);
    mKeepPolicy = enumFromKey(defaults.value(keepPolicyKey, keyOf(KeepUntilExpire)).toString(), KeepUntilExpire);
    if (mKeepPolicy == KeepUntilExit)
        setAllCookies(QList<QNetworkCookie>());
    mLoaded = true;
    emit cookiesChanged();
}

QList<QNetworkCookie> OvCookieJar::cookiesForUrl(const QUrl &url) const
{
    load();
    if (OvBrowserState::privateBrowsing())
        return QList<QNetworkCookie>();
    return QNetworkCookieJar::cookiesForUrl(url);
}

bool OvCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    load();
    if (OvBrowserState::privateBrowsing())
        return false;

    const QString host = url.host();
    const bool acceptingByPolicy = mAcceptPolicy != AcceptNever;
    const bool taken = acceptingByPolicy
                           ? !containsHost(mBlockedCookies, host)
                           : containsHost(mAllowedCookies, host) || containsHost(mAllowForSessionCookies, host);
    if (!taken)
        return false;

    const QDateTime limit = QDateTime::currentDateTime().addDays(timeLimitDays);
    bool added = false;
    for (QNetworkCookie cookie : cookieList) {
        if (mKeepPolicy == KeepUntilTimeLimit && !cookie.isSessionCookie() && cookie.expirationDate() > limit)
            cookie.setExpirationDate(limit);
        // A cookie the base refuses (one for another site's domain) stays
        // refused whatever the policy: no site may set cookies for another.
        if (QNetworkCookieJar::setCookiesFromUrl(QList<QNetworkCookie>{cookie}, url))
            added = true;
    }
    if (added) {
        mSaver->changeOccurred();
        emit cookiesChanged();
    }
    return added;
}

void OvCookieJar::save()
{
    if (!mLoaded)
        return;

    const QDateTime now = QDateTime::currentDateTime();
    QList<QNetworkCookie> cookies = allCookies();
    const int before = cookies.size();
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                 [&now](const QNetworkCookie &cookie) {
                                     return !cookie.isSessionCookie() && cookie.expirationDate() < now;
                                 }),
                  cookies.end());
    if (cookies.size() != before) {
        setAllCookies(cookies);
        emit cookiesChanged();
    }

    if (!QDir().mkpath(mFolder)) {
        qWarning() << "CookieJar: cannot create the folder" << mFolder;
        return;
    }
    // Replaced as a whole or not at all, never left half written, and
    // readable by the user alone: cookies sign the user in.
    OvSettingsFile file(mFolder + "/" + fileName);
    file.setAtomicSyncRequired(true);
    file.setValue(cookiesKey, QVariant::fromValue(persistentCookies(cookies)));
    file.setValue(blockKey, mBlockedCookies);
    file.setValue(allowKey, mAllowedCookies);
    file.setValue(allowForSessionKey, mAllowForSessionCookies);
    file.sync();
    if (file.status() != QSettings::NoError)
        qWarning() << "CookieJar: cannot write" << file.fileName();

    OvSettingsFile defaults;
    defaults.setValue(acceptPolicyKey, keyOf(mAcceptPolicy));
    defaults.setValue(keepPolicyKey, keyOf(mKeepPolicy));
}

void OvCookieJar::clear()
{
    setAllCookies(QList<QNetworkCookie>());
    mSaver->changeOccurred();
    emit cookiesChanged();
}

OvCookieJar::AcceptPolicy OvCookieJar::acceptPolicy() const
{
    load();
    return mAcceptPolicy;
}

void OvCookieJar::setAcceptPolicy(AcceptPolicy policy)
{
    load();
    if (policy == mAcceptPolicy)
        return;
    mAcceptPolicy = policy;
    mSaver->changeOccurred();
}

OvCookieJar::KeepPolicy OvCookieJar::keepPolicy() const
{
    load();
    return mKeepPolicy;
}

void OvCookieJar::setKeepPolicy(KeepPolicy policy)
{
    load();
    if (policy == mKeepPolicy)
        return;
    mKeepPolicy = policy;
    mSaver->changeOccurred();
}

QStringList OvCookieJar::blockedCookies() const
{
    load();
    return mBlockedCookies;
}

void OvCookieJar::setBlockedCookies(const QStringList &hosts)
{
    replaceHostList(mBlockedCookies, hosts);
}

QStringList OvCookieJar::allowedCookies() const
{
    load();
    return mAllowedCookies;
}

void OvCookieJar::setAllowedCookies(const QStringList &hosts)
{
    replaceHostList(mAllowedCookies, hosts);
}

QStringList OvCookieJar::allowForSessionCookies() const
{
    load();
    return mAllowForSessionCookies;
}

void OvCookieJar::setAllowForSessionCookies(const QStringList &hosts)
{
    replaceHostList(mAllowForSessionCookies, hosts);
}

QStringList OvCookieJar::sorted(QStringList hosts)
{
    hosts.sort();
    return hosts;
}

void OvCookieJar::replaceHostList(QStringList &list, const QStringList &hosts)
{
    load();
    list = sorted(hosts);
    mSaver->changeOccurred();
}
