#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QStringList>

class OvAutoSaver;
class QDataStream;

// The cookie store of the shared access manager: keeps cookies across runs in
// "cookies.ini" of the data directory, applies an accept and a keep policy and
// three per-host exception lists, and takes and sends nothing while the
// browser is in private mode. Reads its file on first use; saves through an
// auto saver a few seconds after changes.
class OvCookieJar : public QNetworkCookieJar
{
    Q_OBJECT
    Q_PROPERTY(AcceptPolicy acceptPolicy READ acceptPolicy WRITE setAcceptPolicy)
    Q_PROPERTY(KeepPolicy keepPolicy READ keepPolicy WRITE setKeepPolicy)
    Q_PROPERTY(QStringList blockedCookies READ blockedCookies WRITE setBlockedCookies)
    Q_PROPERTY(QStringList allowedCookies READ allowedCookies WRITE setAllowedCookies)
    Q_PROPERTY(QStringList allowForSessionCookies READ allowForSessionCookies WRITE setAllowForSessionCookies)

public:
    // The key names are stored as text, so they are part of the format.
    enum AcceptPolicy { AcceptAlways, AcceptNever, AcceptOnlyFromSitesNavigatedTo };
    Q_ENUM(AcceptPolicy)
    enum KeepPolicy { KeepUntilExpire, KeepUntilExit, KeepUntilTimeLimit };
    Q_ENUM(KeepPolicy)

    static inline const QString fileName = QStringLiteral("cookies.ini");
    static inline const QString cookiesKey = QStringLiteral("cookies");
    static inline const QString blockKey = QStringLiteral("Exceptions/block");
    static inline const QString allowKey = QStringLiteral("Exceptions/allow");
    static inline const QString allowForSessionKey = QStringLiteral("Exceptions/allowForSession");
    static inline const QString acceptPolicyKey = QStringLiteral("cookies/acceptCookies");
    static inline const QString keepPolicyKey = QStringLiteral("cookies/keepCookiesUntil");
    static constexpr quint32 cookieListVersion = 23;
    static constexpr int timeLimitDays = 90;

    explicit OvCookieJar(QObject *parent = nullptr);
    ~OvCookieJar() override;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;

    AcceptPolicy acceptPolicy() const;
    void setAcceptPolicy(AcceptPolicy policy);
    KeepPolicy keepPolicy() const;
    void setKeepPolicy(KeepPolicy policy);
    QStringList blockedCookies() const;
    void setBlockedCookies(const QStringList &hosts);
    QStringList allowedCookies() const;
    void setAllowedCookies(const QStringList &hosts);
    QStringList allowForSessionCookies() const;
    void setAllowForSessionCookies(const QStringList &hosts);

    // The cookie list payload of the "cookies" value. A damaged list keeps
    // every record that can still be read: after a record that is cut short
    // or garbled, reading goes on at the next whole record found.
    static void writeCookieList(QDataStream &stream, const QList<QNetworkCookie> &cookies);
    static QList<QNetworkCookie> readCookieList(QDataStream &stream);

public slots:
    void clear();
    void loadSettings();
    void save();

signals:
    void cookiesChanged();

private:
    // The records of the list, each a length and a cookie's raw form.
    static QList<QNetworkCookie> readCookieRecords(const QByteArray &bytes);
    // The cookies of the file's "cookies" value, also of one cut short.
    static QList<QNetworkCookie> storedCookies(const QVariant &value);
    void load() const;
    void loadFile();
    // Exception lists are kept sorted for the lookups.
    static QStringList sorted(QStringList hosts);
    void replaceHostList(QStringList &list, const QStringList &hosts);

    bool mLoaded = false;
    OvAutoSaver *mSaver = nullptr;
    AcceptPolicy mAcceptPolicy = AcceptOnlyFromSitesNavigatedTo;
    KeepPolicy mKeepPolicy = KeepUntilExpire;
    QStringList mBlockedCookies;
    QStringList mAllowedCookies;
    QStringList mAllowForSessionCookies;
    // The folder the file was read from, where it is written back.
    QString mFolder;
};

QDataStream &operator<<(QDataStream &stream, const QList<QNetworkCookie> &cookies);
QDataStream &operator>>(QDataStream &stream, QList<QNetworkCookie> &cookies);
