/*
 * Runs widget packages through their whole life on a board: reading config.xml, sizing, loading in
 * QtWebKit, painting, freezing, scripting, copying, dropping and deletion. The tests write a
 * package into a temporary directory, build the item on it and mostly add it to a scene.
 * Constructing the item settles the metadata, size and start file at once, whereas loading and
 * layout need the event loop, so those tests wait with QTRY macros or a signal spy before they
 * question the page. Board state such as inline scripts and library kinds sits in one shared
 * environment and has to be set before the item that relies on it is used.
 */
#include "OvWidgetTestSupport.h"
#include "OvFixtureServer.h"
#include "OvTestEnvironment.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneDragDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QNetworkProxy>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

class tst_OvGraphicsW3CWidgetItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }
    // Qt Test calls this after each test function and each data row. The arrow matters: it resets
    // the environment's own state, such as the inline scripts and library kinds a test put on the
    // board, while the dot in cleanupTestCase destroys the environment itself.
    void cleanup() { mEnvironment->reset(); }
    void cleanupTestCase() { mEnvironment.reset(); }
    void readsThePackage();
    void resizeKeepsTheMinimum();
    void sizesFromFilesFitAPage_data();
    void sizesFromFilesFitAPage();
    void withoutConfigurationIsNoContent();
    void fixesFlashWindowMode_data();
    void fixesFlashWindowMode();
    void hooksReachThePage();
    void paintsForItsTarget();
    void frozenWidgetShowsItsSnapshot();
    void bridgeOnlyOnItsOwnPages_data();
    void bridgeOnlyOnItsOwnPages();
    void inlineScriptsRunBeforeThePage();
    void libraryWidgetHidesItsTopStripUnselected();
    void clearSourceDeletesOwnedFiles_data();
    void clearSourceDeletesOwnedFiles();
    void copyFromTheRichTextWidget_data();
    void copyFromTheRichTextWidget();
    void dropsReachThePage();

private:
    // Held by pointer so that it is created once the application object of QTEST_MAIN exists and
    // is gone again before that object is.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvGraphicsW3CWidgetItem::readsThePackage()
{
    QTemporaryDir root;
    const QString package = root.filePath("clock.wgt");
    // The ov: attributes carry a prefix that the file never declares, so the reader has to accept
    // them without a namespace declaration.
    writePackageFile(package + "/config.xml",
              "<widget xmlns=\"http://www.w3.org/ns/widgets\" id=\"urn:clock\" width=\"200\" height=\"120\" "
              "minimum_width=\"80\" minimum_height=\"60\" ov:roles=\"tool\" ov:resizable=\"true\">"
              "<name>Clock</name><content src=\"pages/start.html\"/>"
              "<preference name=\"zone\" value=\"UTC\" readonly=\"true\"/></widget>");
    writePackageFile(package + "/pages/start.html", "<html><body style=\"background:#00ff00\">clock</body></html>");

    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QCOMPARE(item.metadata().id, QStringLiteral("urn:clock"));
    QCOMPARE(item.metadata().name, QStringLiteral("Clock"));
    QVERIFY(item.declaredPreferences().value("zone").readonly);
    QVERIFY(item.isResizable());
    // The user resizes such a widget by its frame rather than scaling it.
    QVERIFY(item.delegate() && item.delegate()->frame());
    QCOMPARE(item.delegate()->frame()->operationMode(), int(OvGraphicsDelegateFrame::ResizeItem));
    // The role given is "tool" alone, which takes away the content role; the package in
    // resizeKeepsTheMinimum names no role and can be content.
    QVERIFY(!item.canBeContent());
    QVERIFY(item.canBeTool());
    QCOMPARE(item.nominalSize(), QSize(200, 120));
    QCOMPARE(item.size(), QSizeF(200, 120));
    QCOMPARE(item.startFile(), QStringLiteral("pages/start.html"));
    // The item reports the canonical path, so the expected URL is built from it too; a temporary
    // directory reached through a symbolic link would otherwise make the two differ.
    QCOMPARE(item.startFileUrl(), QUrl::fromLocalFile(QDir(package).canonicalPath() + "/pages/start.html"));

    // A file inside the package names the same package.
    OvGraphicsW3CWidgetItem fromFile(QUrl::fromLocalFile(package + "/config.xml"));
    QCOMPARE(fromFile.startFile(), QStringLiteral("pages/start.html"));
}

void tst_OvGraphicsW3CWidgetItem::resizeKeepsTheMinimum()
{
    QTemporaryDir root;
    const QString package = root.filePath("note.wgt");
    writePackageFile(package + "/config.xml",
              "<widget width=\"200\" height=\"120\" minimum_width=\"80\" minimum_height=\"60\"/>");
    writePackageFile(package + "/index.html", "<p>note</p>");

    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QVERIFY(item.canBeContent());
    // Without ov:resizable the frame scales the widget, in contrast to ResizeItem in
    // readsThePackage. Calling resize from code still works, as the next step shows.
    QCOMPARE(item.delegate()->frame()->operationMode(), int(OvGraphicsDelegateFrame::ScaleTransform));
    item.resize(400, 300);
    QCOMPARE(item.size(), QSizeF(400, 300));
    // Below the package minimum the widget keeps its nominal size.
    item.resize(20, 10);
    // The request of 20 x 10 lies under the minimum of 80 x 60. The result is neither that minimum
    // nor the 400 x 300 set before, but the 200 x 120 of the configuration.
    QCOMPARE(item.size(), QSizeF(200, 120));
}

// An empty QSizeF is invalid and means that the row tests the configuration alone; a valid one
// stands for a size read from a page file and is applied with resize. Sides are bounded one by
// one: 300 x 1,000,000 becomes 300 x maximumSide, so the width is not shrunk to keep the
// proportions.
void tst_OvGraphicsW3CWidgetItem::sizesFromFilesFitAPage_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QSizeF>("pageFileSize");
    QTest::addColumn<QSizeF>("expected");
    const qreal side = OvGraphicsWidgetItem::maximumSide;
    QTest::newRow("a package a million high") << QByteArray("<widget width=\"300\" height=\"1000000\"/>")
                                               << QSizeF() << QSizeF(300, side);
    // A minimum of 99,999,999 is far above the width of 300, yet the widget must not grow to it;
    // the declared 300 x 200 stands.
    QTest::newRow("a package minimum beyond a page")
        << QByteArray("<widget width=\"300\" height=\"200\" minimum_width=\"99999999\"/>") << QSizeF()
        << QSizeF(300, 200);
    QTest::newRow("a page file 300 x 1,000,000") << QByteArray("<widget width=\"300\" height=\"200\"/>")
                                                 << QSizeF(300, 1000000) << QSizeF(300, side);
    // 2^31 is one more than the largest 32-bit int, so the size has to be bounded while it is
    // still floating point; converting it first would overflow.
    QTest::newRow("a page file of 2^31 a side") << QByteArray("<widget width=\"300\" height=\"200\"/>")
                                                << QSizeF(2147483648.0, 2147483648.0) << QSizeF(side, side);
}

void tst_OvGraphicsW3CWidgetItem::sizesFromFilesFitAPage()
{
    QFETCH(QByteArray, config);
    QFETCH(QSizeF, pageFileSize);
    QFETCH(QSizeF, expected);
    QTemporaryDir root;
    const QString package = root.filePath("tall.wgt");
    writePackageFile(package + "/config.xml", config);
    writePackageFile(package + "/index.html", "<p>tall</p>");
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    if (pageFileSize.isValid())
        item.resize(pageFileSize);
    QCOMPARE(item.size(), expected);
    // The page has a viewport of its own beside the item's size, and it is this that QtWebKit lays
    // out, so its bound is checked separately.
    QVERIFY(item.page()->viewportSize().width() <= OvGraphicsWidgetItem::maximumSide);
    QVERIFY(item.page()->viewportSize().height() <= OvGraphicsWidgetItem::maximumSide);

    // Its snapshot, painted when the page is saved, holds a bounded number
    // of pixels, and the frozen widget still fills its box with it.
    const QPixmap snapshot = item.takeSnapshot();
    // The product is formed in 64 bits, since two large int sides could overflow before the
    // comparison.
    QVERIFY(qint64(snapshot.width()) * snapshot.height() <= OvGraphicsWidgetItem::maximumSnapshotPixels);
    // A null pixmap has 0 pixels and would pass the bound above; it would also make the ratio
    // below divide by zero.
    QVERIFY(!snapshot.isNull());
    // The snapshot may be smaller than the widget, so its proportions are compared instead of its
    // size, rounded to hundredths: 300 x 200 gives 150 on both sides.
    QCOMPARE(qRound(snapshot.width() / qreal(snapshot.height()) * 100),
             qRound(expected.width() / expected.height() * 100));
}

// A folder without config.xml still finds its start page and falls back to 300 x 150, but cannot
// be content. The second half has a configuration whose start page leaves the package;
// outside.html exists, so the refusal rests on its location.
void tst_OvGraphicsW3CWidgetItem::withoutConfigurationIsNoContent()
{
    QTemporaryDir root;
    const QString package = root.filePath("bare.wgt");
    writePackageFile(package + "/index.htm", "<p>bare</p>");
    writePackageFile(root.filePath("outside.html"), "<p>outside</p>");

    OvGraphicsW3CWidgetItem bare(QUrl::fromLocalFile(package));
    QVERIFY(!bare.canBeContent());
    QCOMPARE(bare.nominalSize(), QSize(300, 150));
    QCOMPARE(bare.startFile(), QStringLiteral("index.htm"));

    const QString escaping = root.filePath("escaping.wgt");
    writePackageFile(escaping + "/config.xml", "<widget><content src=\"../outside.html\"/></widget>");
    OvGraphicsW3CWidgetItem outside(QUrl::fromLocalFile(escaping));
    QVERIFY(outside.startFile().isEmpty());
    QVERIFY(!outside.startFileUrl().isValid());
}

void tst_OvGraphicsW3CWidgetItem::fixesFlashWindowMode_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("expected");

    // The value is matched without regard to case, as "Transparent" with a capital is replaced
    // too.
    QTest::newRow("transparent") << QByteArray("<param name=\"wmode\" value=\"Transparent\"/>")
                                 << QByteArray("<param name=\"wmode\" value=\"window\"/>");
    QTest::newRow("opaque") << QByteArray("<param name=\"wmode\" value=\"opaque\"/>")
                            << QByteArray("<param name=\"wmode\" value=\"opaque\"/>");
    // Here the first wmode has the value gpu and the second is transparent. The expected text
    // equals the input, so the search stops at the first one and leaves the later one alone.
    QTest::newRow("only the first") << QByteArray("<param name=\"WMode\" VALUE=\"gpu\"/><embed wmode value=\"transparent\"/>")
                                    << QByteArray("<param name=\"WMode\" VALUE=\"gpu\"/><embed wmode value=\"transparent\"/>");
    QTest::newRow("no wmode") << QByteArray("<p value=\"transparent\">x</p>")
                              << QByteArray("<p value=\"transparent\">x</p>");
    // The value never ends, so there is no complete stretch to replace and the file has to stay
    // byte for byte as it was.
    QTest::newRow("no closing quote") << QByteArray("<param name=\"wmode\" value=\"transparent")
                                      << QByteArray("<param name=\"wmode\" value=\"transparent");
}

void tst_OvGraphicsW3CWidgetItem::fixesFlashWindowMode()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, expected);

    QTemporaryDir root;
    const QString package = root.filePath("movie.wgt");
    writePackageFile(package + "/config.xml", "<widget><content src=\"index.htm\"/></widget>");
    writePackageFile(package + "/index.htm", page);
    // Construction alone rewrites the page on disk: no scene, load or event loop is involved, and
    // the file can be read back straight away.
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QCOMPARE(readPackageFile(package + "/index.htm"), expected);
}

namespace {

// A page whose "widget" counts the board's calls.
const QByteArray countingPage
    = "<html><body style=\"margin:0;background:#00ff00\"><script>"
      "var calls = {onenter: 0, onleave: 0, onClick: 0, onChangeBackground: 0, onremove: 0, onfocus: 0, onblur: 0};"
      "Object.keys(calls).forEach(function (hook) { widget[hook] = function () { calls[hook]++; }; });"
      "</script></body></html>";

// The colour at the centre of a 120 x 80 widget painted as its scene paints it.
QColor paintedCentre(OvGraphicsW3CWidgetItem *item)
{
    // The canvas starts transparent, so an alpha of 0 at the centre tells callers that the widget
    // painted nothing there.
    QImage canvas(120, 80, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    QStyleOptionGraphicsItem option;
    // A scene normally fills in the exposed rectangle; a fresh option has an empty one, and the
    // web view paints just the part it is told is exposed.
    option.exposedRect = QRectF(0, 0, 120, 80);
    item->paint(&painter, &option, nullptr);
    painter.end();
    return canvas.pixelColor(60, 40);
}

// Writes a 120 x 80 package, the size paintedCentre expects, and hands the path back so that the
// call can stand inside the item's construction.
QString startCountingWidget(const QString &package)
{
    writePackageFile(package + "/config.xml", "<widget width=\"120\" height=\"80\"/>");
    writePackageFile(package + "/index.html", countingPage);
    return package;
}

} // namespace

void tst_OvGraphicsW3CWidgetItem::hooksReachThePage()
{
    // Declared before the scene, so it is destroyed after it, and the package files outlast the
    // item that shows them.
    QTemporaryDir root;
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(startCountingWidget(root.filePath("count.wgt"))));
    scene.addItem(item, true);
    item->showLoadingIndicator();
    // The indicator has no accessor, so it is looked for among the children as an embedded widget
    // whose text property reads "Loading ...". Reading the property avoids depending on that
    // widget's class.
    const QList<QGraphicsItem *> children = item->childItems();
    const auto indicator = std::find_if(children.begin(), children.end(), [](QGraphicsItem *child) {
        auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(child);
        return proxy && proxy->widget() && proxy->widget()->property("text").toString() == "Loading ...";
    });
    QVERIFY(indicator != children.end());
    QVERIFY((*indicator)->isVisible());
    // Loading finishes in the event loop, which QTRY_VERIFY keeps running. The hooks below need
    // the loaded page, because its script is what puts the counting functions on the widget
    // object.
    QTRY_VERIFY(item->isLoaded());
    QVERIFY(!(*indicator)->isVisible());

    // Enter is sent twice and leave once, so the counts show that calls are neither merged nor
    // paired up.
    item->sendJSEnterEvent();
    item->sendJSEnterEvent();
    item->sendJSLeaveEvent();
    item->sendJSClickEvent();
    item->sendJSChangeBackgroundEvent();
    // The board's own announcement of a new background.
    emit mEnvironment->board.backgroundChanged();
    item->sendJSRemoveEvent();
    // QGraphicsItem ignores setSelected on an item that is not selectable, so without this flag
    // onfocus and onblur would stay at 0.
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    item->setSelected(true);
    item->setSelected(false);
    QWebFrame *frame = item->page()->mainFrame();
    // Stringifying gives all counters in one comparison. The properties come out in the order the
    // page declares them, so the expected text must keep that order.
    QCOMPARE(frame->evaluateJavaScript("JSON.stringify(calls)").toString(),
             QStringLiteral("{\"onenter\":2,\"onleave\":1,\"onClick\":1,\"onChangeBackground\":2,\"onremove\":1,"
                            "\"onfocus\":1,\"onblur\":1}"));

    // The page's settings: no plug-ins, no clipboard; storage stays.
    const QWebSettings *settings = item->page()->settings();
    QVERIFY(!settings->testAttribute(QWebSettings::PluginsEnabled));
    QVERIFY(!settings->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
    QVERIFY(settings->testAttribute(QWebSettings::LocalStorageEnabled));

    // An unchanged preference leaves the page as it was.
    item->setPreference("zone", "UTC");
    // The first call may mark the scene as modified, so the mark is cleared before the same value
    // is set again; what is checked afterwards belongs to the second call alone.
    scene.setModified(false);
    item->setPreference("zone", "UTC");
    QVERIFY(!scene.isModified());
}

void tst_OvGraphicsW3CWidgetItem::paintsForItsTarget()
{
    QTemporaryDir root;
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(startCountingWidget(root.filePath("paint.wgt"))));
    scene.addItem(item, true);
    const auto centreOfPainting = [item] { return paintedCentre(item); };
    // Before its first layout the widget shows nothing on screen.
    QCOMPARE(centreOfPainting().alpha(), 0);
    QTRY_VERIFY(item->isLoaded());
    // A finished load does not mean the page has been laid out and painted, so the colour is
    // waited for as well.
    QTRY_COMPARE(centreOfPainting(), QColor(0, 255, 0));

    // Red differs from the page's green, so the colour painted tells which source was used: the
    // stored snapshot for the PDF, the live page for a new snapshot.
    QPixmap snapshot(120, 80);
    snapshot.fill(Qt::red);
    item->setSnapshot(snapshot);
    scene.setRenderTarget(OvGraphicsScene::PdfExport);
    QCOMPARE(centreOfPainting(), QColor(Qt::red));
    // A snapshot taken for the export shows the live page.
    QCOMPARE(item->takeSnapshot().toImage().pixelColor(60, 40), QColor(0, 255, 0));
    scene.setRenderTarget(OvGraphicsScene::Screen);
}

void tst_OvGraphicsW3CWidgetItem::frozenWidgetShowsItsSnapshot()
{
    QTemporaryDir root;
    const QString package = startCountingWidget(root.filePath("frozen.wgt"));
    OvGraphicsScene scene(nullptr);
    // As the page reader gives it back: the stored snapshot, then frozen,
    // before the page has laid out.
    auto *read = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    scene.addItem(read, true);
    QPixmap stored(120, 80);
    stored.fill(Qt::blue);
    read->setSnapshot(stored);
    read->freeze();
    // No event loop has run since construction, so the page cannot have drawn anything; blue can
    // come only from the stored picture. Freezing must therefore not replace a snapshot already
    // given with a blank one.
    QCOMPARE(read->takeSnapshot().toImage().pixelColor(60, 40), QColor(Qt::blue));

    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    scene.addItem(item, true);
    const auto centreOfPainting = [item] { return paintedCentre(item); };
    QTRY_VERIFY(item->isLoaded());
    // The page has to show green before it is frozen, since freezing takes what it looks like at
    // that moment.
    QTRY_COMPARE(centreOfPainting(), QColor(0, 255, 0));
    item->freeze();
    QVERIFY(item->isFrozen());
    item->page()->mainFrame()->evaluateJavaScript("document.body.style.background = '#ff0000';");
    // Reading the style back proves that the script took effect. If it had failed, the green found
    // below would say nothing about freezing.
    QCOMPARE(item->page()->mainFrame()->evaluateJavaScript("document.body.style.background").toString().left(3),
             QStringLiteral("rgb"));
    // The page moved on; the widget still shows what it was frozen with,
    // and saves that.
    QCOMPARE(centreOfPainting(), QColor(0, 255, 0));
    QCOMPARE(item->takeSnapshot().toImage().pixelColor(60, 40), QColor(0, 255, 0));
    item->unFreeze();
    // Red appears without a reload: the page kept the change made while frozen, and unfreezing
    // lets it through again.
    QTRY_COMPARE(centreOfPainting(), QColor(255, 0, 0));
}

// The scripting objects belong to pages of the package or, for a remote start page, of its origin.
// Each row gives where the widget starts, where it then goes, and what typeof reports for both
// names afterwards.
void tst_OvGraphicsW3CWidgetItem::bridgeOnlyOnItsOwnPages_data()
{
    QTest::addColumn<QString>("start");     // "local" or a server path
    QTest::addColumn<QString>("leaveTo");   // a server address to go to, or empty
    QTest::addColumn<QString>("expected");  // typeof pelorin, typeof widget

    QTest::newRow("start page") << "local" << "" << "object object";
    QTest::newRow("another page of the package") << "local" << "local:second.html" << "object object";
    QTest::newRow("a page elsewhere") << "local" << "http://127.0.0.1/echo/elsewhere" << "undefined undefined";
    QTest::newRow("remote start page") << "/echo/start" << "" << "object object";
    QTest::newRow("same origin") << "/echo/start" << "http://127.0.0.1/echo/more" << "object object";
    QTest::newRow("another host") << "/echo/start" << "http://127.0.0.2/echo/other" << "undefined undefined";
    QTest::newRow("redirect to another host") << "/redirect?to=http://127.0.0.2:PORT/echo/x" << ""
                                              << "undefined undefined";
}

void tst_OvGraphicsW3CWidgetItem::bridgeOnlyOnItsOwnPages()
{
    QFETCH(QString, start);
    QFETCH(QString, leaveTo);
    QFETCH(QString, expected);

    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString port = QString::number(server.url("/").port());
    // Fixture addresses name the server's port.
    const auto address = [&](QString text) {
        text.replace("PORT", port);
        QUrl url(text);
        if (url.host().startsWith("127.0.0."))
            url.setPort(port.toInt());
        return url;
    };

    QTemporaryDir root;
    const QString package = root.filePath("bridge.wgt");
    if (start == "local") {
        writePackageFile(package + "/config.xml", "<widget/>");
    } else {
        // The address goes into an XML attribute, which is why it is escaped below after PORT has
        // been filled in.
        const QUrl remote = server.url(start.replace("PORT", port));
        writePackageFile(package + "/config.xml",
                         "<widget><content src=\"" + remote.toString().toHtmlEscaped().toUtf8() + "\"/></widget>");
    }
    writePackageFile(package + "/index.html", "<p>start</p>");
    writePackageFile(package + "/second.html", "<p>second</p>");

    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    scene.addItem(item, true);
    // Set before the load, so that loopback requests do not end up at a proxy configured on the
    // machine.
    item->page()->networkAccessManager()->setProxy(QNetworkProxy::NoProxy);
    // The spy exists before the load is started, so a quick finish cannot be missed.
    QSignalSpy loaded(item, &QGraphicsWebView::loadFinished);
    item->loadMainHtml();
    QVERIFY(loaded.wait(10000));
    if (!leaveTo.isEmpty()) {
        const QUrl target = leaveTo.startsWith("local:")
            ? QUrl::fromLocalFile(package + "/" + leaveTo.mid(6))
            : address(leaveTo);
        loaded.clear();
        item->page()->mainFrame()->evaluateJavaScript("window.location.href = '" + target.toString() + "';");
        QVERIFY(loaded.wait(10000));
        // Makes sure the page really moved. A blocked navigation would leave the start page in
        // place, and rows expecting "object object" would pass for the wrong reason.
        QCOMPARE(item->page()->mainFrame()->url(), target);
    }
    // typeof yields "undefined" for a name that does not exist, where reading the name itself
    // would throw.
    QCOMPARE(item->page()->mainFrame()->evaluateJavaScript("typeof pelorin + ' ' + typeof widget").toString(),
             expected);
    // Where the objects exist, the uuid shows that the page got the bridge of this very item.
    if (expected.startsWith("object"))
        QCOMPARE(item->page()->mainFrame()->evaluateJavaScript("widget.uuid").toString(), item->uuid().toString());
}

void tst_OvGraphicsW3CWidgetItem::inlineScriptsRunBeforeThePage()
{
    // The second script uses the array made by the first, so the title "first,second" proves both
    // that they ran in list order and that they ran before the script in the page's head.
    mEnvironment->board.inlineScripts = QStringList{"var injected = ['first'];", "injected.push('second');"};
    QTemporaryDir root;
    const QString package = root.filePath("inline.wgt");
    writePackageFile(package + "/config.xml", "<widget/>");
    writePackageFile(package + "/index.html",
                     "<html><head><script>document.title = typeof injected == 'undefined' ? 'none' "
                     ": injected.join(',');</script></head><body></body></html>");
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    scene.addItem(item, true);
    QTRY_COMPARE(item->page()->mainFrame()->title(), QStringLiteral("first,second"));
}

void tst_OvGraphicsW3CWidgetItem::libraryWidgetHidesItsTopStripUnselected()
{
    QTemporaryDir root;
    const QString package = startCountingWidget(root.filePath("strip.wgt"));
    // The kind is looked up by the source URL, not by the folder the widget was loaded from; the
    // two paths differ here, and nothing has to exist at the library path.
    const QString librarySource = root.filePath("library/strip.wgt");
    mEnvironment->board.libraryKinds.insert(librarySource, 16);
    mEnvironment->board.libraryKinds.insert(root.filePath("library/other.wgt"), 3);

    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    scene.addItem(item, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    QCOMPARE(item->boundingRect(), QRectF(0, 0, 120, 80));
    item->setSourceUrl(QUrl::fromLocalFile(root.filePath("library/other.wgt")));
    QVERIFY(!item->isKind16LibraryEntry());
    QCOMPARE(item->boundingRect(), QRectF(0, 0, 120, 80));

    item->setSourceUrl(QUrl::fromLocalFile(librarySource));
    QVERIFY(item->isKind16LibraryEntry());
    // The strip hidden is the upper 59 pixels: the remaining 21 reach from y = 59 to 80, so the
    // bottom edge stays where it was.
    QCOMPARE(item->boundingRect(), QRectF(0, 59, 120, 21));
    item->setSelected(true);
    QCOMPARE(item->boundingRect(), QRectF(0, 0, 120, 80));
    // The scene knows the larger bounds: a press in the strip finds it.
    QCOMPARE(scene.items(QPointF(60, 20)).value(0), item);
    item->setSelected(false);
    QCOMPARE(item->boundingRect(), QRectF(0, 59, 120, 21));
}

void tst_OvGraphicsW3CWidgetItem::clearSourceDeletesOwnedFiles_data()
{
    QTest::addColumn<bool>("inDocument");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("package and snapshot of the document") << true << true;
    QTest::newRow("package elsewhere") << false << false;
}

void tst_OvGraphicsW3CWidgetItem::clearSourceDeletesOwnedFiles()
{
    QFETCH(bool, inDocument);
    QFETCH(bool, deleted);

    QTemporaryDir root;
    const QString documentFolder = root.filePath("document");
    // Both rows use the same files; what differs is whether they lie below the document's folder,
    // and that decides whether clearSource may delete them.
    const QString base = inDocument ? documentFolder + "/widgets" : root.filePath("library");
    const QString package = startCountingWidget(base + "/clock.wgt");
    const QString snapshot = base + "/clock.png";
    writePackageFile(snapshot, "png");
    // In the library row nothing has been written into the document's folder yet, so it is created
    // here for the check at the end, which wants the folder itself to survive.
    QVERIFY(QDir().mkpath(documentFolder));

    OvDocumentProxy document(documentFolder);
    OvGraphicsScene scene(&document);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    QCOMPARE(item->storageFolderUrl(), QUrl::fromLocalFile(package));
    item->setSnapshotFileUrl(QUrl::fromLocalFile(snapshot));
    scene.addItem(item, true);
    item->clearSource();
    QCOMPARE(QFileInfo::exists(package), !deleted);
    QCOMPARE(QFileInfo::exists(snapshot), !deleted);
    QVERIFY(QFileInfo::exists(documentFolder));
    scene.setDocument(nullptr);
}

void tst_OvGraphicsW3CWidgetItem::copyFromTheRichTextWidget_data()
{
    QTest::addColumn<QString>("packageName");
    QTest::addColumn<bool>("withEditorHtml");
    // Both rows load the same page with the same editor object, so the package's name is the one
    // thing that can make the difference.
    QTest::newRow("the rich-text widget") << "Revez Urariri.wgt" << true;
    QTest::newRow("another widget") << "notes.wgt" << false;
}

void tst_OvGraphicsW3CWidgetItem::copyFromTheRichTextWidget()
{
    QFETCH(QString, packageName);
    QFETCH(bool, withEditorHtml);

    QTemporaryDir root;
    const QString package = root.filePath(packageName);
    writePackageFile(package + "/config.xml", "<widget/>");
    writePackageFile(package + "/index.html",
                     "<html><body><script>var tinyMCE = {activeEditor: {getContent: function () "
                     "{ return '<p>edited</p>'; }}};</script></body></html>");
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    item->setSourceUrl(QUrl::fromLocalFile(package));
    scene.addItem(item, true);
    QTRY_VERIFY(item->isLoaded());

    // Puts known text on the clipboard first, because the copy must add to what is there: the text
    // stays in both rows, and the rich-text widget adds the editor's HTML and the source address.
    QApplication::clipboard()->setText("copied before");
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    // The scene hands the event straight to the item, so the test does not depend on keyboard
    // focus or on a shown view.
    scene.sendEvent(item, &copy);
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    QVERIFY(clipboard);
    QCOMPARE(clipboard->text(), QStringLiteral("copied before"));
    if (withEditorHtml) {
        QCOMPARE(clipboard->data("text/copySource"), QUrl::fromLocalFile(package).toString().toLatin1());
        QCOMPARE(clipboard->html(), QStringLiteral("<p>edited</p>"));
    } else {
        QVERIFY(!clipboard->hasFormat("text/copySource"));
        QVERIFY(!clipboard->hasHtml());
    }
}

void tst_OvGraphicsW3CWidgetItem::dropsReachThePage()
{
    QTemporaryDir root;
    const QString package = root.filePath("drop.wgt");
    // The page cancels dragenter and dragover, since HTML drag and drop otherwise refuses the
    // drop, and puts the text it receives into its title, where the test can read it.
    writePackageFile(package + "/config.xml", "<widget width=\"120\" height=\"80\"/>");
    writePackageFile(package + "/index.html",
                     "<html><body style=\"margin:0;width:120px;height:80px\" "
                     "ondragenter=\"event.preventDefault()\" ondragover=\"event.preventDefault()\" "
                     "ondrop=\"document.title = event.dataTransfer.getData('text/plain'); event.preventDefault()\">"
                     "</body></html>");
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(package));
    scene.addItem(item, true);
    QTRY_VERIFY(item->isLoaded());

    // The events merely point to this object, so it has to outlive all three of them.
    QMimeData data;
    data.setText("dropped text");
    // Sends one drag event at the middle of the 120 x 80 page, with left button and copy action
    // set as in a real drag.
    const auto send = [&](QEvent::Type type) {
        QGraphicsSceneDragDropEvent event(type);
        event.setScenePos(item->mapToScene(QPointF(60, 40)));
        event.setPos(QPointF(60, 40));
        event.setScreenPos(QPoint(60, 40));
        event.setMimeData(&data);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        event.setButtons(Qt::LeftButton);
        scene.sendEvent(item, &event);
    };
    // The order is that of a real drag: the page accepts on enter and move, and the drop relies on
    // that acceptance.
    send(QEvent::GraphicsSceneDragEnter);
    send(QEvent::GraphicsSceneDragMove);
    send(QEvent::GraphicsSceneDrop);
    // The page gets what the scripting object made of the drop: text is
    // no file, so nothing is ready.
    QTRY_VERIFY(item->page()->mainFrame()->title().contains(QStringLiteral("<ready>false</ready>")));
}

// The test class is declared in this source file, so moc's output for its Q_OBJECT has to be
// included after it.
QTEST_MAIN(tst_OvGraphicsW3CWidgetItem)
#include "tst_OvGraphicsW3CWidgetItem.moc"
