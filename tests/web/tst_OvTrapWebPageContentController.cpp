/*
 * Drives the window that captures objects from a web page, from the listing of the page's objects
 * to the download request it queues. One fixture page is loaded for the whole run, while each test
 * gets a new controller. The showPage helper opens the window and hands it the page; choosing an
 * entry in the combo box then sets the name field and enables or disables the main window's
 * actions. Triggered downloads end up in the queued list of the test board services, where the
 * tests read them. The last tests check the oEmbed request address and the redirect page.
 */
#include "CaptureFixture.h"
#include "OvTestBoardServices.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "browser/WBTrapWebPageContentWindow.h"
#include "browser/WBWebView.h"
#include "mainwindow/Ui_MainWindow.h"
#include "palettes/OvLineEdit.h"
#include "web/OvTrapWebPageContentController.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrlQuery>

class tst_OvTrapWebPageContentController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void freshWindow();
    void listsThePageObjects();
    void nameLosesForbiddenCharacters();
    void downloadToCurrentPage();
    void wholePageAndEmbedEntries();
    void oEmbedQueryKeepsTheAddress_data();
    void oEmbedQueryKeepsTheAddress();
    void redirectPageEscapesTheAddress();

private:
    // The entries of the window's object list, separators as "---".
    QStringList entries() const;
    // Gives false when the window does not appear, so callers wrap it in QVERIFY.
    bool showPage();

    OvFixtureServer mServer{webDataServer()};
    QMainWindow mMain;
    // The actions belong to this form and are shared by the controllers made from it, which is why
    // their enabled state has to follow the window shown.
    Ui_MainWindow mForm;
    QWidget mBrowser;
    QWebPage mPage;
    OvTestBoardServices mServices;
    OvTrapWebPageContentController *mController = nullptr;
};

void tst_OvTrapWebPageContentController::initTestCase()
{
    // Test mode comes before the settings are initialised, so that standard paths looked up from
    // then on lead to the test locations.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mForm.setupUi(&mMain);
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
    QVERIFY(loadPage(mPage, mServer.url("/static/capture/media.html")));
    OvBoardServices::install(&mServices);
}

void tst_OvTrapWebPageContentController::init()
{
    mController = new OvTrapWebPageContentController(&mBrowser, &mForm);
    mServices.queued.clear();
}

void tst_OvTrapWebPageContentController::cleanup()
{
    // The window is reached through the controller, so it is deleted first. Deleting a null
    // pointer does nothing, which covers a test that opened no window.
    delete mController->trapWindow();
    delete mController;
}

bool tst_OvTrapWebPageContentController::showPage()
{
    mController->showTrapWindow();
    WBTrapWebPageContentWindow *window = mController->trapWindow();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return false;
    // The page is handed over after the window is exposed, because the controller ignores a page
    // while no window shows.
    mController->updateTrapContentFromPage(mPage.mainFrame());
    return true;
}

QStringList tst_OvTrapWebPageContentController::entries() const
{
    QStringList texts;
    // A combo box keeps its separators as items marked in the accessible description role. They
    // count in the indexes, so with this page tune.mp3 is 2 and the first clip.mp4 is 4.
    const QComboBox *list = mController->trapWindow()->itemsComboBox();
    for (int i = 0; i < list->count(); ++i)
        texts << (list->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                      ? QStringLiteral("---")
                      : list->itemText(i));
    return texts;
}

void tst_OvTrapWebPageContentController::freshWindow()
{
    // A page given while no window shows changes nothing.
    mController->updateTrapContentFromPage(mPage.mainFrame());
    QVERIFY(mController->objects().isEmpty());

    mController->showTrapWindow();
    WBTrapWebPageContentWindow *window = mController->trapWindow();
    QVERIFY(window);
    QVERIFY(window->isModal());
    QCOMPARE(window->size(), QSize(800, 600));
    QCOMPARE(window->parentWidget(), &mBrowser);
    QCOMPARE(window->toolButtons().size(), 4);
    // No page has been given yet, so there is nothing that the four actions could work on.
    for (QToolButton *button : window->toolButtons())
        QVERIFY(!button->defaultAction()->isEnabled());
    QCOMPARE(window->toolButtons().at(1)->defaultAction(), mForm.actionWebTrapToCurrentPage);

    QWebSettings *settings = window->webView()->page()->settings();
    QVERIFY(!settings->testAttribute(QWebSettings::PluginsEnabled));
    QVERIFY(!settings->testAttribute(QWebSettings::JavaEnabled));
    QVERIFY(!settings->testAttribute(QWebSettings::JavascriptCanAccessClipboard));

    // A disabled action does nothing.
    mForm.actionWebTrapToCurrentPage->trigger();
    QVERIFY(mServices.queued.isEmpty());
}

void tst_OvTrapWebPageContentController::listsThePageObjects()
{
    QVERIFY(showPage());
    // Separators stand next to each other at the end, where the groups between them have no
    // entries.
    QCOMPARE(entries(), (QStringList{"Whole page", "---", "tune.mp3", "---", "clip.mp4", "---", "clip.mp4", "---",
                                     "leaves.mp4", "player.swf", "---", "---"}));
    const OvWebKitUtils::HtmlObject page = mController->objects().first();
    QCOMPARE(page.tagName, QStringLiteral("Whole Page"));
    QCOMPARE(page.source, mServer.url("/static/capture/media.html").toString());
    QCOMPARE(page.title, QStringLiteral("Media a page"));
    QCOMPARE(QSize(page.width, page.height), QSize(800, 600));
    // The page's links are kept but get no entry.
    QCOMPARE(mController->objects().size(), 15);

    // The first entry, the whole page, is selected from the start. It can be linked to the page or
    // the library but not downloaded, as the next four checks show.
    QCOMPARE(mController->trapWindow()->applicationNameLineEdit()->text(), QStringLiteral("Media a page"));
    QVERIFY(mForm.actionWebTrapLinkToPage->isEnabled());
    QVERIFY(mForm.actionWebTrapLinkToLibrary->isEnabled());
    QVERIFY(!mForm.actionWebTrapToCurrentPage->isEnabled());
    QVERIFY(!mForm.actionWebTrapToLibrary->isEnabled());
}

void tst_OvTrapWebPageContentController::nameLosesForbiddenCharacters()
{
    QVERIFY(showPage());
    OvLineEdit *name = mController->trapWindow()->applicationNameLineEdit();
    // Real key events are used so that the text passes through the field's input check: the "<" is
    // dropped, the letters around it stay, and a tool tip explains why.
    name->clear();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("My<film"));
    QCOMPARE(name->text(), QStringLiteral("Myfilm"));
    QCOMPARE(QToolTip::text(), QStringLiteral("Application name can`t contain any of the following characters:\r\n"
                                              "      < > : \" / \\ | ? * "));
}

void tst_OvTrapWebPageContentController::downloadToCurrentPage()
{
    QVERIFY(showPage());
    WBTrapWebPageContentWindow *window = mController->trapWindow();
    window->itemsComboBox()->setCurrentIndex(4);
    QCOMPARE(window->applicationNameLineEdit()->text(), QStringLiteral("clip.mp4"));
    QVERIFY(mForm.actionWebTrapToCurrentPage->isEnabled());
    // The name typed by the user must win over the one suggested by the entry; the request below
    // carries "Leaves", not "clip.mp4".
    window->applicationNameLineEdit()->setText(QStringLiteral("Leaves"));

    // Only the controller of the window shown answers the main window's action.
    OvTrapWebPageContentController other(&mBrowser, &mForm);
    // This second controller listens to the same action and has a window, but a hidden one. If it
    // answered too, two requests would be queued.
    other.showTrapWindow();
    other.trapWindow()->hide();

    mForm.actionWebTrapToCurrentPage->trigger();
    QCOMPARE(mServices.queued.size(), 1);
    const sDownloadFileDesc request = mServices.queued.first();
    QCOMPARE(request.destination, 0);
    QCOMPARE(request.name, QStringLiteral("Leaves"));
    // The request holds the absolute address, along with the media type and size of the chosen
    // clip.
    QCOMPARE(request.sourceUrl, mServer.url("/static/capture/clip.mp4").toString());
    QCOMPARE(request.contentTypeHeader, QStringLiteral("video/mp4"));
    QCOMPARE(request.size, QSize(320, 240));
    QVERIFY(!request.modal);
    QVERIFY(!request.isBackground);
    // A download closes the window and disables the actions again, so a second trigger has nothing
    // to act on.
    QVERIFY(!window->isVisible());
    for (QToolButton *button : window->toolButtons())
        QVERIFY(!button->defaultAction()->isEnabled());
    // The window's parent is mBrowser, and cleanup deals with the window of mController, so this
    // one is deleted here.
    delete other.trapWindow();
}

void tst_OvTrapWebPageContentController::wholePageAndEmbedEntries()
{
    QVERIFY(showPage());
    WBTrapWebPageContentWindow *window = mController->trapWindow();
    QFile file(QStringLiteral(OV_TEST_DATA "/oembed/video.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString video = QStringLiteral("https://video.example/watch?v=leaves&t=1");
    // The controller gets no source address with the answer; it recovers it from the request
    // address, including the "&t=1".
    mController->oEmbedRequestFinished(true, OvTrapWebPageContentController::oEmbedRequestUrl(video),
                                       QStringLiteral("text/xml"), file.readAll(), QPointF(), QSize(), false);
    // The failed answer adds no entry, so the 12 entries of the page grow to 13.
    mController->oEmbedRequestFinished(false, OvTrapWebPageContentController::oEmbedRequestUrl(video), QString(),
                                       QByteArray(), QPointF(), QSize(), false);
    QCOMPARE(entries().size(), 13);
    QCOMPARE(entries().last(), QStringLiteral("Embed Falling leaves"));
    QCOMPARE(mController->objects().last().source, video);

    // A media file is chosen first to switch the download action on, so that the later check shows
    // it being switched off by the embed entry.
    window->itemsComboBox()->setCurrentIndex(2);
    QVERIFY(mForm.actionWebTrapToCurrentPage->isEnabled());
    // Embed code can be linked, not downloaded.
    window->itemsComboBox()->setCurrentIndex(12);
    QCOMPARE(window->applicationNameLineEdit()->text(), QStringLiteral("Falling leaves"));
    QVERIFY(!mForm.actionWebTrapToCurrentPage->isEnabled());
    QVERIFY(mForm.actionWebTrapLinkToPage->isEnabled());

    // Going through a media file again makes sure that returning to the whole page disables the
    // downloads and restores the page's name.
    window->itemsComboBox()->setCurrentIndex(2);
    window->itemsComboBox()->setCurrentIndex(0);
    QVERIFY(!mForm.actionWebTrapToCurrentPage->isEnabled());
    QVERIFY(!mForm.actionWebTrapToLibrary->isEnabled());
    QCOMPARE(window->applicationNameLineEdit()->text(), QStringLiteral("Media a page"));
}

void tst_OvTrapWebPageContentController::oEmbedQueryKeepsTheAddress_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("plain") << "https://www.youtube.com/watch?v=abc";
    // Put into the query as it stands, this address would add a second format and x of its own,
    // and the part after "#" would fall out of the query.
    QTest::newRow("own query and fragment") << "https://v.example/watch?v=a&format=json&x=1+2#t=3";
    // A plain space and an encoded one stand side by side and must come back as they were written,
    // neither decoded nor encoded twice.
    QTest::newRow("spaces and percent") << "https://v.example/a b%20c?q=ü";
}

void tst_OvTrapWebPageContentController::oEmbedQueryKeepsTheAddress()
{
    QFETCH(QString, source);
    const QUrl request = OvTrapWebPageContentController::oEmbedRequestUrl(source);
    QVERIFY(request.toString().startsWith(OvSettings::settings()->webOEmbedEndpoint->get().toString() + "?url="));
    const QUrlQuery query(request);
    // Two items, url and format, mean that nothing of the source address has leaked into the outer
    // query.
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("xml"));
    QCOMPARE(OvTrapWebPageContentController::sourceOfOEmbedRequest(request), source);
}

void tst_OvTrapWebPageContentController::redirectPageEscapesTheAddress()
{
    // The quote and bracket would end the content attribute and open a script element if the
    // address were inserted unescaped.
    const QString page = OvWebKitUtils::redirectPage(QStringLiteral("http://h/a?b=1&c=\"><script>x()</script>"));
    // Nine line ends are expected, and the page must finish with one of them.
    QCOMPARE(page.count(QStringLiteral("\r\n")), 9);
    QVERIFY(page.endsWith(QLatin1String("</html>\r\n")));
    QVERIFY(!page.contains(QLatin1String("<script>")));
    QVERIFY(page.contains(QLatin1String("content=\"0; http://h/a?b=1&amp;c=&quot;&gt;&lt;script&gt;")));
    QVERIFY(page.contains(QLatin1String("        Redirect to target...\r\n")));
}

QTEST_MAIN(tst_OvTrapWebPageContentController)
#include "tst_OvTrapWebPageContentController.moc"
