/*
 * Tests how oEmbed answers are discovered in a page, fetched and read. The page helper builds HTML
 * whose link elements point at files on a local fixture server, and the report helper hands it to
 * parse and waits for the oembedParsed signal. The server's request log shows how many answers
 * were really fetched. Tests of the answer format itself skip the network and pass text straight
 * to the static readAnswer.
 */
#include "OvFixtureServer.h"
#include "web/OvOEmbedParser.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class tst_OvOEmbedParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void discovery_data();
    void discovery();
    void brokenLinksReportAtOnce_data();
    void brokenLinksReportAtOnce();
    void resourceReportedOnce();
    void failedRequestStillReports();
    void xmlAnswerFields();
    void damagedAnswersGiveNothing_data();
    void damagedAnswersGiveNothing();
    void hugeAnswerIsDropped();
    void numbersBeyondRangeAreBounded_data();
    void numbersBeyondRangeAreBounded();

private:
    // The page announcing the fixture answers named, one link element each.
    QString page(const QStringList &answers) const;
    QString answerUrl(const QString &name) const;
    // Runs the parser over the page and waits for its report.
    QVector<sOEmbedContent> report(OvOEmbedParser &parser, const QString &html);

    // The options must be ready when this member is constructed, hence a static function that
    // needs no finished test object.
    OvFixtureServer mServer{staticFolder()};
    QNetworkAccessManager mManager;

    static OvFixtureServer::Options staticFolder()
    {
        OvFixtureServer::Options options;
        options.staticDir = QStringLiteral(OV_TEST_DATA "/oembed");
        return options;
    }
};

void tst_OvOEmbedParser::initTestCase()
{
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
    // The server runs locally, so a proxy configured on the machine must not get in between.
    mManager.setProxy(QNetworkProxy::NoProxy);
}

void tst_OvOEmbedParser::init()
{
    // Empties the request log before each test and each data row. The tests compare exact counts,
    // which would otherwise include requests made earlier.
    mServer.requests(true);
}

QString tst_OvOEmbedParser::answerUrl(const QString &name) const
{
    return mServer.url(QStringLiteral("/static/") + name).toString();
}

QString tst_OvOEmbedParser::page(const QStringList &answers) const
{
    QString links;
    for (const QString &answer : answers) {
        // The link type follows the file ending: "video.xml" is announced as text/xml+oembed,
        // "video.json" as application/json+oembed.
        const QString type = answer.endsWith(QLatin1String(".xml")) ? QStringLiteral("text/xml+oembed")
                                                                     : QStringLiteral("application/json+oembed");
        // Both values go into a single arg call, so a percent sign in the address is not taken for
        // a place marker.
        links += QStringLiteral("<link rel=\"alternate\" type=\"%1\" href=\"%2\" title=\"t\" />\n")
                     .arg(type, answerUrl(answer));
    }
    // The stylesheet link is there to be passed over, as it announces no oEmbed answer.
    return QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"s.css\" />\n%1</head><body></body></html>")
        .arg(links);
}

QVector<sOEmbedContent> tst_OvOEmbedParser::report(OvOEmbedParser &parser, const QString &html)
{
    // The spy is attached before parse, because a page without a usable link reports while parse
    // is still running.
    QSignalSpy parsed(&parser, &OvOEmbedParser::oembedParsed);
    parser.parse(html);
    // wait looks for a further signal, so a report that has already arrived must be checked for
    // first or the test would sit out the full 10 seconds.
    if (parsed.isEmpty() && !parsed.wait(10000)) {
        // An empty list is a proper result in several tests, so a timeout returns one entry with a
        // marker address and cannot be mistaken for it.
        sOEmbedContent none;
        none.url = QStringLiteral("(no report)");
        return {none};
    }
    return parsed.takeFirst().at(0).value<QVector<sOEmbedContent>>();
}

void tst_OvOEmbedParser::discovery_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("reportedUrls");
    QTest::addColumn<int>("requests");

    const QString video = QStringLiteral("https://video.example/embed/leaves?feature=oembed");
    // Both answers are fetched, hence 2 requests, but they describe the same video and give one
    // entry.
    QTest::newRow("json and xml of one resource") << QStringList{"video.json", "video.xml"} << QStringList{video} << 2;
    QTest::newRow("xml only") << QStringList{"video.xml"} << QStringList{video} << 1;
    QTest::newRow("photo") << QStringList{"photo.json"} << QStringList{"https://photos.example/harbour.jpg"} << 1;
    // A rich answer is fetched and then left out of the report, so the request count is 1 and the
    // list is empty.
    QTest::newRow("rich answer") << QStringList{"rich.json"} << QStringList() << 1;
    // The request for a missing file is still logged by the server, and the parser reports an
    // empty list instead of staying silent.
    QTest::newRow("missing answer") << QStringList{"missing.json"} << QStringList() << 1;
}

void tst_OvOEmbedParser::discovery()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, reportedUrls);
    QFETCH(int, requests);

    OvOEmbedParser parser;
    QCOMPARE(parser.objectName(), QStringLiteral("OvOEmbedParser"));
    parser.setNetworkAccessManager(&mManager);
    QStringList urls;
    for (const sOEmbedContent &content : report(parser, page(answers)))
        urls << content.url;
    QCOMPARE(urls, reportedUrls);
    QCOMPARE(mServer.requests().size(), requests);
}

void tst_OvOEmbedParser::brokenLinksReportAtOnce_data()
{
    QTest::addColumn<QString>("link");
    // The first two rows are common in HTML but are not well-formed XML: one element is left open,
    // the other has an unescaped ampersand in its address. The third is well formed but has an
    // ordinary JSON type.
    QTest::newRow("no closing slash") << QStringLiteral("<link type=\"application/json+oembed\" href=\"%1\">");
    QTest::newRow("bare ampersand")
        << QStringLiteral("<link type=\"application/json+oembed\" href=\"%1?a=1&b=2\" />");
    QTest::newRow("not oembed") << QStringLiteral("<link type=\"application/json\" href=\"%1\" />");
}

void tst_OvOEmbedParser::brokenLinksReportAtOnce()
{
    QFETCH(QString, link);
    OvOEmbedParser parser;
    parser.setNetworkAccessManager(&mManager);
    QSignalSpy parsed(&parser, &OvOEmbedParser::oembedParsed);
    parser.parse(QStringLiteral("<html><head>%1</head></html>").arg(link.arg(answerUrl("video.json"))));
    // There is no event loop run between parse and this line, so the report must come from within
    // parse itself.
    QCOMPARE(parsed.size(), 1);
    QVERIFY(parsed.at(0).at(0).value<QVector<sOEmbedContent>>().isEmpty());
    // Gives a late request or a second report time to show up before both are ruled out.
    QTest::qWait(200);
    QVERIFY(mServer.requests().isEmpty());
    QCOMPARE(parsed.size(), 1);
}

void tst_OvOEmbedParser::resourceReportedOnce()
{
    OvOEmbedParser parser;
    parser.setNetworkAccessManager(&mManager);
    const QString html = page({"video.json"});
    const QVector<sOEmbedContent> first = report(parser, html);
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.at(0).title, QStringLiteral("Falling leaves"));
    QCOMPARE(first.at(0).width, 480);
    QCOMPARE(first.at(0).height, 270);
    QCOMPARE(first.at(0).version, 1.0f);
    // The parser remembers what it has reported, so the same page now gives an empty list, and so
    // does the XML answer for the same video.
    QVERIFY(report(parser, html).isEmpty());
    QVERIFY(report(parser, page({"video.xml"})).isEmpty());
    // One request per report call: the repeat is recognised from the answer, after it has been
    // fetched.
    QCOMPARE(mServer.requests().size(), 3);
}

void tst_OvOEmbedParser::failedRequestStillReports()
{
    OvOEmbedParser parser;
    parser.setNetworkAccessManager(&mManager);
    // Two pages are joined so that one parse has two links, the first of which is turned into a
    // request answered with status 500. The failure must neither hold back the report nor cost the
    // photo its entry.
    const QString html = page({"video.json"}).replace(answerUrl("video.json"), mServer.url("/status/500").toString())
                         + page({"photo.json"});
    const QVector<sOEmbedContent> found = report(parser, html);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).type, QStringLiteral("photo"));
}

void tst_OvOEmbedParser::xmlAnswerFields()
{
    QFile file(QStringLiteral(OV_TEST_DATA "/oembed/video.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const sOEmbedContent content = OvOEmbedParser::readAnswer(QString::fromUtf8(file.readAll()));
    QCOMPARE(content.thumbnail_width, 120);
    QCOMPARE(content.thumbnail_height, 90);
    QCOMPARE(content.provider_url, QStringLiteral("https://video.example/"));
    // The markup is escaped inside the XML and has to come out as plain HTML.
    QVERIFY(content.html.startsWith(QLatin1String("<iframe")));
    QCOMPARE(content.url, QStringLiteral("https://video.example/embed/leaves?feature=oembed"));

    // Without a type the field stays empty, and text that is not valid JSON gives no address.
    QVERIFY(OvOEmbedParser::readAnswer(QStringLiteral("{\"title\": \"x\", \"provider_url\": \"p\"}")).type.isEmpty());
    QVERIFY(OvOEmbedParser::readAnswer(QStringLiteral("{\"provider_url\": broken")).url.isEmpty());
}

void tst_OvOEmbedParser::damagedAnswersGiveNothing_data()
{
    QTest::addColumn<QString>("answer");
    // Type and embed code are complete here, so the rows below carry enough for an address before
    // the damage begins. Returning what was read up to that point would fail the test.
    const QString video = QStringLiteral("<type>video</type><html>&lt;iframe src=&quot;https://v.example/e&quot;&gt;</html>");
    QTest::newRow("xml cut short") << QStringLiteral("<?xml version=\"1.0\"?><oembed>") + video + "<title>x";
    QTest::newRow("xml nested too deep to copy")
        << QStringLiteral("<?xml version=\"1.0\"?><oembed>") + video + QStringLiteral("<a>").repeated(60000)
               + QStringLiteral("</a>").repeated(60000) + QStringLiteral("</oembed>");
    // The text ends inside the html string, after the whole iframe address.
    QTest::newRow("json cut short")
        << QStringLiteral("{\"provider_url\": \"p\", \"type\": \"video\", \"html\": \"<iframe src=\\\"https://v.example/e");
    // The address "u" comes before 100000 nested arrays in a field the parser has no use for, and
    // the answer must still be refused as a whole.
    QTest::newRow("json nested too deep")
        << QStringLiteral("{\"provider_url\": \"p\", \"type\": \"photo\", \"url\": \"u\", \"x\": ")
               + QStringLiteral("[").repeated(100000) + QStringLiteral("]").repeated(100000) + QStringLiteral("}");
    QTest::newRow("empty") << QString();
}

void tst_OvOEmbedParser::damagedAnswersGiveNothing()
{
    QFETCH(QString, answer);
    QVERIFY(OvOEmbedParser::readAnswer(answer).url.isEmpty());
}

void tst_OvOEmbedParser::hugeAnswerIsDropped()
{
    // A well-formed video answer, padded far beyond any real one.
    QTemporaryDir folder;
    QFile answer(folder.filePath(QStringLiteral("huge.json")));
    QVERIFY(answer.open(QIODevice::WriteOnly));
    answer.write("{\"provider_url\": \"p\", \"type\": \"video\", \"title\": \"");
    // The title alone is twice the permitted size, while the rest is a valid video answer, so size
    // is the one reason to drop it. The padding also stands before the embed code.
    answer.write(QByteArray(int(OvOEmbedParser::maximumAnswerSize) * 2, 'x'));
    answer.write("\", \"html\": \"<iframe src=\\\"https://v.example/huge\\\"></iframe>\"}");
    answer.close();
    OvFixtureServer::Options options;
    options.staticDir = folder.path();
    // The shared server serves the fixed test data, so the generated file needs a server of its
    // own.
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    OvOEmbedParser parser;
    parser.setNetworkAccessManager(&mManager);
    const QString html = page({"video.json"}).replace(answerUrl("video.json"),
                                                      server.url("/static/huge.json").toString());
    const QVector<sOEmbedContent> found = report(parser, html);
    // value(0) gives a default entry for an empty list, which keeps the message valid when the
    // check passes.
    QVERIFY2(found.isEmpty(), qPrintable(found.value(0).url));
    // Unpadded, the same answer is a resource.
    QCOMPARE(OvOEmbedParser::readAnswer(QStringLiteral("{\"provider_url\": \"p\", \"type\": \"video\", "
                                                       "\"html\": \"<iframe src=\\\"https://v.example/huge\\\">\"}"))
                 .url,
             QStringLiteral("https://v.example/huge"));
}

void tst_OvOEmbedParser::numbersBeyondRangeAreBounded_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("size");
    QTest::addColumn<float>("version");
    // One number is used for sizes and version alike, but they are bounded differently. 1e300
    // gives the largest int as a size and 0 as a version, since it is beyond a float too.
    QTest::newRow("plain") << "640" << 640 << 640.0f;
    QTest::newRow("beyond an int") << "1e300" << std::numeric_limits<int>::max() << 0.0f;
    QTest::newRow("far below") << "-1e300" << std::numeric_limits<int>::min() << 0.0f;
    // This is 2 to the power of 31, one more than the largest int, so the sizes are capped at
    // 2147483647 while the float holds the value exactly.
    QTest::newRow("just beyond") << "2147483648" << std::numeric_limits<int>::max() << 2147483648.0f;
}

void tst_OvOEmbedParser::numbersBeyondRangeAreBounded()
{
    // Converting them as they come would be undefined (the sanitizer run
    // stops there); they take the end of the range instead.
    QFETCH(QString, number);
    QFETCH(int, size);
    QFETCH(float, version);
    const sOEmbedContent content = OvOEmbedParser::readAnswer(
        QStringLiteral("{\"provider_url\": \"p\", \"type\": \"photo\", \"url\": \"http://p/x.png\", "
                       "\"width\": %1, \"height\": %1, \"thumbnail_width\": %1, \"thumbnail_height\": %1, "
                       "\"version\": %1}")
            .arg(number));
    // An out-of-range number does not cost the answer its other fields.
    QCOMPARE(content.url, QStringLiteral("http://p/x.png"));
    QCOMPARE(content.width, size);
    QCOMPARE(content.height, size);
    QCOMPARE(content.thumbnail_width, size);
    QCOMPARE(content.thumbnail_height, size);
    QCOMPARE(content.version, version);
}

QTEST_MAIN(tst_OvOEmbedParser)
#include "tst_OvOEmbedParser.moc"
