#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class OvServerXMLHttpRequest;

// Announces a recorded podcast to the intranet: asks the user for its title,
// description and author, fills the installation's metadata template with
// them and the file's facts, and posts it to the configured address. The
// video itself is not sent. One publisher serves one video and then goes.
class OvIntranetPodcastPublisher : public QObject
{
    Q_OBJECT

public:
    explicit OvIntranetPodcastPublisher(QObject *parent = nullptr);

    // The template filled in: every value escaped for XML, each placeholder
    // replaced in one pass, so text a value brings is never replaced again.
    QString videoMetadata(const QDateTime &publication = QDateTime::currentDateTime()) const;
    // The installation's template, beside the program.
    static QString templatePath();

    // For the dialog's answers, and for tests.
    void setDetails(const QString &videoFilePath, long durationInMilliseconds, const QString &title,
                    const QString &description, const QString &author);

public slots:
    void publishVideo(const QString &videoFilePath, long durationInMilliseconds);
    void postVideoPublishingRequest();
    void postVideoPublishingResponse(bool success, const QByteArray &answer);
    void progress(qint64 done, qint64 total);

private:
    QString mVideoFilePath;
    QString mTitle;
    QString mDescription;
    QString mAuthor;
    long mDuration = 0;
    QPointer<OvServerXMLHttpRequest> mRequest;
};
