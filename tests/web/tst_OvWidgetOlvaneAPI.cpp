/*
 * Each test builds a small widget package on disk, puts it on a scene of a two-page document and
 * runs JavaScript in its page, then checks the board, the scene, the saved page file or the
 * package folder from C++. The board and the temporary folder are made anew before each test and
 * data row, so no state passes from one to the next through them. Calls whose effect comes later
 * are polled with a time limit, and calls that must have no effect are checked at once or after a
 * short fixed wait. Network content comes from a local fixture server.
 */
#include "../board/BoardFixture.h"
#include "OvFixtureServer.h"
#include "OvTestBoardServices.h"
#include "OvWidgetTestSupport.h"

#include "app/OvColorListSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvItemEnums.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QGraphicsSceneDragDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QMimeData>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

#include <cmath>
#include <memory>

// What a widget page does to the board, its page and its own stores through
// "pelorin" and "widget", called from the page's JavaScript on the real board.
class tst_OvWidgetOlvaneAPI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolsAndColoursOfTheBoard();
    void drawingOnThePage();
    void onlyThePageShownChangesTheBoard();
    void widgetObjectAndPreferences();
    void datastoreIsSavedWithThePage();
    void messagesBetweenWidgets();
    void droppedLocalFiles_data();
    void droppedLocalFiles();
    void droppedAddressIsDownloaded();
    void removeFileStaysInThePackage();
    void localFilesOnlyFromPackagePages();
    void fileMetadataIsReadWithinBounds();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();

private:
    // Looked up on every call, so it follows whichever page the board shows at that moment; a
    // widget on another page has to be reached through its own scene pointer.
    OvGraphicsScene *scene() const { return mBoard->board.activeScene(); }
    // A W3C widget of a fresh package on the scene, its page loaded.
    OvGraphicsW3CWidgetItem *addWidget(OvGraphicsScene *onScene, const QString &name, const QByteArray &config,
                                       const QByteArray &page = "<html><body>widget</body></html>");
    // Runs in the main frame and returns the value of the script's last expression. An undefined
    // result converts to an empty string, zero or false, so a missing JavaScript value shows up in
    // the comparison that follows, not here.
    static QVariant js(OvGraphicsWidgetItem *item, const QString &script)
    {
        return item->page()->mainFrame()->evaluateJavaScript(script);
    }
    static int strokeCount(QGraphicsScene *onScene);
    void drop(OvGraphicsWidgetItem *item, const QMimeData &data);

    // Both are rebuilt by init() and released by cleanup(); the widgets on the board have their
    // packages inside mFiles.
    std::unique_ptr<BoardFixture> mBoard;
    std::unique_ptr<QTemporaryDir> mFiles;
    // Not deleted here: init() sets it anew from the document the board fixture creates, so it is
    // meant for use only between init() and cleanup().
    OvDocumentProxy *mDocument = nullptr;
};

void tst_OvWidgetOlvaneAPI::initTestCase()
{
    // Has to come before the settings are initialised, so that any standard location looked up
    // from then on is a test location and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

// Runs before every test function and every data row. The document has two pages with the first
// one shown, and the pen is selected, which later checks rely on when they expect a refused tool
// change to leave the pen in place.
void tst_OvWidgetOlvaneAPI::init()
{
    mFiles = std::make_unique<QTemporaryDir>();
    mBoard = std::make_unique<BoardFixture>();
    mDocument = mBoard->showNewDocument(2);
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
}

void tst_OvWidgetOlvaneAPI::cleanup()
{
    // The board goes first because its widgets have pages loaded from packages in the temporary
    // folder; the other order would delete those files while the pages are still alive.
    mBoard.reset();
    mFiles.reset();
}

// Writes config.xml and index.html into a folder called name.wgt, adds it to the given scene and
// runs the event loop until the page has loaded. After ten seconds without a load it returns null,
// so callers check the result before using it. Two widgets in one test need different names, or
// the second would write over the first one's package.
OvGraphicsW3CWidgetItem *tst_OvWidgetOlvaneAPI::addWidget(OvGraphicsScene *onScene, const QString &name,
                                                          const QByteArray &config, const QByteArray &page)
{
    const QString package = mFiles->filePath(name + ".wgt");
    writePackageFile(package + "/config.xml", config);
    writePackageFile(package + "/index.html", page);
    OvGraphicsW3CWidgetItem *item = onScene->addW3CWidget(QUrl::fromLocalFile(package), QPointF(0, 0));
    // Requests to the fixture server on this machine must not go through a proxy configured on the
    // system.
    item->page()->networkAccessManager()->setProxy(QNetworkProxy::NoProxy);
    if (!QTest::qWaitFor([item] { return item->isLoaded(); }, 10000))
        return nullptr;
    return item;
}

// Counts polygon items, the form in which strokes lie on the scene. One line may be made of
// several polygons, so the tests compare the count before and after and expect no exact number.
int tst_OvWidgetOlvaneAPI::strokeCount(QGraphicsScene *onScene)
{
    int count = 0;
    for (QGraphicsItem *item : onScene->items()) {
        if (item->type() == OvGraphicsPolygonItem::Type)
            ++count;
    }
    return count;
}

void tst_OvWidgetOlvaneAPI::drop(OvGraphicsWidgetItem *item, const QMimeData &data)
{
    // The page sees a complete drag in its natural order: enter, move, drop. Without the first two
    // it would have no chance to accept the drag before the drop arrives.
    for (const QEvent::Type type :
         {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDragMove, QEvent::GraphicsSceneDrop}) {
        QGraphicsSceneDragDropEvent event(type);
        event.setPos(QPointF(20, 20));
        // Item and scene position describe the same point, 20 by 20 inside the widget, wherever
        // the item lies on the scene.
        event.setScenePos(item->mapToScene(QPointF(20, 20)));
        // The event only borrows the data, so the caller's QMimeData must live until this function
        // returns.
        event.setMimeData(&data);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        event.setButtons(Qt::LeftButton);
        // Sending through the scene lets scene event filters installed on the item see the event
        // first; droppedAddressIsDownloaded() depends on that.
        item->QGraphicsItem::scene()->sendEvent(item, &event);
    }
}

void tst_OvWidgetOlvaneAPI::toolsAndColoursOfTheBoard()
{
    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "tools", "<widget width=\"200\" height=\"100\"/>");
    QVERIFY(item);
    OvDrawingController *user0 = OvDrawingController::drawingController(0);

    // 'Play' and 'pen' each select a tool, while 'eraser' is not accepted and leaves the pen that
    // was chosen just before.
    js(item, "pelorin.setTool('Play')");
    QCOMPARE(user0->stylusTool(), int(OvStylusTool::Selector));
    QVERIFY(js(item, "pelorin.currentToolIsSelector()").toBool());
    js(item, "pelorin.setTool('pen')");
    QCOMPARE(user0->stylusTool(), int(OvStylusTool::Pen));
    js(item, "pelorin.setTool('eraser')");
    QCOMPARE(user0->stylusTool(), int(OvStylusTool::Pen));

    OvBoardController &board = mBoard->board;
    // Kept for the end of the colour checks: a widget may change the colours at indexes 0 and 1,
    // but the one at index 2 has to stay as it was.
    const QColor user2Before = board.markerColorOnDarkBackground(2);
    // Palette positions count from 2 here: '2' picks the first colour of each palette, taken from
    // the dark list for dark backgrounds and from the light list for light ones.
    js(item, "pelorin.setMarkerColor('2')");
    const QColor firstDark = OvSettings::settings()->boardMarkerDarkBackgroundColors->colors().first();
    const QColor firstLight = OvSettings::settings()->boardMarkerLightBackgroundColors->colors().first();
    QCOMPARE(board.markerColorOnDarkBackground(0), firstDark);
    QCOMPARE(board.markerColorOnLightBackground(1), firstLight);

    // "1" is no palette position and no colour name.
    js(item, "pelorin.setMarkerColor('1')");
    QCOMPARE(board.markerColorOnDarkBackground(0), firstDark);

    // A colour name or a #rrggbb value is used as it is, the same for dark and light backgrounds,
    // unlike a palette position, which is looked up in two lists.
    js(item, "pelorin.setMarkerColor('blue')");
    QCOMPARE(board.markerColorOnDarkBackground(0), QColor("blue"));
    QCOMPARE(board.markerColorOnLightBackground(1), QColor("blue"));
    QCOMPARE(board.markerColorOnDarkBackground(2), user2Before);

    js(item, "pelorin.setPenColor('#00ff00')");
    QCOMPARE(board.penColorOnDarkBackground(0), QColor("#00ff00"));
    QCOMPARE(board.penColorOnLightBackground(1), QColor("#00ff00"));

    const qreal zoomBefore = board.currentZoom();
    js(item, "pelorin.zoom(NaN, 0, 0)");
    QObject *pelorin = item->page()->mainFrame()->evaluateJavaScript("pelorin").value<QObject *>();
    QVERIFY(pelorin);
    // The script engine may stop NaN before it reaches the object, so the object is also called
    // directly. A zoom that had become NaN would fail the next comparison, as NaN equals nothing.
    QVERIFY(QMetaObject::invokeMethod(pelorin, "zoom", Q_ARG(qreal, qQNaN()), Q_ARG(qreal, 0), Q_ARG(qreal, 0)));
    QCOMPARE(board.currentZoom(), zoomBefore);
    js(item, "pelorin.zoom(2, 0, 0)");
    QVERIFY(!qFuzzyCompare(board.currentZoom(), zoomBefore));

    QCOMPARE(js(item, "pelorin.pageCount").toInt(), 2);
    QCOMPARE(js(item, "pelorin.currentPageNumber").toInt(), 1);
    QVERIFY(js(item, "pelorin.pageThumbnail(1)").toString().endsWith(".thumbnail.jpg")
            || !js(item, "pelorin.pageThumbnail(1)").toString().isEmpty());
    // Pages count from 1, so with two pages number 3 is past the end and gives an empty address.
    QVERIFY(js(item, "pelorin.pageThumbnail(3)").toString().isEmpty());
    // The page may show the thumbnail it was given, though it lies outside
    // the widget's package.
    const QUrl thumbnail(js(item, "pelorin.pageThumbnail(1)").toString());
    QVERIFY2(QFileInfo(thumbnail.toLocalFile()).isFile(), qPrintable(thumbnail.toString()));
    // The request is synchronous (third argument false), so the length is known when the script
    // returns. A length above zero shows that the page was allowed to read the file.
    QVERIFY(js(item, "var x = new XMLHttpRequest(); x.open('GET', '" + thumbnail.toString()
                         + "', false); x.send(); x.responseText.length")
                .toInt()
            > 0);
    // Only a code longer than two characters is looked at: "en" passes as it is, "en-GB" has a
    // hyphen at index 2 and passes, "en_GB" would fail.
    QCOMPARE(js(item, "pelorin.lang").toString().size() > 2 ? js(item, "pelorin.lang").toString().at(2)
                                                               : QChar('-'),
             QChar('-'));
}

void tst_OvWidgetOlvaneAPI::drawingOnThePage()
{
    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "draw", "<widget width=\"200\" height=\"100\"/>");
    QVERIFY(item);
    const int before = strokeCount(scene());

    // The page's engine may refuse such numbers itself; called directly,
    // the object still draws nothing.
    js(item, "pelorin.moveTo(10, 10); pelorin.drawLineTo(Infinity, 0, 1);");
    js(item, "pelorin.drawLineTo(10, NaN, 1);");
    QObject *pelorin = item->page()->mainFrame()->evaluateJavaScript("pelorin").value<QObject *>();
    QVERIFY(pelorin);
    QVERIFY(QMetaObject::invokeMethod(pelorin, "drawLineTo", Q_ARG(qreal, qInf()), Q_ARG(qreal, 0),
                                      Q_ARG(qreal, 1)));
    // The NaN position must not disturb later drawing; the valid moveTo() further down sets a
    // fresh starting point before any line is expected.
    QVERIFY(QMetaObject::invokeMethod(pelorin, "moveTo", Q_ARG(qreal, qQNaN()), Q_ARG(qreal, 0)));
    QCOMPARE(strokeCount(scene()), before);

    // Each drawLineTo() goes on from the end of the previous one, so these calls make a corner:
    // 200 units to the right, then 150 down, both 4 wide.
    js(item, "pelorin.moveTo(-300, -200); pelorin.drawLineTo(-100, -200, 4); pelorin.drawLineTo(-100, -50, 4);");
    QVERIFY(strokeCount(scene()) > before);

    // The page is written out explicitly so that its file can be read back at once; index 0 is the
    // page shown, which scripts call page 1.
    OvPersistenceManager::instance()->persistDocumentScene(mDocument, scene(), 0);
    QFile page(BoardFixture::pagePath(mDocument, 0));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray saved = page.readAll();
    // Ink without pressure is saved as a polyline of its points.
    QVERIFY2(saved.contains("<polyline"), saved.constData());
}

void tst_OvWidgetOlvaneAPI::onlyThePageShownChangesTheBoard()
{
    // Loads the second page without showing it, so the widget lives on a scene that is not the
    // active one.
    OvGraphicsScene *hidden = OvPersistenceManager::instance()->loadDocumentScene(mDocument, 1);
    QVERIFY(hidden && hidden != scene());
    OvGraphicsW3CWidgetItem *item = addWidget(hidden, "hidden", "<widget width=\"200\" height=\"100\"/>");
    QVERIFY(item);
    // A widget on a page that is not shown gets -1 as the current page, while the page count is
    // still that of its document.
    QCOMPARE(js(item, "pelorin.currentPageNumber").toInt(), -1);
    QCOMPARE(js(item, "pelorin.pageCount").toInt(), 2);
    js(item, "pelorin.setTool('marker')");
    // init() chose the pen, so finding it here means that the request for the marker was ignored.
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pen));

    // Its own page it may still draw on.
    const int before = strokeCount(hidden);
    js(item, "pelorin.moveTo(0, 0); pelorin.drawLineTo(50, 50, 3);");
    QVERIFY(strokeCount(hidden) > before);
}

void tst_OvWidgetOlvaneAPI::widgetObjectAndPreferences()
{
    // One preference is read-only and one can be changed, and both have declared defaults. The
    // tests below tell apart what is declared here and what the item stores.
    OvGraphicsW3CWidgetItem *item =
        addWidget(scene(), "prefs",
                  "<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"220\" height=\"110\" ov:resizable=\"true\">"
                  "<preference name=\"zone\" value=\"UTC\" readonly=\"true\"/>"
                  "<preference name=\"colour\" value=\"red\"/></widget>");
    QVERIFY(item);

    const QString braced = js(item, "widget.uuid").toString();
    QCOMPARE(braced, item->uuid().toString());
    QVERIFY(braced.startsWith('{'));
    // The two objects give the same id in different forms: widget.uuid with braces, pelorin.uuid
    // without.
    QCOMPARE(js(item, "pelorin.uuid").toString(), item->uuid().toString(QUuid::WithoutBraces));

    // The two ways of setting differ: widget.preferences drops a name that config.xml does not
    // declare, while pelorin.setPreference() stores it.
    js(item, "widget.preferences.setItem('undeclared', 'x')");
    QVERIFY(!item->preferences().contains("undeclared"));
    js(item, "pelorin.setPreference('undeclared', 'x')");
    QCOMPARE(item->preference("undeclared"), QStringLiteral("x"));
    QCOMPARE(js(item, "pelorin.preference('undeclared')").toString(), QStringLiteral("x"));
    QCOMPARE(js(item, "pelorin.preference('absent')").toString(), QString());
    QCOMPARE(js(item, "pelorin.preference('absent', 'd')").toString(), QStringLiteral("d"));

    js(item, "widget.preferences.setItem('zone', 'CET')");
    QCOMPARE(js(item, "widget.preferences.getItem('zone')").toString(), QStringLiteral("UTC"));
    // Reading UTC alone would not prove the refusal, since a stored CET might merely be hidden;
    // the item must hold no value for zone at all.
    QVERIFY(!item->preferences().contains("zone"));

    js(item, "widget.preferences.setItem('colour', 'blue')");
    QCOMPARE(item->preference("colour"), QStringLiteral("blue"));
    QCOMPARE(js(item, "widget.preferences.getItem('colour')").toString(), QStringLiteral("blue"));
    // Removing the stored value uncovers the declared one, so reading gives red again and not an
    // empty string.
    js(item, "widget.preferences.removeItem('colour')");
    QCOMPARE(js(item, "widget.preferences.getItem('colour')").toString(), QStringLiteral("red"));
    // Declared preferences, not stored ones, in name order.
    QCOMPARE(js(item, "widget.preferences.length").toInt(), 2);
    QCOMPARE(js(item, "widget.preferences.key(0)").toString(), QStringLiteral("colour"));
    // Two preferences have the keys 0 and 1, so index 2 is the first one past the end and gives an
    // empty name.
    QCOMPARE(js(item, "widget.preferences.key(2)").toString(), QString());

    // Width and height stay those of config.xml, 220 by 110, however large the item is made on the
    // board.
    item->resize(500, 400);
    QCOMPARE(js(item, "widget.width").toInt(), 220);
    QCOMPARE(js(item, "widget.height").toInt(), 110);
    // Unlike widget.preferences, this lists stored names only: colour was removed and zone was
    // refused, which leaves undeclared.
    QCOMPARE(js(item, "pelorin.preferenceKeys().join(',')").toString(), QStringLiteral("undeclared"));
}

void tst_OvWidgetOlvaneAPI::datastoreIsSavedWithThePage()
{
    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "store", "<widget width=\"200\" height=\"100\"/>");
    QVERIFY(item);
    js(item, "pelorin.datastore.document.setItem('score', '42'); pelorin.datastore.document.setItem('b', 'two');");
    QCOMPARE(js(item, "pelorin.datastore.document.length").toInt(), 2);
    // The key b was set after score and still comes first, so keys are in name order and not in
    // the order of insertion.
    QCOMPARE(js(item, "pelorin.datastore.document.key(0)").toString(), QStringLiteral("b"));
    QCOMPARE(js(item, "pelorin.datastore.document.getItem('score')").toString(), QStringLiteral("42"));
    // Storing a value must mark the scene as modified, or the change could be taken for nothing to
    // save.
    QVERIFY(scene()->isModified());

    OvPersistenceManager::instance()->persistDocumentScene(mDocument, scene(), 0);
    QFile page(BoardFixture::pagePath(mDocument, 0));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray saved = page.readAll();
    QVERIFY2(saved.contains("datastoreEntry key=\"score\" value=\"42\""), saved.constData());
    QVERIFY(saved.contains("datastoreEntry key=\"b\" value=\"two\""));
}

void tst_OvWidgetOlvaneAPI::messagesBetweenWidgets()
{
    // The handler gets the message first and the topic second, but records them as topic|message.
    // It is set through widget.messages while the subscription goes through pelorin.messages, so
    // both names must lead to the same object.
    const QByteArray receiver =
        "<html><body><script>"
        "var received = [];"
        "widget.messages = pelorin.messages;"
        "widget.messages.onmessage = function(message, topic) { received.push(topic + '|' + message); };"
        "pelorin.messages.subscribeToTopic('news');"
        "</script></body></html>";
    OvGraphicsW3CWidgetItem *sender = addWidget(scene(), "sender", "<widget width=\"100\" height=\"100\"/>");
    OvGraphicsW3CWidgetItem *listener = addWidget(scene(), "listener", "<widget width=\"100\" height=\"100\"/>",
                                                  receiver);
    QVERIFY(sender && listener);

    // A quote, a backslash, a line break and a closing script tag would each break a message that
    // was pasted unescaped into a script on its way to the listener.
    const QString message = QStringLiteral("it's a \\ back\nslash </script> end");
    // Handed over as JSON, so the test's own script stays intact.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{message}).toJson(QJsonDocument::Compact));
    // The JSON array with [0] after it is a JavaScript expression for the string itself. The
    // trailing 'sent' becomes the script's value and shows that the call returned normally.
    const QVariant atOnce = js(sender, "pelorin.messages.sendMessage('news', " + literal + "[0]); 'sent'");
    QCOMPARE(atOnce.toString(), QStringLiteral("sent"));
    // Delivered later, not during the sending call.
    QCOMPARE(js(listener, "received.length").toInt(), 0);
    QTRY_COMPARE(js(listener, "received.length").toInt(), 1);
    QCOMPARE(js(listener, "received[0]").toString(), "news|" + message);

    js(sender, "pelorin.messages.sendMessage('other', 'x')");
    js(listener, "pelorin.messages.unsubscribeFromTopic('news')");
    js(sender, "pelorin.messages.sendMessage('news', 'late')");
    // Nothing signals that a message was not delivered, so the test leaves time for one to arrive.
    // Neither the topic without a subscriber nor the one sent after unsubscribing may raise the
    // count above 1.
    QTest::qWait(200);
    QCOMPARE(js(listener, "received.length").toInt(), 1);
}

void tst_OvWidgetOlvaneAPI::droppedLocalFiles_data()
{
    // The copied column says whether the file goes into the widget's objects folder: the picture
    // does, the PDF does not, though its type is still reported.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("type");
    QTest::newRow("picture") << "photo.png" << true << "image/png";
    QTest::newRow("pdf") << "paper.pdf" << false << "application/pdf";
}

void tst_OvWidgetOlvaneAPI::droppedLocalFiles()
{
    QFETCH(QString, fileName);
    QFETCH(bool, copied);
    QFETCH(QString, type);

    // The page cancels dragenter and dragover because HTML otherwise treats it as no drop target.
    // It keeps two records: window.hook from widget.ondrop, and window.dropText from the page's
    // own drop event.
    const QByteArray page =
        "<html><body style=\"margin:0;width:200px;height:100px\" "
        "ondragenter=\"event.preventDefault()\" ondragover=\"event.preventDefault()\" "
        "ondrop=\"window.dropText = event.dataTransfer.getData('text/plain'); event.preventDefault()\">"
        "<script>widget.ondrop = function(path, type) { window.hook = path + '|' + type; };</script>"
        "</body></html>";
    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "drop", "<widget width=\"200\" height=\"100\"/>", page);
    QVERIFY(item);

    const QString source = mFiles->filePath(fileName);
    // The bytes are plain text, so the types expected below can only come from the file names.
    writePackageFile(source, "content of " + fileName.toUtf8());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source)});
    drop(item, data);

    // Read without waiting, so the hook must have run by the time drop() returns; the text of the
    // page's own event is polled instead.
    const QString hook = js(item, "window.hook").toString();
    const QString objects = item->storageFolderUrl().toLocalFile() + "/objects";
    const QStringList stored = QDir(objects).entryList(QDir::Files);
    if (copied) {
        QCOMPARE(stored.size(), 1);
        // The copy gets a new name, a braced id of 36 characters with the old suffix, so files of
        // the same name dropped twice need not collide.
        QVERIFY(QRegularExpression("^\\{[0-9a-f-]{36}\\}\\.png$").match(stored.first()).hasMatch());
        QCOMPARE(hook, "objects/" + stored.first() + "|" + type);
        QCOMPARE(readPackageFile(objects + "/" + stored.first()), "content of " + fileName.toUtf8());
        QTRY_VERIFY(js(item, "window.dropText").toString().contains("<ready>true</ready>"));
        QVERIFY(js(item, "window.dropText").toString().contains("<path>objects/" + stored.first() + "</path>"));
    } else {
        QVERIFY(stored.isEmpty());
        // Without a copy there is no path inside the package to report, so the part before the bar
        // is empty: "|application/pdf".
        QCOMPARE(hook, "|" + type);
        QTRY_VERIFY(js(item, "window.dropText").toString().contains("<ready>false</ready>"));
    }
}

void tst_OvWidgetOlvaneAPI::droppedAddressIsDownloaded()
{
    QTemporaryDir served;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(served.filePath("remote.png")));
    OvFixtureServer::Options options;
    options.staticDir = served.path();
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "fetch", "<widget width=\"200\" height=\"100\"/>");
    QVERIFY(item);
    // What reaches the item as a drop, replayed from the finished download.
    struct DropRecorder : QGraphicsItem
    {
        QStringList texts;
        QRectF boundingRect() const override { return QRectF(); }
        void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
        // Records the text of each drop and returns false, so the event still goes on to the
        // widget. Returning true would swallow the drop and no download would start.
        bool sceneEventFilter(QGraphicsItem *, QEvent *event) override
        {
            if (event->type() == QEvent::GraphicsSceneDrop)
                texts << QString::fromLatin1(
                    static_cast<QGraphicsSceneDragDropEvent *>(event)->mimeData()->data("text/plain"));
            return false;
        }
    };
    auto *recorder = new DropRecorder;
    // Qt requires a filter item to be in the same scene as the item it watches, so the recorder is
    // added before it is installed.
    static_cast<QGraphicsScene *>(scene())->addItem(recorder);
    item->installSceneEventFilter(recorder);

    QMimeData data;
    data.setHtml("<img src=\"" + server.url("/static/remote.png").toString() + "\"/>");
    drop(item, data);
    // The filter sees the drop as it came: the address, no file yet.
    QCOMPARE(recorder->texts.size(), 1);

    // The second drop is the replay after the download. Its text must now say that the file is
    // ready and name the single copy stored in the package.
    QTRY_COMPARE_WITH_TIMEOUT(recorder->texts.size(), 2, 10000);
    const QString replayed = recorder->texts.at(1);
    QVERIFY2(replayed.contains("<ready>true</ready>"), qPrintable(replayed));
    QVERIFY(replayed.contains("<type>image/png</type>"));
    const QStringList stored = QDir(item->storageFolderUrl().toLocalFile() + "/objects").entryList(QDir::Files);
    QCOMPARE(stored.size(), 1);
    QVERIFY(replayed.contains("<path>objects/" + stored.first() + "</path>"));
    // The filter is taken off before the recorder is deleted, so the widget is not left with a
    // filter that no longer exists; deleting the item also takes it off the scene.
    item->removeSceneEventFilter(recorder);
    delete recorder;
}

void tst_OvWidgetOlvaneAPI::removeFileStaysInThePackage()
{
    // The package two folders down, so that "../../x" would name a file
    // beside it.
    const QString package = mFiles->filePath("a/b/keep.wgt");
    writePackageFile(package + "/config.xml", "<widget width=\"100\" height=\"100\"/>");
    writePackageFile(package + "/index.html", "<p>keep</p>");
    writePackageFile(package + "/x", "inside");
    writePackageFile(mFiles->filePath("a/x"), "outside");
    writePackageFile(mFiles->filePath("a/secret"), "outside");
    QVERIFY(QFile::link(mFiles->filePath("a/secret"), package + "/link"));
    OvGraphicsW3CWidgetItem *item = scene()->addW3CWidget(QUrl::fromLocalFile(package), QPointF());
    QTRY_VERIFY(item->isLoaded());

    // From a/b/keep.wgt the path ../../x would lead to a/x. The steps upward must stop at the
    // package folder instead, so the x inside is removed and the one outside stays.
    QVERIFY(js(item, "pelorin.removeFile('../../x')").toBool());
    QVERIFY(!QFile::exists(package + "/x"));
    QVERIFY(QFile::exists(mFiles->filePath("a/x")));
    // A link out of the package is not followed.
    QVERIFY(!js(item, "pelorin.removeFile('link')").toBool());
    QVERIFY(QFile::exists(mFiles->filePath("a/secret")));
    QVERIFY(!js(item, "pelorin.removeFile('absent')").toBool());
}

void tst_OvWidgetOlvaneAPI::localFilesOnlyFromPackagePages()
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString local = mFiles->filePath("local.png");
    QVERIFY(picture.save(local));
    // Counts the pictures on the page shown; it starts at none, so each accepted addObject()
    // raises it by one.
    const auto pictures = [this] {
        int count = 0;
        for (QGraphicsItem *item : scene()->items())
            count += item->type() == OvGraphicsItemType::PixmapItemType ? 1 : 0;
        return count;
    };

    // A page of its package may place a file of the disk.
    OvGraphicsW3CWidgetItem *packaged = addWidget(scene(), "packaged", "<widget width=\"100\" height=\"100\"/>");
    QVERIFY(packaged);
    js(packaged, "pelorin.addObject('" + QUrl::fromLocalFile(local).toString() + "', 8, 8, 10, 10)");
    QTRY_COMPARE(pictures(), 1);

    // A page from the web may not.
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The content element makes the server's page the widget's start page in place of the
    // index.html that addWidget() writes as well.
    const QByteArray remoteConfig = "<widget width=\"100\" height=\"100\"><content src=\""
        + server.url("/echo/page").toString().toUtf8() + "\"/></widget>";
    OvGraphicsW3CWidgetItem *remote = addWidget(scene(), "remote", remoteConfig);
    QVERIFY(remote);
    // The page does have the pelorin object, so the count staying the same below comes from the
    // refusal of the file and not from a missing interface.
    QCOMPARE(js(remote, "typeof pelorin").toString(), QStringLiteral("object"));
    js(remote, "pelorin.addObject('" + QUrl::fromLocalFile(local).toString() + "', 8, 8, 20, 20)");
    // The same file once more as a bare path, so that leaving out the file scheme is no way round
    // the rule.
    js(remote, "pelorin.addObject('" + local + "')");
    QTest::qWait(300);
    QCOMPARE(pictures(), 1);
}

void tst_OvWidgetOlvaneAPI::fileMetadataIsReadWithinBounds()
{
    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "metadata", "<widget width=\"100\" height=\"100\"/>");
    QVERIFY(item);
    // The map type must be registered before the spy is made, or QSignalSpy could not keep the
    // signal's argument.
    qRegisterMetaType<QMap<QString, QString>>();
    QSignalSpy shown(&mBoard->board, &OvBoardController::displayMetadata);
    js(item, "pelorin.sendFileMetadata('<metadata><entry><key>title</key><value>Rivers</value></entry></metadata>')");
    QCOMPARE(shown.count(), 1);
    using Metadata = QMap<QString, QString>;
    QCOMPARE(shown.first().at(0).value<Metadata>().value("title"), QString("Rivers"));

    // Nested far deeper than any document: refused before a tree is made
    // of it (the toolkit's tree would take the whole stack).
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^file metadata of a widget refused:"));
    js(item, "var open = '', close = ''; for (var i = 0; i < 100000; ++i) { open += '<e>'; close += '</e>'; }"
             "pelorin.sendFileMetadata(open + close)");
    QCOMPARE(shown.count(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^file metadata of a widget refused: longer than"));
    // Joining an array of n empty slots gives n - 1 separators, here 20,971,519 characters, built
    // without a loop.
    js(item, "pelorin.sendFileMetadata(new Array(20 * 1024 * 1024).join('x'))");
    QCOMPARE(shown.count(), 1);
}

void tst_OvWidgetOlvaneAPI::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/lesson" << true;
    QTest::newRow("http") << "http://example.org/" << true;
    QTest::newRow("a bare host") << "example.org" << true;
    QTest::newRow("a desktop file") << "file:///usr/share/applications/x.desktop" << false;
    QTest::newRow("a path") << "/usr/share/applications/x.desktop" << false;
    QTest::newRow("another scheme") << "smb://server/share" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

void tst_OvWidgetOlvaneAPI::onlyWebAddressesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    OvGraphicsW3CWidgetItem *item = addWidget(scene(), "opener", "<widget width=\"100\" height=\"100\"/>");
    QVERIFY(item);
    // The addresses the board would open, with the system's browser when
    // that is set.
    OvTestBoardServices opener;
    OvBoardServices::install(&opener);
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused: only http and https addresses are opened$"));
    js(item, "pelorin.loadUrl('" + address + "')");
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the installed pointer would then outlive the local opener.
    OvBoardServices::install(&mBoard->services);
    QCOMPARE(opener.loadedUrls, opened ? QStringList{address} : QStringList());
}

QTEST_MAIN(tst_OvWidgetOlvaneAPI)
#include "tst_OvWidgetOlvaneAPI.moc"
