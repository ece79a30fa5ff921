#include "app/OvReplyLimits.h"
#include "app/OvSettings.h"
#include "browser/OvDownloadManager.h"
#include "browser/OvHttpGet.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/OvServerXMLHttpRequest.h"
#include "browser/WBDownloadItem.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBSqueezeLabel.h"
#include "browser/sDownloadFileDesc.h"
#include "web/OvOEmbedParser.h"

#include "../support/OvFixtureServer.h"
#include "../support/OvTestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The kinds of request the board's download queue runs.
constexpr int boardDownload = 0;
constexpr int widgetFetch = 2;

// What came of one reader's request, as its user learns it.
struct Outcome
{
    bool ended = false;
    bool failed = false;
    QString message;
};

} // namespace

// Every reader of the program against servers that never end an answer, or
// send it a byte every two seconds: while the program is busy the network
// gathers little for it, the answer ends at a limit or a time-out, and the
// user is told which.
class tst_OvNetworkLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void endlessAnswerStaysBoundedAndEnds_data() { readers(); }
    void endlessAnswerStaysBoundedAndEnds();
    void tricklingAnswerEndsWithATimeOut_data() { readers(); }
    void tricklingAnswerEndsWithATimeOut();

private:
    static void readers();
    // What the reader's user was told of the end.
    QString told(const QString &reader, const Outcome &outcome) const;
    // Starts the reader on the address; mOutcome fills in as it ends.
    // Readers that keep what they take on disk are stopped by the test.
    void start(const QString &reader, const QUrl &url);
    // The bytes of endless answers the server writes while this thread is
    // busy, asked from a thread of its own.
    qint64 endlessSentWhileBusy(int busyMilliseconds);

    OvFixtureServer mServer;
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mFolder;
    std::unique_ptr<WBDownloadManager> mDownloads;
    std::unique_ptr<OvHttpGet> mGet;
    std::unique_ptr<OvOEmbedParser> mOEmbed;
    QPointer<OvServerXMLHttpRequest> mPublisherRequest;
    std::function<void()> mStop;
    Outcome mOutcome;
};

void tst_OvNetworkLimits::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Tremando IWB network limits test");
    mEnvironment = std::make_unique<OvTestEnvironment>();
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
    QSettings store;
    store.setValue("downloadmanager/downloadDirectory", mFolder.path());
}

void tst_OvNetworkLimits::init()
{
    mServer.stats(true);
    mOutcome = Outcome();
    mDownloads = std::make_unique<WBDownloadManager>();
}

void tst_OvNetworkLimits::cleanup()
{
    mStop = nullptr;
    delete mPublisherRequest.data();
    mGet.reset();
    mOEmbed.reset();
    mDownloads.reset();
    OvDownloadManager::destroy();
    mEnvironment->reset();
    OvNetworkAccessManager::defaultAccessManager()->setAnswerPace(OvReplyLimits::Pace());
}

void tst_OvNetworkLimits::readers()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("get") << "get";
    QTest::newRow("download to the board") << "board download";
    QTest::newRow("widget fetch") << "widget fetch";
    QTest::newRow("browser download") << "browser download";
    QTest::newRow("oEmbed description of a captured page") << "oEmbed";
    QTest::newRow("publisher") << "publisher";
}

void tst_OvNetworkLimits::start(const QString &reader, const QUrl &url)
{
    Outcome *outcome = &mOutcome;
    if (reader == "get") {
        mGet = std::make_unique<OvHttpGet>();
        connect(mGet.get(), &OvHttpGet::downloadFinished, this,
                [outcome](bool success, QUrl, QString reason) { *outcome = {true, !success, reason}; });
        mGet->get(url);
    } else if (reader == "board download" || reader == "widget fetch") {
        OvDownloadManager *queue = OvDownloadManager::downloadManager();
        const auto ended = [outcome](bool success) { *outcome = {true, !success, QString()}; };
        connect(queue, &OvDownloadManager::addDownloadedFileToBoard, this, [ended](bool success) { ended(success); });
        connect(queue, qOverload<bool, sDownloadFileDesc, QByteArray>(&OvDownloadManager::downloadFinished), this,
                [ended](bool success) { ended(success); });
        sDownloadFileDesc desc;
        desc.name = reader;
        desc.sourceUrl = url.toString();
        desc.destination = reader == "board download" ? boardDownload : widgetFetch;
        queue->addFileToDownload(desc);
    } else if (reader == "browser download") {
        mDownloads->download(QNetworkRequest(url));
        WBDownloadItem *item = mDownloads->downloads().last();
        connect(item, &WBDownloadItem::statusChanged, this, [item, outcome] {
            if (!item->isRunning())
                *outcome = {true, !item->isComplete(), item->downloadInfoLabel->text()};
        });
        // The file takes what comes, up to gigabytes.
        mStop = [item] { item->stopButton->click(); };
    } else if (reader == "oEmbed") {
        mOEmbed = std::make_unique<OvOEmbedParser>();
        mOEmbed->setNetworkAccessManager(OvNetworkAccessManager::defaultAccessManager());
        connect(mOEmbed.get(), &OvOEmbedParser::oembedParsed, this,
                [outcome](const QVector<sOEmbedContent> &found) { *outcome = {true, found.isEmpty(), QString()}; });
        mOEmbed->parse(QStringLiteral("<html><head><link rel=\"alternate\" type=\"application/json+oembed\" "
                                      "href=\"%1\"/></head></html>")
                           .arg(url.toString().toHtmlEscaped()));
    } else if (reader == "publisher") {
        auto *request = new OvServerXMLHttpRequest(OvNetworkAccessManager::defaultAccessManager(),
                                                   QStringLiteral("application/x-www-form-urlencoded"));
        connect(request, &OvServerXMLHttpRequest::finished, this, [request, outcome](bool success) {
            *outcome = {true, !success, request->errorString()};
        });
        request->post(url, QByteArrayLiteral("title=lesson"));
        mPublisherRequest = request;
    }
}

QString tst_OvNetworkLimits::told(const QString &reader, const Outcome &outcome) const
{
    // The download queue tells the board once its receiver has heard.
    return reader == "board download" || reader == "widget fetch" ? mEnvironment->board.messages.join('\n')
                                                                  : outcome.message;
}

qint64 tst_OvNetworkLimits::endlessSentWhileBusy(int busyMilliseconds)
{
    qint64 sent = -1;
    std::unique_ptr<QThread> probe(QThread::create([this, busyMilliseconds, &sent] {
        QThread::msleep(50);
        const qint64 before = qint64(mServer.stats().value("endless_sent").toDouble());
        QThread::msleep(ulong(busyMilliseconds) * 3 / 4);
        sent = qint64(mServer.stats().value("endless_sent").toDouble()) - before;
    }));
    probe->start();
    // The program draws, saves or lays out a page meanwhile.
    QThread::msleep(ulong(busyMilliseconds));
    probe->wait();
    return sent;
}

void tst_OvNetworkLimits::endlessAnswerStaysBoundedAndEnds()
{
    QFETCH(QString, reader);
    // The answer begins a moment after the server has the request: this
    // thread reads nothing for a while from its start on.
    start(reader, mServer.url("/endless/answer?chunked=1&type=text/html&wait=500"));
    QTRY_VERIFY(mServer.stats().value("open").toInt() > 0);
    const qint64 sent = endlessSentWhileBusy(2000);
    QVERIFY2(sent > 0, "the answer did not begin while the reader was busy");
    // What the network may read ahead, beside what the sockets hold.
    QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString("%1 MB came while the reader was busy").arg(sent >> 20)));
    if (mStop)
        mStop();
    QTRY_VERIFY_WITH_TIMEOUT(mOutcome.ended, 60000);
    QVERIFY(mOutcome.failed);
    if (!mStop && reader != "oEmbed")
        QVERIFY2(told(reader, mOutcome).contains("the answer is larger than"), qPrintable(told(reader, mOutcome)));
}

void tst_OvNetworkLimits::tricklingAnswerEndsWithATimeOut()
{
    QFETCH(QString, reader);
    OvReplyLimits::Pace pace;
    pace.graceMilliseconds = 3000;
    OvNetworkAccessManager::defaultAccessManager()->setAnswerPace(pace);
    QElapsedTimer clock;
    clock.start();
    start(reader, mServer.url("/slow?size=100000&chunk=1&delay=2000&type=text/html"));
    QTRY_VERIFY_WITH_TIMEOUT(mOutcome.ended, 20000);
    QVERIFY(clock.elapsed() < 15000);
    QVERIFY(mOutcome.failed);
    // A capture shows no embedded video for a description that did not come.
    if (reader != "oEmbed")
        QVERIFY2(told(reader, mOutcome).contains("time-out: the answer came at less than 1 KB a second after 3 s"),
                 qPrintable(told(reader, mOutcome)));
}

QTEST_MAIN(tst_OvNetworkLimits)
#include "tst_OvNetworkLimits.moc"
