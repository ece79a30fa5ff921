/*
 * Checks the helpers that describe the embeddable objects of a web page: records collected from a
 * frame by tag, a record read from an oEmbed answer, and a name cut from an address. initTestCase
 * starts a fixture server and loads media.html once into the shared page. objectsByTag then reads
 * that same page for each data row without loading it again, so its rows rest on that load. The
 * remaining tests use neither the server nor the page.
 */
#include "CaptureFixture.h"
#include "web/OvWebKitUtils.h"

#include <QFile>
#include <QTest>

class tst_OvWebKitUtils : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot before the tests and, if it fails, runs none of them.
    void initTestCase();
    void objectsByTag_data();
    void objectsByTag();
    void nullFrame();
    void oEmbedAnswer();
    void nameFromUrl_data();
    void nameFromUrl();

private:
    // Declared before the page, so the page is destroyed first, while the server still exists.
    OvFixtureServer mServer{webDataServer()};
    QWebPage mPage;
    QString mBase;
};

void tst_OvWebKitUtils::initTestCase()
{
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
    // The base ends in a slash, and objectsByTag swaps exactly this prefix for "./": base +
    // "clip.mp4" becomes "./clip.mp4", whatever address the server has.
    mBase = mServer.url("/static/capture/").toString();
    QVERIFY(loadPage(mPage, QUrl(mBase + "media.html")));
}

void tst_OvWebKitUtils::objectsByTag_data()
{
    // Each record as "source (the page's folder as ./) | title | type | size".
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("records");
    // A separator has no source, title or type and measures 0x0; objectsByTag prints its tag name
    // in the title's place. It ends each list that holds a record.
    const QString separator = QStringLiteral(" | separator |  | 0x0");
    QTest::newRow("video sized by its attributes")
        << "video" << QStringList{"./clip.mp4 | clip.mp4 | video/mp4 | 320x240", separator};
    QTest::newRow("links: pictures dropped, pages kept, one record per address")
        << "a"
        << QStringList{"./lesson | lesson | html | 640x480", "./folder/ | Folder text | html | 640x480",
                       "./clip.mp4 | clip.mp4 | video/mp4 | 640x480", separator};
    QTest::newRow("player's query names a video")
        << "embed"
        << QStringList{"http://media.example/films/leaves.mp4 | leaves.mp4 | video/mp4 | 400x300",
                       "./player.swf?file=http://media.example/films/leaves.mp4 | player.swf | "
                       "application/x-shockwave-flash | 400x300",
                       separator};
    QTest::newRow("shortlink skipped, no geometry gives 640 x 480")
        << "link" << QStringList{"./print.html | print.html | text/html | 640x480", separator};
    // Without a match the list is empty: no separator either.
    QTest::newRow("nothing of the tag") << "frame" << QStringList();
}

void tst_OvWebKitUtils::objectsByTag()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, records);
    QStringList found;
    for (const OvWebKitUtils::HtmlObject &object : OvWebKitUtils::objectsInFrameByTag(mPage.mainFrame(), tag)) {
        // An empty title marks the separator, which carries its own tag name; a record with a
        // title must carry the tag asked for.
        QCOMPARE(object.tagName, object.title.isEmpty() ? OvWebKitUtils::separatorTag : tag);
        QVERIFY(object.embedCode.isEmpty());
        QString source = object.source;
        if (source.startsWith(mBase))
            source.replace(0, mBase.size(), QStringLiteral("./"));
        found << QStringLiteral("%1 | %2 | %3 | %4x%5")
                     .arg(source, object.title.isEmpty() ? object.tagName : object.title, object.type)
                     .arg(object.width)
                     .arg(object.height);
    }
    QCOMPARE(found, records);
}

void tst_OvWebKitUtils::nullFrame()
{
    QVERIFY(OvWebKitUtils::objectsInFrameByTag(nullptr, QStringLiteral("a")).isEmpty());
}

void tst_OvWebKitUtils::oEmbedAnswer()
{
    QFile file(QStringLiteral(OV_TEST_DATA "/oembed/video.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const OvWebKitUtils::HtmlObject object =
        OvWebKitUtils::objectFromOEmbedAnswer(QStringLiteral("https://v.example/watch?v=1"), QString::fromUtf8(file.readAll()));
    QCOMPARE(object.source, QStringLiteral("https://v.example/watch?v=1"));
    QCOMPARE(object.title, QStringLiteral("Falling leaves"));
    QCOMPARE(object.type, QStringLiteral("video"));
    QCOMPARE(QSize(object.width, object.height), QSize(480, 270));
    QVERIFY(object.embedCode.startsWith(QLatin1String("<iframe width=\"480\"")));

    // Without declaration, or no XML at all: the defaults.
    for (const QString &text : {QStringLiteral("<oembed><width>480</width></oembed>"), QStringLiteral("{}")}) {
        // The first text is well formed and gives a width of 480, yet 640 is expected: without the
        // declaration the whole answer is dropped, not just its missing fields.
        const OvWebKitUtils::HtmlObject fallback = OvWebKitUtils::objectFromOEmbedAnswer(QStringLiteral("s"), text);
        QCOMPARE(QSize(fallback.width, fallback.height), QSize(640, 480));
        QVERIFY(fallback.title.isEmpty());
    }
}

void tst_OvWebKitUtils::nameFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "http://h/a/b/clip.mp4" << "clip.mp4";
    // The query has slashes of its own, so it must go before the last slash is looked for;
    // otherwise the name would be "y.flv".
    QTest::newRow("query dropped") << "http://h/a/player.swf?file=http://x/y.flv" << "player.swf";
    QTest::newRow("folder") << "http://h/a/" << "";
    QTest::newRow("no slash") << "title: with <signs>" << "title with signs";
}

void tst_OvWebKitUtils::nameFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(OvWebKitUtils::nameFromUrl(url), name);
}

QTEST_MAIN(tst_OvWebKitUtils)
#include "tst_OvWebKitUtils.moc"
