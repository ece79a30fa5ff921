#pragma once

#include "web/sOEmbedContent.h"

#include <QObject>
#include <QPointer>
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVector>

class QNetworkAccessManager;
class QNetworkReply;

// Finds the oEmbed descriptions a page announces (link elements whose type
// mentions oembed), fetches each through the owner's access manager, reads
// the JSON or XML answers and reports all records of one run at once. A
// resource is reported once in the parser's life.
class OvOEmbedParser : public QObject
{
    Q_OBJECT

public:
    // The owner holds the parser by value, so it takes no parent.
    explicit OvOEmbedParser(QObject *parent = nullptr, const char *name = "OvOEmbedParser");

    // Not owned; without one no description is fetched.
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    // Starts a run over the page's HTML; the report comes through
    // oembedParsed, at once for a page without discovery links.
    void parse(const QString &html);

    // A record from one answer's text; empty when it is neither oEmbed XML
    // nor JSON beginning with provider_url.
    static sOEmbedContent readAnswer(const QString &text);

    // An oEmbed answer is a few kilobytes; anything far bigger is no answer:
    // the fetch stops once it announces or brings more, and what came is
    // dropped.
    static constexpr qint64 maximumAnswerSize = 1024 * 1024;

signals:
    void parseContent(QString url);
    void oembedParsed(QVector<sOEmbedContent> contents);

public slots:
    void onFinished(QNetworkReply *reply);
    void onParseContent(QString url);

private:
    // Takes what came of the answer; stops the reply beyond the bound.
    void take(QNetworkReply *reply);

    // The description addresses of the page's discovery links, in page order.
    static QStringList discoveryUrls(const QString &html);
    static sOEmbedContent readXml(const QString &text);
    static sOEmbedContent readJson(const QString &text);
    // The src attribute value of the embedding HTML; the last one wins.
    static QString embeddedAddress(const QString &html);

    QVector<sOEmbedContent> mResults;
    QStringList mReportedUrls;
    QPointer<QNetworkAccessManager> mManager;
    int mPending = 0;
    // The replies of the parser's own requests, the only ones it reads,
    // with what came of each so far.
    QHash<QNetworkReply *, QByteArray> mReplies;
};
