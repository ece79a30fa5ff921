/*
 * Publishes one video in a chain of two network requests, each started by the answer to the one
 * before. uploadVideo checks the settings, asks the user through the dialog and posts the login;
 * the login's answer yields a token, which the upload request carries together with the metadata
 * and the file. Failures and the final success go through end, which shows the message, emits
 * finished and schedules the object's deletion, so a caller must return right after it. Passwords
 * are looked up in a table held in memory for this run first and in the settings after that.
 */
#include "desktop/podcast/OvYouTubePublisher.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/OvServerXMLHttpRequest.h"
#include "desktop/podcast/OvPublishingResult.h"
#include "desktop/podcast/OvYouTubePublishingDialog.h"
#include "mainwindow/OvMainWindow.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>

namespace {

// Passwords the user did not want kept after this run: never written.
QHash<QString, QString> &sessionPasswords()
{
    // One table for the whole process, created at first use. It outlives each publisher, so a
    // later dialog can fill in the password again.
    static QHash<QString, QString> passwords;
    return passwords;
}

// Secrets go only where nobody else can read them on the way: over HTTPS,
// or in the clear to this computer (a local test server).
bool isSafeForSecrets(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QByteArray formValue(const QString &value)
{
    // For example, "a&b=c" becomes "a%26b%3Dc" and a space becomes "%20".
    return QUrl::toPercentEncoding(value);
}

} // namespace

OvYouTubePublisher::OvYouTubePublisher(QObject *parent)
    : QObject(parent)
{
}

void OvYouTubePublisher::setDetails(const QString &videoFilePath, const QString &title, const QString &description,
                                    const QString &keywords, const QStringList &categories)
{
    mVideoFilePath = videoFilePath;
    mTitle = title;
    mDescription = description;
    mKeywords = keywords;
    mCategories = categories;
}

QString OvYouTubePublisher::accountPassword(const QString &email)
{
    if (email.isEmpty())
        return QString();
    // The session's password wins over the stored one, as it is the one the user entered in this
    // run.
    const auto kept = sessionPasswords().constFind(email);
    return kept != sessionPasswords().cend() ? kept.value() : OvSettings::settings()->password(email);
}

void OvYouTubePublisher::keepAccountPassword(const QString &email, const QString &password, bool persistent)
{
    if (email.isEmpty())
        return;
    // A password is kept in one place at a time. Without the remove, an older session entry would
    // hide the newly stored one in accountPassword; without the deletePassword, a password the
    // user no longer wants kept would stay in the settings.
    if (persistent) {
        sessionPasswords().remove(email);
        OvSettings::settings()->setPassword(email, password);
    } else {
        sessionPasswords().insert(email, password);
        OvSettings::settings()->deletePassword(email);
    }
}

QString OvYouTubePublisher::developerKey()
{
    return OvSettings::settings()->value(developerKeyKey).toString().trimmed();
}

QUrl OvYouTubePublisher::endpoint(const QString &key, const QString &defaultAddress, const QString &path)
{
    QString address = OvSettings::settings()->value(key).toString().trimmed();
    if (address.isEmpty())
        address = defaultAddress;
    QUrl url(address, QUrl::StrictMode);
    QString base = url.path();
    // Trailing slashes go because the fixed paths begin with one: a configured path of "/proxy//"
    // becomes "/proxy" before the rest is added. An address without a path is left with the fixed
    // path alone.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

QString OvYouTubePublisher::configurationProblem()
{
    if (developerKey().isEmpty())
        return tr("YouTube publishing is not set up: the developer key %1 is missing").arg(developerKeyKey);
    // Both addresses are checked up front, since the first request carries the password and the
    // second the token. A bad upload address thus stops the publishing before anybody signs in.
    for (const QString &key : {loginAddressKey, uploadAddressKey}) {
        const QUrl url = key == loginAddressKey ? endpoint(key, defaultLoginAddress, loginPath)
                                                : endpoint(key, defaultUploadAddress, uploadPath);
        // User information is taken out of the address before it is shown and logged. Both values
        // are filled in by one arg call, so a percent sequence in the address is not mistaken for
        // a place marker.
        if (!url.isValid() || !isSafeForSecrets(url))
            return tr("YouTube publishing refused: %1 is not a secure (https) address (%2)")
                .arg(url.toString(QUrl::RemoveUserInfo), key);
    }
    return QString();
}

void OvYouTubePublisher::end(bool success, const QString &message)
{
    OvPublishingResult::show(message);
    emit finished(success, message);
    // Deletion waits for the event loop, so the method that called end and the receivers of
    // finished can still return through a living object.
    deleteLater();
}

void OvYouTubePublisher::uploadVideo(const QString &videoFilePath)
{
    mVideoFilePath = videoFilePath;
    // Checked before the dialog opens, so the user does not fill in a form that cannot be sent.
    const QString problem = configurationProblem();
    if (!problem.isEmpty()) {
        qWarning().noquote() << problem;
        end(false, problem);
        return;
    }
    OvYouTubePublishingDialog dialog(OvApplication::mainWindow);
    dialog.title->setText(QFileInfo(videoFilePath).completeBaseName());
    dialog.keywords->setText(tr("Tremando"));
    if (dialog.exec() != QDialog::Accepted) {
        // A cancel ends the publisher without end: no message is shown and finished is not
        // emitted, so a caller cannot wait for that signal alone.
        deleteLater();
        return;
    }
    mTitle = dialog.title->text();
    mDescription = dialog.description->toPlainText();
    mKeywords = dialog.keywords->text();
    // The item's data is the site's category key; the visible text is translated and would not do
    // in the metadata.
    mCategories << dialog.category->currentData().toString();
    const QString email = dialog.email->text();
    const QString password = dialog.password->text();
    OvSettings *settings = OvSettings::settings();
    settings->youTubeUserEMail->set(email);
    // The choice is read from the settings and not from the dialog, which writes it there as soon
    // as the box is clicked.
    keepAccountPassword(email, password, settings->youTubeCredentialsPersistence->get().toBool());
    postClientLoginRequest(email, password);
}

void OvYouTubePublisher::postClientLoginRequest(const QString &email, const QString &password)
{
    // Repeated here because this slot is public and can be reached without uploadVideo.
    const QString problem = configurationProblem();
    if (!problem.isEmpty()) {
        qWarning().noquote() << problem;
        end(false, problem);
        return;
    }
    mLoginRequest = new OvServerXMLHttpRequest(OvNetworkAccessManager::defaultAccessManager(),
                                               QStringLiteral("application/x-www-form-urlencoded"));
    connect(mLoginRequest, &OvServerXMLHttpRequest::finished, this, &OvYouTubePublisher::postClientLoginResponse);
    mLoginRequest->setCarriesCredentials(true);
    mLoginRequest->addHeader(QStringLiteral("X-GData-Key"), developerKey());
    // Each value encoded: an "&" or "=" in a password must not make a field.
    const QByteArray body = "Email=" + formValue(email) + "&Passwd=" + formValue(password)
                            + "&service=youtube&source=" + formValue(tr("Tremando"));
    mLoginRequest->post(endpoint(loginAddressKey, defaultLoginAddress, loginPath), body);
}

QString OvYouTubePublisher::tokenFromAnswer(const QByteArray &answer)
{
    static const QString marker = QStringLiteral("Auth=");
    const QString text = QString::fromUtf8(answer);
    if (!text.contains(marker))
        return QString();
    // Looks for the marker at the start of a line only. "SID=a\nAuth=xyz\r\n" gives "xyz", with
    // the carriage return trimmed off, whereas a tab inside the token makes the result empty,
    // which the caller treats as a failed login.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(marker))
            continue;
        QString token = line;
        token.remove(marker);
        token = token.trimmed();
        // The token goes into a header: a control character there would end
        // it early or start another one.
        for (const QChar c : qAsConst(token)) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return QString();
        }
        return token;
    }
    return QString();
}

void OvYouTubePublisher::postClientLoginResponse(bool success, const QByteArray &answer)
{
    // An answer cut short or refused may hold a part of a token only.
    mToken = success ? tokenFromAnswer(answer) : QString();
    // A login the network layer ended (a time-out) says so.
    const QString reason = !success && mLoginRequest ? mLoginRequest->stopReason() : QString();
    if (mLoginRequest)
        mLoginRequest->deleteLater();
    mLoginRequest = nullptr;
    if (mToken.isEmpty()) {
        end(false, reason.isEmpty() ? tr("YouTube authentication failed.")
                                    : tr("YouTube authentication failed.") + QLatin1Char(' ') + reason);
        return;
    }
    qCDebug(lcDesktop) << "Retreived youtube auth token";
    postVideoUploadRequest();
}

QByteArray OvYouTubePublisher::uploadBody(const QByteArray &video) const
{
    // With B for the boundary, the body is "--B", the Atom entry, "--B", the video, "--B--"; the
    // two extra dashes at the end close the multipart. The same boundary must stand in the
    // request's content type, or the receiver cannot split the parts.
    const QByteArray separator = "\n--" + boundary + "\n";
    QByteArray body;
    // Room for the video plus 8192 bytes of text avoids copying a large video again as the array
    // grows. It is no limit: longer metadata just makes the array grow.
    body.reserve(video.size() + 8192);
    body += separator;
    body += "Content-Type: application/atom+xml; charset=UTF-8\n\n";
    body += videoMetadata().toUtf8();
    body += separator;
    body += "Content-Type: " + OvFileSystemUtils::mimeTypeFromFileName(mVideoFilePath).toUtf8() + "\n";
    body += "Content-Transfer-Encoding: binary\n\n";
    body += video;
    body += "\n--" + boundary + "--\n";
    return body;
}

void OvYouTubePublisher::postVideoUploadRequest()
{
    QFile file(mVideoFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot open file" << mVideoFilePath << "for upload to youtube";
        end(false, tr("Cannot open the video %1 for upload to YouTube").arg(mVideoFilePath));
        return;
    }
    // The whole file is held in memory, and uploadBody copies it into a second array.
    const QByteArray video = file.readAll();
    file.close();

    mUploadRequest = new OvServerXMLHttpRequest(
        OvNetworkAccessManager::defaultAccessManager(),
        QStringLiteral("multipart/related; boundary=\"%1\"").arg(QString::fromLatin1(boundary)));
    // Sizes, address and header names only: never the values or the video.
    mUploadRequest->setVerbose(true);
    mUploadRequest->setCarriesCredentials(true);
    connect(mUploadRequest, &OvServerXMLHttpRequest::progress, this, &OvYouTubePublisher::progress);
    connect(mUploadRequest, &OvServerXMLHttpRequest::finished, this, &OvYouTubePublisher::postVideoUploadResponse);
    mUploadRequest->addHeader(QStringLiteral("X-GData-Key"), QStringLiteral("key=") + developerKey());
    mUploadRequest->addHeader(QStringLiteral("Authorization"), QStringLiteral("GoogleLogin auth=%1").arg(mToken));
    mUploadRequest->addHeader(QStringLiteral("GData-Version"), QStringLiteral("2"));
    mUploadRequest->addHeader(QStringLiteral("Slug"), QFileInfo(mVideoFilePath).fileName());
    mUploadRequest->addHeader(QStringLiteral("Connection"), QStringLiteral("close"));
    mUploadRequest->post(endpoint(uploadAddressKey, defaultUploadAddress, uploadPath), uploadBody(video));
}

void OvYouTubePublisher::progress(qint64 done, qint64 total)
{
    // Reports of an answer of unknown length tell nothing to show.
    if (total <= 0)
        return;
    // Rounded down, so 199 of 200 bytes shows 99 and 100 appears only when everything is sent.
    const int percent = int(double(done) / double(total) * 100.0);
    // The wheel turns until the site's answer: all sent is not published.
    OvApplication::showMessage(tr("Upload to YouTube in progress %1 %").arg(percent), true);
}

void OvYouTubePublisher::postVideoUploadResponse(bool success, const QByteArray &answer)
{
    // The network's own reason when the server said nothing (no answer in
    // time, the connection lost).
    QString reason = QString::fromUtf8(answer);
    if (reason.trimmed().isEmpty() && mUploadRequest)
        reason = mUploadRequest->errorString();
    if (mUploadRequest)
        mUploadRequest->deleteLater();
    mUploadRequest = nullptr;
    if (success) {
        end(true, QStringLiteral("The video has been uploaded to youtube"));
        return;
    }
    qWarning() << "error uploading video to youtube" << reason;
    end(false, tr("Error while uploading video to YouTube (%1)").arg(reason));
}

QString OvYouTubePublisher::videoMetadata() const
{
    // An empty title falls back to the file name without its last suffix: "talk.v2.wmv" gives
    // "talk.v2".
    const QString title = mTitle.isEmpty() ? QFileInfo(mVideoFilePath).completeBaseName() : mTitle;
    QString description = mDescription;
    // Cut before escaping, so an entity such as "&amp;" is never split. A description of 5000
    // characters ends up with 4903, the three dots included, and its escaped form may be longer.
    if (description.size() > maximumDescriptionLength)
        description = description.left(maximumDescriptionLength) + QStringLiteral("...");
    if (description.isEmpty())
        description = title;

    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\"?>")
          << QStringLiteral("<entry xmlns=\"%1\" xmlns:media=\"%2\" xmlns:yt=\"%3\">")
                 .arg(atomNamespace, mediaNamespace, siteNamespace)
          << QStringLiteral("  <media:group>")
          << QStringLiteral("    <media:title type=\"plain\">%1</media:title>").arg(title.toHtmlEscaped())
          << QStringLiteral("    <media:description type=\"plain\">%1</media:description>")
                 .arg(description.toHtmlEscaped());
    // The scheme and the escaped name are filled in together, so a "%1" typed into a value stays
    // as it is. Without categories no element is written.
    for (const QString &category : mCategories)
        lines << QStringLiteral("    <media:category scheme=\"%1\">%2</media:category>")
                     .arg(categoryScheme, category.toHtmlEscaped());
    if (!mKeywords.isEmpty())
        lines << QStringLiteral("    <media:keywords>%1</media:keywords>").arg(mKeywords.toHtmlEscaped());
    lines << QStringLiteral("  </media:group>") << QStringLiteral("</entry>");
    return lines.join(QLatin1Char('\n'));
}
