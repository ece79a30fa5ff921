/*
 * Takes a recording's details from a dialog, fills a metadata template with them, posts the text
 * and shows the outcome. publishVideo leads to postVideoPublishingRequest, which gets the body
 * from videoMetadata; the request's signals then arrive in progress and
 * postVideoPublishingResponse. The object ends itself with deleteLater on cancel, on a missing
 * address and after the answer. It must therefore live on the heap, and callers should not keep a
 * pointer to it.
 */
#include "desktop/podcast/OvIntranetPodcastPublisher.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/OvServerXMLHttpRequest.h"
#include "desktop/podcast/OvIntranetPodcastPublishingDialog.h"
#include "desktop/podcast/OvPublishingResult.h"
#include "mainwindow/OvMainWindow.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

OvIntranetPodcastPublisher::OvIntranetPodcastPublisher(QObject *parent)
    : QObject(parent)
{
}

QString OvIntranetPodcastPublisher::templatePath()
{
    return OvPlatformUtils::applicationResourcesDirectory() + QStringLiteral("/etc/intranet-podcast-metadata.template");
}

// Stands in for the dialog: postVideoPublishingRequest or videoMetadata can be called right after
// it.
void OvIntranetPodcastPublisher::setDetails(const QString &videoFilePath, long durationInMilliseconds,
                                            const QString &title, const QString &description,
                                            const QString &author)
{
    mVideoFilePath = videoFilePath;
    mDuration = durationInMilliseconds;
    mTitle = title;
    mDescription = description;
    mAuthor = author;
}

// Blocks in the modal dialog until the user answers, so the caller goes on only after the request
// is posted or dropped.
void OvIntranetPodcastPublisher::publishVideo(const QString &videoFilePath, long durationInMilliseconds)
{
    mVideoFilePath = videoFilePath;
    mDuration = durationInMilliseconds;
    OvIntranetPodcastPublishingDialog dialog(OvApplication::mainWindow);
    // completeBaseName cuts at the last dot only: "Lesson 1.2.wmv" is offered as "Lesson 1.2".
    dialog.title->setText(QFileInfo(videoFilePath).completeBaseName());
    dialog.author->setText(OvSettings::settings()->intranetPodcastAuthor->get().toString());
    if (dialog.exec() != QDialog::Accepted) {
        deleteLater();
        return;
    }
    mTitle = dialog.title->text();
    mDescription = dialog.description->toPlainText();
    mAuthor = dialog.author->text();
    // Stored only after the dialog was accepted; the next one starts with this author.
    OvSettings::settings()->intranetPodcastAuthor->set(mAuthor);
    postVideoPublishingRequest();
}

void OvIntranetPodcastPublisher::postVideoPublishingRequest()
{
    const QString url = OvSettings::settings()->intranetPodcastPublishingUrl->get().toString();
    // Without an address no request is made, so no answer will come to delete the object: it has
    // to happen here.
    if (url.isEmpty()) {
        OvPublishingResult::show(
            QStringLiteral("Publishing video to the intranet failed, the target URL is not set ( %1 )")
                .arg(QStringLiteral("IntranetPodcast/PublishingUrl")));
        deleteLater();
        return;
    }
    OvApplication::showMessage(QStringLiteral("Publishing video to the intranet"), true);
    mRequest = new OvServerXMLHttpRequest(OvNetworkAccessManager::defaultAccessManager(),
                                          QStringLiteral("application/xml"));
    // Connected before post, so that no signal of the request can be missed.
    connect(mRequest, &OvServerXMLHttpRequest::progress, this, &OvIntranetPodcastPublisher::progress);
    connect(mRequest, &OvServerXMLHttpRequest::finished, this, &OvIntranetPodcastPublisher::postVideoPublishingResponse);
    mRequest->setVerbose(true);
    mRequest->post(QUrl(url), videoMetadata().toUtf8());
}

QString OvIntranetPodcastPublisher::videoMetadata(const QDateTime &publication) const
{
    const QFileInfo file(mVideoFilePath);
    // The duration is in seconds, cut to whole ones and then raised by one: 61500 ms gives 61 + 1
    // = 62, and 0 ms gives 1. The size is read from the disk now, so the video must be finished.
    const QHash<QString, QString> values{
        {QStringLiteral("title"), mTitle},
        {QStringLiteral("description"), mDescription},
        {QStringLiteral("author"), mAuthor},
        {QStringLiteral("publicationISODateTime"), toUtcIsoDateTime(publication)},
        {QStringLiteral("duration"), QString::number(mDuration / 1000 + 1)},
        {QStringLiteral("fileName"), file.fileName()},
        {QStringLiteral("computerName"), OvPlatformUtils::computerName()},
        {QStringLiteral("fileSize"), QString::number(file.size())},
        {QStringLiteral("filePath"), mVideoFilePath},
    };
    const QString text = OvFileSystemUtils::readTextFile(templatePath());
    // The names here must match the keys of values. Other text in braces is left as it stands.
    static const QRegularExpression placeholder(QStringLiteral(
        "\\{(title|description|author|publicationISODateTime|duration|fileName|computerName|fileSize|filePath)\\}"));
    QString filled;
    int from = 0;
    // Copies the text before each match, then the escaped value. With "<t>{title}</t>" and the
    // title "A & B", "<t>" is copied, "A &amp; B" follows and from moves to 10, just behind the
    // brace.
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += text.midRef(from, match.capturedStart() - from);
        filled += values.value(match.captured(1)).toHtmlEscaped();
        from = match.capturedEnd();
    }
    // The rest behind the last placeholder, or the whole template when it has none.
    filled += text.midRef(from);
    return filled;
}

void OvIntranetPodcastPublisher::progress(qint64 done, qint64 total)
{
    // A total of 0 or less, as when the size is unknown, shows 0 % and avoids a division by zero.
    const int percent = total > 0 ? int(double(done) / double(total) * 100.0) : 0;
    // The wheel turns until the server's answer: all sent is not published.
    OvApplication::showMessage(tr("Publishing to Intranet in progress %1 %").arg(percent), true);
}

void OvIntranetPodcastPublisher::postVideoPublishingResponse(bool success, const QByteArray &answer)
{
    // The network's own reason when the server said nothing (no answer in
    // time, the connection lost).
    QString text = QString::fromUtf8(answer);
    // The reason must be read before the request is let go below.
    if (text.trimmed().isEmpty() && mRequest)
        text = mRequest->errorString();
    // This slot runs inside the request's own signal, so the request may only be deleted later,
    // not at once.
    if (mRequest)
        mRequest->deleteLater();
    if (success) {
        OvPublishingResult::show(QStringLiteral("The video has been published to the intranet"));
    } else {
        qWarning() << "error publishing video to intranet" << text;
        OvPublishingResult::show(tr("Error while publishing video to intranet (%1)").arg(text));
    }
    deleteLater();
}
