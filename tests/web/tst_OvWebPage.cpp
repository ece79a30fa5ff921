/*
 * Checks what an OvWebPage tells servers about itself, how script errors reach the log, and how
 * confinement limits a page's local files and the size of its document. Some tests drive a bare
 * page; the others write a widget package into a temporary folder, open it as a scene item or tool
 * window and examine the page inside. Where requests matter, the fixture server's own record of
 * what it received or sent is the evidence. Widget tests set the board's access manager before
 * they create the widget, because the page gets its manager from there.
 */
#include "OvBusyProgram.h"
#include "OvFixtureServer.h"
#include "OvTestEnvironment.h"
#include "OvWidgetTestSupport.h"
#include "browser/OvNetworkAccessManager.h"
#include "palettes/OvToolWidget.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvWebPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QTest>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

class tst_OvWebPage : public QObject
{
    Q_OBJECT

private slots:
    void sameUserAgentForEveryAddress();
    void consoleMessagesReachTheLog();
    // QtTest calls the slot ending in _data first, then runs the slot of the same name once for
    // each row, with fresh folders and pages each time.
    void confinedPageLoadsOnlyItsFiles_data();
    void confinedPageLoadsOnlyItsFiles();
    void widgetReadsNoFileOutsideItsPackage_data();
    void widgetReadsNoFileOutsideItsPackage();
    void widgetPageGoesThroughTheSharedManager();
    void toolWindowOfAWidgetIsConfinedToo();
    void widgetsEndlessStartPageStops();
};

namespace {

// The User-Agent header the fixture server received for the page's request.
QString receivedUserAgent(OvWebPage &page, const QUrl &url)
{
    // The spy is connected before the load starts, so its end cannot be missed. A timeout returns
    // a text of its own, which the caller's comparison with navigator.userAgent would reject.
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(url);
    if (!loaded.wait(10000))
        return QStringLiteral("(no answer)");
    // The server answers with JSON that lists the headers as pairs of name and value; the engine
    // shows it as plain text, from which it is parsed again. A request without the header gives an
    // empty string.
    const QJsonObject echo = QJsonDocument::fromJson(page.mainFrame()->toPlainText().toUtf8()).object();
    for (const QJsonValue &header : echo.value(QStringLiteral("headers")).toArray())
        if (header.toArray().at(0).toString().compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0)
            return header.toArray().at(1).toString();
    return QString();
}

// Qt's message handler is a plain function without a context argument, so the messages it collects
// need a list outside the test class.
QStringList logged;

// Messages are kept but not passed on to the previous handler, so they are not printed while this
// one is installed.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

} // namespace

void tst_OvWebPage::sameUserAgentForEveryAddress()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvWebPage page;
    // The server runs on this machine; a proxy set for the system must not come between it and the
    // page.
    page.networkAccessManager()->setProxy(QNetworkProxy::NoProxy);
    const QString first = receivedUserAgent(page, server.url("/echo/first"));
    QVERIFY(!first.isEmpty());
    QCOMPARE(receivedUserAgent(page, server.url("/echo/second?x=1")), first);
    // The same server under another host address: the header must not depend on the host either.
    QCOMPARE(receivedUserAgent(page, server.url("/echo/third", "127.0.0.2")), first);
    QCOMPARE(page.mainFrame()->evaluateJavaScript("navigator.userAgent").toString(), first);
}

void tst_OvWebPage::consoleMessagesReachTheLog()
{
    QTemporaryDir lesson;
    QFile script(lesson.filePath("lesson.js"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The engine names the file and line of an error (a console.log call
    // reaches the page without them).
    script.write("var a = 1;\n\nnoSuchFunction();\n");
    // Closing writes the buffered text to disk before the engine reads the file.
    script.close();
    QFile html(lesson.filePath("page.html"));
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write("<html><head><script src=\"lesson.js\"></script></head></html>");
    html.close();

    OvWebPage page;
    logged.clear();
    // Installed just around the load, so that the list holds this page's messages and QtTest's own
    // output goes its usual way again afterwards.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(QUrl::fromLocalFile(lesson.filePath("page.html")));
    QVERIFY(loaded.wait(10000));
    qInstallMessageHandler(previous);
    const QString expected = QStringLiteral("JavaScript> ReferenceError: Can't find variable: noSuchFunction (%1:3)")
                                 .arg(QUrl::fromLocalFile(lesson.filePath("lesson.js")).toString());
    QVERIFY2(logged.contains(expected), qPrintable(logged.join('\n')));
}

void tst_OvWebPage::confinedPageLoadsOnlyItsFiles_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("inside") << "pkg.wgt/inside.txt" << true;
    // The place decides, not whether the file exists: a missing file inside the package is still
    // allowed.
    QTest::newRow("inside, missing") << "pkg.wgt/gone.txt" << true;
    QTest::newRow("the package folder") << "pkg.wgt" << true;
    QTest::newRow("a listed file") << "listed.html" << true;
    QTest::newRow("beside") << "secret.txt" << false;
    // The path begins with the package folder but resolves to secret.txt beside it, so it has to
    // be resolved before it is compared.
    QTest::newRow("up and out") << "pkg.wgt/../secret.txt" << false;
    // The link lies inside the package, its target outside; the target counts.
    QTest::newRow("a link out") << "pkg.wgt/link.txt" << false;
    // "pkg.wgt2" begins with the characters of "pkg.wgt", so comparing bare text prefixes would
    // let it through.
    QTest::newRow("a folder of the same prefix") << "pkg.wgt2/other.txt" << false;
}

void tst_OvWebPage::confinedPageLoadsOnlyItsFiles()
{
    QFETCH(QString, relative);
    QFETCH(bool, allowed);
    QTemporaryDir root;
    writePackageFile(root.filePath("pkg.wgt/inside.txt"), "inside");
    writePackageFile(root.filePath("pkg.wgt2/other.txt"), "other");
    writePackageFile(root.filePath("secret.txt"), "secret");
    writePackageFile(root.filePath("listed.html"), "listed");
    // The link needs the folder pkg.wgt, which exists once inside.txt has been written.
    QVERIFY(QFile::link(root.filePath("secret.txt"), root.filePath("pkg.wgt/link.txt")));

    OvWebPage page;
    // Before confinement each row's file may load, so a refusal further down comes from
    // confineLocalFiles alone.
    QVERIFY(page.mayLoad(QUrl::fromLocalFile(root.filePath(relative))));
    page.confineLocalFiles(root.filePath("pkg.wgt"), {root.filePath("listed.html")});
    QCOMPARE(page.mayLoad(QUrl::fromLocalFile(root.filePath(relative))), allowed);
    // Whatever is not a local file is the network's.
    QVERIFY(page.mayLoad(QUrl("http://127.0.0.1/secret.txt")));
    QVERIFY(page.mayLoad(QUrl("data:text/plain,x")));

    // Not yet told its package, a widget page reads no local file.
    OvWebPage nothing;
    nothing.confineLocalFiles(QString());
    QVERIFY(!nothing.mayLoad(QUrl::fromLocalFile(root.filePath("pkg.wgt/inside.txt"))));
}


void tst_OvWebPage::widgetReadsNoFileOutsideItsPackage_data()
{
    // The manager the board gives widget pages: the program's; none (the
    // base board services give none); one that checks nothing.
    QTest::addColumn<QString>("manager");
    QTest::newRow("the program's") << "program";
    QTest::newRow("none") << "none";
    QTest::newRow("a plain one") << "plain";
}

void tst_OvWebPage::widgetReadsNoFileOutsideItsPackage()
{
    QFETCH(QString, manager);
    OvTestEnvironment environment;
    // Declared before the scene, so it is still there when the scene and the page of its item are
    // destroyed.
    QNetworkAccessManager plain;
    environment.board.accessManager = manager == "program" ? OvNetworkAccessManager::defaultAccessManager()
                                      : manager == "plain" ? &plain
                                                           : nullptr;
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString origin = server.url("").toString(QUrl::StripTrailingSlash);

    QTemporaryDir root;
    // Puts the package pkg.wgt under root, so it has to come before the item that opens that
    // folder.
    const LeakingWidget leaking(root.path(), origin);
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(root.filePath("pkg.wgt")));
    scene.addItem(item, true);
    QTRY_COMPARE_WITH_TIMEOUT(item->page()->mainFrame()->title(), QStringLiteral("sent"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() >= 5, 10000);
    // The title and the five requests show that the page has done its work; the extra second lets
    // a late request arrive, so that it is checked as well.
    QTest::qWait(1000);

    leaking.checkWhatArrived(server.requestsWithBodies());
    // A failed check inside the helper leaves only the helper, so the test has to ask for the
    // failure itself before it goes on.
    if (QTest::currentTestFailed())
        return;
}

void tst_OvWebPage::widgetPageGoesThroughTheSharedManager()
{
    OvTestEnvironment environment;
    environment.board.accessManager = OvNetworkAccessManager::defaultAccessManager();
    QTemporaryDir root;
    writePackageFile(root.filePath("w.wgt/config.xml"), "<widget/>");
    writePackageFile(root.filePath("w.wgt/index.html"), "<html></html>");
    // The item is neither added to a scene nor given time to load: its page must have the shared
    // manager once the constructor returns.
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(root.filePath("w.wgt")));
    // The cookies, the cache, the proxy and the TLS question of the
    // program's manager go for widget pages too.
    QCOMPARE(item.page()->networkAccessManager(), environment.board.accessManager);
}

void tst_OvWebPage::toolWindowOfAWidgetIsConfinedToo()
{
    // On the desktop a widget runs in a tool window of its own: the same
    // code, the same confinement.
    OvTestEnvironment environment;
    environment.board.accessManager = OvNetworkAccessManager::defaultAccessManager();
    QTemporaryDir root;
    writePackageFile(root.filePath("secret.txt"), "secret");
    writePackageFile(root.filePath("tool.wgt/config.xml"), "<widget width=\"120\" height=\"80\"/>");
    writePackageFile(root.filePath("tool.wgt/index.html"), "<html><body>tool</body></html>");
    OvToolWidget tool(QUrl::fromLocalFile(root.filePath("tool.wgt")), nullptr);
    // The view hands out a plain QWebPage pointer; the cast gives null if the tool window uses any
    // other page class, and the test stops there.
    auto *page = qobject_cast<OvWebPage *>(tool.webView()->page());
    QVERIFY(page);
    QVERIFY(page->isConfined());
    QVERIFY(page->mayLoad(QUrl::fromLocalFile(root.filePath("tool.wgt/index.html"))));
    QVERIFY(!page->mayLoad(QUrl::fromLocalFile(root.filePath("secret.txt"))));
    QCOMPARE(page->networkAccessManager(), environment.board.accessManager);
    QVERIFY(!page->settings()->testAttribute(QWebSettings::PluginsEnabled));
}

void tst_OvWebPage::widgetsEndlessStartPageStops()
{
    OvTestEnvironment environment;
    environment.board.accessManager = OvNetworkAccessManager::defaultAccessManager();
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QTemporaryDir root;
    // The start page is an address on the server instead of a file in the package, so the document
    // comes over the network.
    writePackageFile(root.filePath("far.wgt/config.xml"),
                     QStringLiteral("<widget><content src=\"%1\"/></widget>").arg(server.url("/endless").toString())
                         .toUtf8());
    // Has to be announced before the load. QtTest fails the test if the warning never comes, so
    // this also proves that the limit took effect; 8388608 is 8 x 1024 x 1024.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/endless\" stopped: larger than 8388608 bytes$"));
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(root.filePath("far.wgt")));
    OvGraphicsScene scene(nullptr);
    scene.addItem(item, true);
    QSignalSpy finished(item, &QGraphicsWebView::loadFinished);
    // A busy program, as on a loaded machine: whatever the network read
    // meanwhile once reached the engine in one piece, gigabytes of it, and
    // the engine gave up its process at 4 GB.
    OvBusyProgram busy;
    QVERIFY(finished.wait(60000));
    busy.stop();
    // The signal's argument is the success flag: a document cut off at the limit must end as a
    // failed load.
    QVERIFY(!finished.last().at(0).toBool());
    // The limit, what the network reads ahead and the sockets' buffers.
    const double sent = server.stats().value("endless_sent").toDouble();
    // The server can send more than the page accepts, hence the factor: with a limit of 8388608
    // bytes, fewer than 33554432 may have been sent.
    QVERIFY2(sent < 4.0 * OvWebPage::confinedDocumentLimit, qPrintable(QString("%1 bytes sent").arg(sent)));
}

QTEST_MAIN(tst_OvWebPage)
#include "tst_OvWebPage.moc"
