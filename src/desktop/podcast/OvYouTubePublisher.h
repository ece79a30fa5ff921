#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class OvServerXMLHttpRequest;

// Uploads a recorded podcast to the video site: asks the user for the
// video's title, description, keywords and category and for the account,
// signs in with the account for a token, then sends the file with an Atom
// entry of its metadata in one multipart upload. The outcome is shown in the
// status bubble and handed to the caller by finished. One publisher serves
// one video and then goes.
//
// The secrets (password, token, developer key) travel only over HTTPS, or
// plain HTTP to this computer, and never to another host by a redirect; they
// are never logged or shown.
class OvYouTubePublisher : public QObject
{
    Q_OBJECT

public:
    // The site's addresses and the application's key: an installation
    // sets them in its system settings file; a user file may override them.
    static inline const QString loginAddressKey = QStringLiteral("YouTube/LoginAddress");
    static inline const QString uploadAddressKey = QStringLiteral("YouTube/UploadAddress");
    static inline const QString developerKeyKey = QStringLiteral("YouTube/DeveloperKey");
    static inline const QString defaultLoginAddress = QStringLiteral("https://www.google.com");
    static inline const QString defaultUploadAddress = QStringLiteral("https://uploads.gdata.youtube.com");
    static inline const QString loginPath = QStringLiteral("/youtube/accounts/ClientLogin");
    static inline const QString uploadPath = QStringLiteral("/feeds/api/users/default/uploads");

    static inline const QByteArray boundary = QByteArrayLiteral("---------------------------f93dcbA3");
    static inline const QString atomNamespace = QStringLiteral("http://www.w3.org/2005/Atom");
    static inline const QString mediaNamespace = QStringLiteral("http://search.yahoo.com/mrss/");
    static inline const QString siteNamespace = QStringLiteral("http://gdata.youtube.com/schemas/2007");
    static inline const QString categoryScheme = QStringLiteral("http://gdata.youtube.com/schemas/2007/categories.cat");
    // Longer descriptions are cut to this many characters and "...".
    static constexpr int maximumDescriptionLength = 4900;

    explicit OvYouTubePublisher(QObject *parent = nullptr);

    // The Atom entry of the upload; every value escaped for XML.
    QString videoMetadata() const;
    // What uploadVideo's dialog answers, for tests.
    void setDetails(const QString &videoFilePath, const QString &title, const QString &description,
                    const QString &keywords, const QStringList &categories);

    // The token of a login answer: its first line that begins with "Auth=",
    // without that; empty when there is none or it is no header value.
    static QString tokenFromAnswer(const QByteArray &answer);
    // The account's password as this session or the vault keeps it.
    static QString accountPassword(const QString &email);
    // Keeps the password in the vault when the user wants it restored on
    // the next start, otherwise for this session only.
    static void keepAccountPassword(const QString &email, const QString &password, bool persistent);

signals:
    // The end of the publishing (not sent when the user cancels): the
    // message is the one shown.
    void finished(bool success, const QString &message);

public slots:
    void uploadVideo(const QString &videoFilePath);
    void postClientLoginRequest(const QString &email, const QString &password);
    void postClientLoginResponse(bool success, const QByteArray &answer);
    void postVideoUploadRequest();
    void postVideoUploadResponse(bool success, const QByteArray &answer);
    void progress(qint64 done, qint64 total);

private:
    // Why nothing may be sent with the installation's settings; empty when
    // all is set.
    static QString configurationProblem();
    static QUrl endpoint(const QString &key, const QString &defaultAddress, const QString &path);
    static QString developerKey();
    QByteArray uploadBody(const QByteArray &video) const;
    void end(bool success, const QString &message);

    QString mVideoFilePath;
    QString mToken;
    QString mTitle;
    QString mDescription;
    QString mKeywords;
    QStringList mCategories;
    QPointer<OvServerXMLHttpRequest> mLoginRequest;
    QPointer<OvServerXMLHttpRequest> mUploadRequest;
};
