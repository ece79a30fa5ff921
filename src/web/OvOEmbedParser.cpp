/*
 * Turns a page's HTML into oEmbed records in one asynchronous run. parse() collects the announced
 * addresses and sends each through the parseContent signal to onParseContent(), which starts a
 * request; take() gathers the bytes as they arrive, and onFinished() turns them into a record. The
 * requests of a run share mResults and the countdown mPending, and the one that brings it to zero
 * sends the report. The access manager has to be set before parse().
 */
#include "web/OvOEmbedParser.h"

#include "app/OvBoundedXml.h"
#include "app/OvReplyLimits.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// readAnswer() looks for these exact texts anywhere in an answer, so a space after the brace or an
// attribute on the root element means no match.
const QString xmlAnswerMark = QStringLiteral("<oembed>");
const QString jsonAnswerMark = QStringLiteral("{\"provider_url\"");

int decimal(const QString &text)
{
    return text.toInt(); // 0 when the text is no number
}

// A JSON number as an int: one beyond the range of an int takes its end, one
// that is no number 0 (converting it would be undefined).
int integerOf(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    return int(qBound(double(std::numeric_limits<int>::min()), number, double(std::numeric_limits<int>::max())));
}

// The version may come as text or as a number: "1.0" and 1.0 both give 1. A value too large for a
// float gives 0, as converting it would be undefined.
float versionOf(const QJsonValue &value)
{
    const double number = value.isString() ? value.toString().toDouble() : value.toDouble();
    if (!std::isfinite(number) || std::abs(number) > double(std::numeric_limits<float>::max()))
        return 0;
    return float(number);
}

} // namespace

OvOEmbedParser::OvOEmbedParser(QObject *parent, const char *name)
    : QObject(nullptr)
{
    Q_UNUSED(parent);
    qRegisterMetaType<QVector<sOEmbedContent>>();
    setObjectName(QString::fromLatin1(name));
    connect(this, &OvOEmbedParser::parseContent, this, &OvOEmbedParser::onParseContent);
}

void OvOEmbedParser::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    mManager = manager;
}

QStringList OvOEmbedParser::discoveryUrls(const QString &html)
{
    static const QRegularExpression linkElement(QStringLiteral("<link([^>]*)>"));
    QStringList urls;
    QRegularExpressionMatchIterator matches = linkElement.globalMatch(html);
    while (matches.hasNext()) {
        // The captured text keeps a closing slash, so an element written with one is well-formed
        // XML again once the template below wraps it.
        const QString attributes = matches.next().captured(1);
        if (attributes.isEmpty())
            continue;
        // A link element that is not well-formed XML (no closing slash, a
        // bare ampersand) has no attributes here and is skipped.
        QDomDocument element;
        if (!element.setContent(QStringLiteral("<link%0>").arg(attributes)))
            continue;
        const QDomElement link = element.documentElement();
        if (link.attribute(QStringLiteral("type")).contains(QLatin1String("oembed")))
            urls << link.attribute(QStringLiteral("href"));
    }
    return urls;
}

void OvOEmbedParser::parse(const QString &html)
{
    mResults.clear();
    const QStringList urls = discoveryUrls(html);
    // The full count is set before the first request goes out: with three links it is 3, and each
    // finished reply takes one off.
    mPending = urls.size();
    if (mPending == 0) {
        emit oembedParsed(mResults);
        return;
    }
    for (const QString &url : urls)
        emit parseContent(url);
}

void OvOEmbedParser::onParseContent(QString url)
{
    if (!mManager)
        return;
    QNetworkRequest request;
    request.setUrl(QUrl::fromEncoded(url.toLatin1()));
    QNetworkReply *reply = mManager->get(request);
    // The entry has to exist before any signal arrives, as take() and onFinished() ignore a reply
    // without one.
    mReplies.insert(reply, QByteArray());
    // Read as it comes: what the network gathers for a reader that waits
    // for the end has no bound.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { take(reply); });
    // The total is -1 while the size is unknown; such a reply passes here and is bounded by the
    // count in take().
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64, qint64 total) {
        if (total > maximumAnswerSize && mReplies.contains(reply))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void OvOEmbedParser::take(QNetworkReply *reply)
{
    const auto body = mReplies.find(reply);
    if (body == mReplies.end() || reply->error() != QNetworkReply::NoError)
        return;
    *body += reply->read(maximumAnswerSize + 1 - body->size());
    // The read above allows one byte past the bound: 1048576 bytes still count as an answer,
    // 1048577 show that it is too long.
    if (body->size() > maximumAnswerSize) {
        qWarning() << "oEmbed answer of" << reply->url().toString(QUrl::RemoveUserInfo) << "stopped: larger than"
                   << maximumAnswerSize << "bytes";
        // abort() emits finished, and onFinished() then removes the entry, so body must not be
        // used after this.
        reply->abort();
    }
}

void OvOEmbedParser::onFinished(QNetworkReply *reply)
{
    if (!reply || !mReplies.contains(reply))
        return;
    take(reply);
    // With the entry gone, a second finish of the same reply returns early and is not counted
    // again.
    const QByteArray body = mReplies.take(reply);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        qWarning().noquote() << "oEmbed description" << reply->url().toString(QUrl::RemoveUserInfo)
                             << "not read:" << OvReplyLimits::failureText(reply);
    // The size is checked as well, because a reply that had already finished may keep NoError when
    // take() stops it.
    if (reply->error() == QNetworkReply::NoError && body.size() <= maximumAnswerSize) {
        const sOEmbedContent content = readAnswer(QString::fromUtf8(body));
        if (!content.url.isEmpty() && !mReportedUrls.contains(content.url)) {
            mReportedUrls << content.url;
            mResults << content;
        }
    }
    // Failed, oversized and dropped answers count down too, or the report would never come.
    if (--mPending == 0)
        emit oembedParsed(mResults);
}

sOEmbedContent OvOEmbedParser::readAnswer(const QString &text)
{
    if (text.contains(xmlAnswerMark))
        return readXml(text);
    if (text.contains(jsonAnswerMark))
        return readJson(text);
    return sOEmbedContent();
}

sOEmbedContent OvOEmbedParser::readXml(const QString &text)
{
    sOEmbedContent content;
    QDomDocument document;
    if (!setBoundedDomContent(document, text, false))
        return content;
    // Only direct children of the root are read; unknown names are skipped, and of a repeated name
    // the last one stays.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QString name = node.nodeName();
        const QString value = node.toElement().text();
        if (name == QLatin1String("provider_url"))
            content.provider_url = value;
        else if (name == QLatin1String("title"))
            content.title = value;
        else if (name == QLatin1String("html"))
            content.html = value;
        else if (name == QLatin1String("author_name"))
            content.author_name = value;
        else if (name == QLatin1String("author_url"))
            content.author_url = value;
        else if (name == QLatin1String("provider_name"))
            content.provider_name = value;
        else if (name == QLatin1String("thumbnail_url"))
            content.thumbnail_url = value;
        else if (name == QLatin1String("type"))
            content.type = value;
        else if (name == QLatin1String("url"))
            content.url = value;
        else if (name == QLatin1String("height"))
            content.height = decimal(value);
        else if (name == QLatin1String("width"))
            content.width = decimal(value);
        else if (name == QLatin1String("thumbnail_width"))
            content.thumbnail_width = decimal(value);
        else if (name == QLatin1String("thumbnail_height"))
            content.thumbnail_height = decimal(value);
        else if (name == QLatin1String("version"))
            content.version = value.toFloat();
    }
    // Done after the loop, since type and html may come in either order. The address replaces a
    // url element read above.
    if (content.type == QLatin1String("video"))
        content.url = embeddedAddress(content.html);
    return content;
}

sOEmbedContent OvOEmbedParser::readJson(const QString &text)
{
    sOEmbedContent content;
    // Text that is no JSON object gives an empty object, so strings come out empty and numbers 0.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    const auto string = [&object](const char *key) { return object.value(QLatin1String(key)).toString(); };
    const auto integer = [&object](const char *key) { return integerOf(object.value(QLatin1String(key))); };
    content.provider_url = string("provider_url");
    content.title = string("title");
    content.html = string("html");
    content.author_name = string("author_name");
    content.author_url = string("author_url");
    content.provider_name = string("provider_name");
    content.thumbnail_url = string("thumbnail_url");
    content.type = string("type");
    content.height = integer("height");
    content.width = integer("width");
    content.thumbnail_width = integer("thumbnail_width");
    content.thumbnail_height = integer("thumbnail_height");
    content.version = versionOf(object.value(QLatin1String("version")));
    // Other types keep an empty url here, and onFinished() drops a record without one.
    if (content.type == QLatin1String("photo"))
        content.url = string("url");
    else if (content.type == QLatin1String("video"))
        content.url = embeddedAddress(content.html);
    return content;
}

QString OvOEmbedParser::embeddedAddress(const QString &html)
{
    // Splitting at the double quotes puts an attribute's value right after the part that ends in
    // its name: width="480" src="clip" gives width=, 480, src=, clip and an empty part, so the
    // address is clip. Without a part ending in src= it stays empty.
    const QStringList parts = html.split(QLatin1Char('"'));
    QString address;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i).endsWith(QLatin1String("src=")))
            address = parts.at(i + 1);
    }
    return address;
}
