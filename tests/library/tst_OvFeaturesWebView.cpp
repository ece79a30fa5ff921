#include "LibraryPageFixture.h"

#include "library/OvFeaturesWebView.h"

#include "app/OvSetting.h"

#include "../support/OvFixtureServer.h"

#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

namespace {

// The search page of the fixture: it tells in its title whether it has
// the board's object, and sends a result with it when it has.
const QByteArray searchPage = R"page(<html><head><script>
function ready() {
  document.title = typeof pelorin;
  if (typeof pelorin == "object")
    pelorin.sendFileMetadata(RESULT);
}
</script></head><body onload="ready()">search</body></html>)page";

const QString goodResult = QStringLiteral(
    "'<metadata><entry><key>Url</key><value>http://h/v.mp4</value></entry>"
    "<entry><key>Title</key><value>clip</value></entry></metadata>'");

} // namespace

// The library's search page: the board's scripting object for the pages of
// the search origin alone, the results it sends shown on the properties
// page, results it cannot read shown nowhere, and web settings of its own.
class tst_OvFeaturesWebView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchOriginSeesTheObjectAndSendsAResult();
    void otherOriginsSeeNoObject();
    void malformedResultShowsNothing();
    void settingsAreTheViewsOwn();

private:
    // Serves the search page sending that result, set as the search origin.
    void serve(const QString &result);
    OvFeaturesWebView *searchPageView() const { return mPage->page().centralWidget()->searchPage(); }
    QString titleAfterLoad(const QUrl &url);

    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<LibraryPage> mPage;
    std::unique_ptr<QTemporaryDir> mServed;
    std::unique_ptr<OvFixtureServer> mServer;
};

void tst_OvFeaturesWebView::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesWebView::init()
{
    LibraryFolders::clear();
    // A web-search package in the user's search folder opens the search page.
    LibraryFolders::write(OvSettings::userSearchDirectory() + "/engine.wgs/config.xml", "<widget/>");
    mPage = std::make_unique<LibraryPage>();
    QVERIFY(mPage->rescan());
}

void tst_OvFeaturesWebView::cleanup()
{
    mPage.reset();
    mServer.reset();
    mServed.reset();
}

void tst_OvFeaturesWebView::serve(const QString &result)
{
    mServed = std::make_unique<QTemporaryDir>();
    QByteArray page = searchPage;
    page.replace("RESULT", result.toUtf8());
    LibraryFolders::write(mServed->filePath("search.html"), page);
    OvFixtureServer::Options options;
    options.staticDir = mServed->path();
    mServer = std::make_unique<OvFixtureServer>(options);
    QVERIFY2(mServer->start(), qPrintable(mServer->errorString()));
    OvSettings::settings()->librarySearchPageAddress->set(mServer->url("/static/search.html").toString());
}

QString tst_OvFeaturesWebView::titleAfterLoad(const QUrl &url)
{
    QWebView *view = searchPageView()->webView();
    QSignalSpy loaded(view, &QWebView::loadFinished);
    if (!url.isEmpty())
        view->load(url);
    if (!loaded.wait(10000) || !loaded.first().first().toBool())
        return QStringLiteral("(not loaded)");
    return view->title();
}

void tst_OvFeaturesWebView::searchOriginSeesTheObjectAndSendsAResult()
{
    serve(goodResult);
    QVERIFY(mPage->open("/root/Web search"));
    QWebView *view = searchPageView()->webView();
    QSignalSpy loaded(view, &QWebView::loadFinished);
    QVERIFY(mPage->open("/root/Web search/engine.wgs"));
    QVERIFY(loaded.wait(10000));
    QCOMPARE(view->url(), mServer->url("/static/search.html"));
    QCOMPARE(view->title(), QStringLiteral("object"));
    // The result the page picked, on the properties page.
    OvFeaturesCentralWidget *central = mPage->page().centralWidget();
    QTRY_COMPARE(central->currentView(), int(OvFeaturesCentralWidget::PropertiesPage));
    QCOMPARE(central->currentFeature().metadata().value("Title"), QStringLiteral("clip.mp4"));
    QCOMPARE(central->currentFeature().thumbnail(), QImage(":images/libpalette/movieIcon.svg"));
    QCOMPARE(mPage->page().actionBar()->currentState(), OvFeaturesActionBarState::ElementView);
}

void tst_OvFeaturesWebView::otherOriginsSeeNoObject()
{
    serve(goodResult);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("is not of the search origin"));
    // The same page under another host (the fixture server's second
    // loopback address; a name would need the machine's hosts file) is
    // another origin.
    QCOMPARE(titleAfterLoad(mServer->url("/static/search.html", "127.0.0.2")), QStringLiteral("undefined"));
    QCOMPARE(mPage->page().centralWidget()->currentView(), int(OvFeaturesCentralWidget::ListPage));
    QVERIFY(OvFeaturesWebView::isSearchOrigin(mServer->url("/elsewhere")));
    QVERIFY(!OvFeaturesWebView::isSearchOrigin(mServer->url("/static/search.html", "127.0.0.2")));
    QUrl otherPort = mServer->url("/static/search.html");
    otherPort.setPort(otherPort.port() + 1);
    QVERIFY(!OvFeaturesWebView::isSearchOrigin(otherPort));
    QVERIFY(!OvFeaturesWebView::isSearchOrigin(QUrl("file:///etc/passwd")));
}

void tst_OvFeaturesWebView::malformedResultShowsNothing()
{
    serve(QStringLiteral("'<metadata><entry><key>Url</key><value>http://h/v.mp4</value></entry>'"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("file metadata of a widget refused"));
    QCOMPARE(titleAfterLoad(mServer->url("/static/search.html")), QStringLiteral("object"));
    QCOMPARE(mPage->page().centralWidget()->currentView(), int(OvFeaturesCentralWidget::ListPage));
}

void tst_OvFeaturesWebView::settingsAreTheViewsOwn()
{
    QWebSettings *own = searchPageView()->webView()->settings();
    QWebSettings *global = QWebSettings::globalSettings();
    QVERIFY(own->testAttribute(QWebSettings::LocalStorageEnabled));
    QVERIFY(!own->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
    QVERIFY(!own->testAttribute(QWebSettings::JavaEnabled));
    QVERIFY(!global->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
    QVERIFY(!global->testAttribute(QWebSettings::PluginsEnabled));
    QCOMPARE(searchPageView()->webView()->objectName(), QStringLiteral("SearchEngineView"));
}

QTEST_MAIN(tst_OvFeaturesWebView)
#include "tst_OvFeaturesWebView.moc"
