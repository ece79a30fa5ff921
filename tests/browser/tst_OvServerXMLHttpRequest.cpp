/*
 * Runs OvServerXMLHttpRequest against a fixture server and checks both what the server received
 * and what the request reported. A test gives run() a new request and a lambda that sends it;
 * run() records the signals and waits for the request to delete itself. The results come back as
 * an Outcome, whose body is often the server's JSON echo of what reached it. One server stays up
 * for the whole run, and its record of requests is restarted before a test so that exact counts
 * hold.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../support/OvBusyProgram.h"
#include "../support/OvFixtureServer.h"
#include "app/OvSettings.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/OvServerXMLHttpRequest.h"

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry an object of
// its own.
QStringList sLog;

// Takes messages of any type and does not pass them on to the previous handler, so nothing is
// printed while it is installed.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    sLog << message;
}

// Every line written while it lives.
struct LogCapture
{
    LogCapture()
    {
        // Emptied before the handler goes in, so a second capture does not see the lines of the
        // first.
        sLog.clear();
        mPrevious = qInstallMessageHandler(collect);
    }
    // Puts the former handler back even when a failing check returns early from the test.
    ~LogCapture() { qInstallMessageHandler(mPrevious); }
    QString text() const { return sLog.join("\n"); }

private:
    QtMessageHandler mPrevious;
};

// One request, sent and waited for: the finished signals it gave and
// whether it went away afterwards.
struct Outcome
{
    // An inner list holds the arguments of one emission: the success flag, then the body.
    QList<QList<QVariant>> finished;
    QList<QList<QVariant>> progress;
    // Stays false if the request has not gone away within the wait in run().
    bool deleted = false;

    // With no finished signal, value(0) yields an empty list and then an invalid QVariant, so a
    // request that never ended reads as failed instead of crashing.
    bool success() const { return finished.value(0).value(0).toBool(); }
    QByteArray body() const { return finished.value(0).value(1).toByteArray(); }
    // A body that is not a JSON object gives an empty object, so comparisons with expected values
    // fail.
    QJsonObject echo() const { return QJsonDocument::fromJson(body()).object(); }
};

// The request gets no parent here and no test deletes it: it is expected to delete itself after
// finishing, which the deleted flag checks.
OvServerXMLHttpRequest *makeRequest(const QString &contentType = "application/xml")
{
    return new OvServerXMLHttpRequest(OvNetworkAccessManager::defaultAccessManager(), contentType);
}

// The spies are connected before sending, so signals emitted during the send are recorded too.
// Waiting for destroyed rather than finished also catches a second finished signal given before
// the deletion. Afterwards the pointer may dangle, so only the spies are read.
Outcome run(OvServerXMLHttpRequest *request, const std::function<void(OvServerXMLHttpRequest *)> &send)
{
    QSignalSpy finished(request, &OvServerXMLHttpRequest::finished);
    QSignalSpy progress(request, &OvServerXMLHttpRequest::progress);
    QSignalSpy destroyed(request, &QObject::destroyed);
    send(request);
    destroyed.wait(20000);
    Outcome outcome;
    outcome.finished = finished;
    outcome.progress = progress;
    outcome.deleted = !destroyed.isEmpty();
    return outcome;
}

// The echo lists headers as name and value pairs in an array, which keeps their order and
// spelling; the map from OvFixtureServer::headers is looked up by lower-case name instead.
QStringList headerNames(const QJsonObject &echo)
{
    QStringList names;
    for (const QJsonValue &pair : echo.value("headers").toArray())
        names << pair.toArray().at(0).toString();
    return names;
}

} // namespace

class tst_OvServerXMLHttpRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void methods_data();
    void methods();
    void redirectedPostIsRepeated();
    void redirectedDeleteBecomesAPlainPost();
    void credentialsStayOnTheirHost();
    void redirectLoop();
    void endlessAnswerStops();
    void errorCarriesTheBody();
    void secondSendWhileRunning();
    void verboseLogsNoSecrets();
    void progressBothWays();

private:
    OvFixtureServer mServer;
};

void tst_OvServerXMLHttpRequest::initTestCase()
{
    // Test mode comes before the first use of the settings, so that standard paths looked up from
    // then on are the test ones and not the user's.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
}

void tst_OvServerXMLHttpRequest::init()
{
    // Runs before each test and each data row. Without it the exact request counts below would
    // include those of earlier tests.
    mServer.requests(true);
}

void tst_OvServerXMLHttpRequest::methods_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("override");

    QTest::newRow("post") << "post" << "POST" << "<podcast/>" << "application/xml" << "";
    QTest::newRow("put") << "put" << "PUT" << "<podcast/>" << "application/xml" << "";
    QTest::newRow("get") << "get" << "GET" << "" << "" << "";
    // A deletion travels as a POST with a placeholder body; the override header carries the real
    // intent.
    QTest::newRow("delete") << "delete" << "POST" << "<fake/>" << "application/xml" << "delete";
}

void tst_OvServerXMLHttpRequest::methods()
{
    QFETCH(QString, call);
    QFETCH(QString, method);
    QFETCH(QString, body);
    QFETCH(QString, contentType);
    QFETCH(QString, override);

    const QUrl url = mServer.url("/echo/item");
    const Outcome outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) {
        // Added out of alphabetical order and with one name twice: the checks below expect A-First
        // ahead of B-Second, and the later value "1" in place of "old".
        request->addHeader("B-Second", "2");
        request->addHeader("A-First", "old");
        request->addHeader("A-First", "1");
        if (call == "post")
            request->post(url, "<podcast/>");
        else if (call == "put")
            request->put(url, "<podcast/>");
        else if (call == "get")
            request->get(url);
        else
            request->deleteUrl(url);
    });
    QCOMPARE(outcome.finished.size(), 1);
    QVERIFY(outcome.success());
    QVERIFY(outcome.deleted);

    const QJsonObject echo = outcome.echo();
    QCOMPARE(echo.value("method").toString(), method);
    QCOMPARE(echo.value("body").toString(), body);
    const QMap<QString, QString> headers = OvFixtureServer::headers(echo);
    // A missing header gives a null string, which compares equal to the empty one in the table, so
    // "" here means absent or empty.
    QCOMPARE(headers.value("content-type"), contentType);
    QCOMPARE(headers.value("x_http_method_override"), override);
    QCOMPARE(headers.value("a-first"), QString("1"));
    QCOMPARE(headers.value("b-second"), QString("2"));
    const QStringList names = headerNames(echo);
    QVERIFY(names.indexOf("A-First") < names.indexOf("B-Second"));
    // Reads, writes and deletes ask for XML; a plain post leaves it to the server.
    if (call != "post")
        QVERIFY(names.contains("ACCEPT") && headers.value("accept") == "application/xml");
    else
        QVERIFY(!headers.contains("accept"));
}

void tst_OvServerXMLHttpRequest::redirectedPostIsRepeated()
{
    const Outcome outcome = run(makeRequest("application/x-www-form-urlencoded"), [&](OvServerXMLHttpRequest *request) {
        request->addHeader("X-Session-Name", "kept");
        request->post(mServer.url("/redirect?status=307&to=/echo/moved"), "a=1&b=2");
    });
    QCOMPARE(outcome.finished.size(), 1);
    QVERIFY(outcome.success());
    const QJsonObject echo = outcome.echo();
    QCOMPARE(echo.value("path").toString(), QString("/echo/moved"));
    QCOMPARE(echo.value("method").toString(), QString("POST"));
    QCOMPARE(echo.value("body").toString(), QString("a=1&b=2"));
    QCOMPARE(OvFixtureServer::headers(echo).value("x-session-name"), QString("kept"));
    QCOMPARE(OvFixtureServer::headers(echo).value("content-type"), QString("application/x-www-form-urlencoded"));
    // The redirect itself and the repeated POST.
    QCOMPARE(mServer.requests().size(), 2);
}

// Unlike a post, a redirected deletion loses its body and its override header, so the new address
// receives an empty POST that no longer asks for a delete.
void tst_OvServerXMLHttpRequest::redirectedDeleteBecomesAPlainPost()
{
    const Outcome outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) {
        request->deleteUrl(mServer.url("/redirect?status=307&to=/echo/moved"));
    });
    QVERIFY(outcome.success());
    const QJsonObject echo = outcome.echo();
    QCOMPARE(echo.value("method").toString(), QString("POST"));
    QCOMPARE(echo.value("body_length").toInt(), 0);
    QVERIFY(!OvFixtureServer::headers(echo).contains("x_http_method_override"));
}

void tst_OvServerXMLHttpRequest::credentialsStayOnTheirHost()
{
    // The same server under another host name stands for another host.
    const QString elsewhere = QUrl::toPercentEncoding(mServer.url("/echo/elsewhere", "127.0.0.2").toString());
    // The target is percent-encoded because it is a whole address inside a query value.
    const QUrl url = mServer.url("/redirect?status=307&to=" + elsewhere);

    // Announced before sending; QtTest fails the test if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Redirect of a request with credentials to another host refused"));
    Outcome outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) {
        request->addHeader("Authorization", "Basic dXNlcjpzZWNyZXQ=");
        request->post(url, "<login/>");
    });
    QCOMPARE(outcome.finished.size(), 1);
    QVERIFY(!outcome.success());
    QVERIFY(outcome.body().startsWith("redirecting to "));
    // A single request shows that the refusal came before anything was sent to the other host.
    QJsonArray received = mServer.requests(true);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().toObject().value("path").toString(), QString("/redirect"));

    // Without credentials the same redirect is followed.
    outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) { request->post(url, "<open/>"); });
    QVERIFY(outcome.success());
    QCOMPARE(outcome.echo().value("host").toString(), QString("127.0.0.2:%1").arg(mServer.port()));
    QCOMPARE(outcome.echo().value("body").toString(), QString("<open/>"));
    QVERIFY(!OvFixtureServer::headers(outcome.echo()).contains("authorization"));
}

void tst_OvServerXMLHttpRequest::redirectLoop()
{
    // The eleventh answer is one more move: no answer of the service.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^more than 10 redirects from"));
    const Outcome outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) {
        request->post(mServer.url("/loop/0"), "<x/>");
    });
    QCOMPARE(outcome.finished.size(), 1);
    QVERIFY(!outcome.success());
    // Counting from /loop/0, ten redirects are followed up to /loop/10, which makes eleven
    // requests; the body of that last answer is handed over with the failure.
    QCOMPARE(outcome.body(), QByteArray("loop 10"));
    QCOMPARE(mServer.requests().size(), 11);
}

void tst_OvServerXMLHttpRequest::endlessAnswerStops()
{
    // 16777216 bytes are 16 * 1024 * 1024, or 16 MB.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("larger than 16777216 bytes: stopped$"));
    mServer.stats(true);
    // Busy for a while, as on a loaded machine, the program still stops at
    // the limit: what the network read meanwhile is not gathered beyond it.
    const OvBusyProgram busy(5000);
    const Outcome outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) {
        request->get(mServer.url("/endless?type=application/xml"));
    });
    QCOMPARE(outcome.finished.size(), 1);
    QVERIFY(!outcome.success());
    // Past the limit the part already received is dropped, whereas an HTTP error keeps its body,
    // as errorCarriesTheBody checks.
    QVERIFY(outcome.body().isEmpty());
    QVERIFY(outcome.deleted);
    // The limit, what the network reads ahead and the sockets' buffers.
    const double sent = mServer.stats().value("endless_sent").toDouble();
    QVERIFY2(sent < 2.0 * OvServerXMLHttpRequest::maximumAnswerSize, qPrintable(QString("%1 bytes sent").arg(sent)));
}

void tst_OvServerXMLHttpRequest::errorCarriesTheBody()
{
    const Outcome outcome = run(makeRequest(), [&](OvServerXMLHttpRequest *request) {
        request->get(mServer.url("/status/404"));
    });
    QCOMPARE(outcome.finished.size(), 1);
    QVERIFY(!outcome.success());
    QCOMPARE(outcome.body(), QByteArray("status 404"));
    QVERIFY(outcome.deleted);
}

void tst_OvServerXMLHttpRequest::secondSendWhileRunning()
{
    OvServerXMLHttpRequest *request = makeRequest();
    // Taken while the request exists; the expected debug line names the object by this hexadecimal
    // address.
    const QString address = QString::number(quintptr(request), 16);
    const Outcome outcome = run(request, [&](OvServerXMLHttpRequest *r) {
        // Ten chunks 20 ms apart keep the first request running when the second post comes. The
        // 100 bytes of 'x' and the single recorded request then show that the second was ignored
        // and did not disturb the first.
        r->post(mServer.url("/slow?size=100&chunk=10&delay=20"), "<first/>");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(address + ".* already running ...$"));
        r->post(mServer.url("/echo"), "<second/>");
    });
    QCOMPARE(outcome.finished.size(), 1);
    QCOMPARE(outcome.body(), QByteArray(100, 'x'));
    QCOMPARE(mServer.requests().size(), 1);
}

void tst_OvServerXMLHttpRequest::verboseLogsNoSecrets()
{
    // Returns a sender that holds its own copy of verbose, since the reference to the parameter
    // would be gone by the time run() calls it.
    const auto send = [&](bool verbose) {
        return [this, verbose](OvServerXMLHttpRequest *request) {
            request->setVerbose(verbose);
            request->addHeader("Authorization", "Bearer s3cr3t-token");
            request->post(mServer.url("/redirect?status=307&to=/echo"), "user=ann&password=hunter2");
        };
    };
    {
        LogCapture log;
        QVERIFY(run(makeRequest("application/x-www-form-urlencoded"), send(false)).success());
        QCOMPARE(log.text(), QString());
    }
    LogCapture log;
    QVERIFY(run(makeRequest("application/x-www-form-urlencoded"), send(true)).success());
    const QString text = log.text();
    QVERIFY2(text.contains("Authorization"), qPrintable(text));
    // The form data is 25 bytes long, which is 0 in whole kilobytes; the log is expected to hold
    // both figures.
    QVERIFY(text.contains("posting 0 KB of data to"));
    QVERIFY(text.contains("posting 25 B of data to"));
    // Header names may be logged, but not their values or the posted data.
    QVERIFY(!text.contains("s3cr3t") && !text.contains("hunter2") && !text.contains("Bearer"));
    // Nor the answer, whose echo holds both.
    QVERIFY(text.contains("processed"));
}

void tst_OvServerXMLHttpRequest::progressBothWays()
{
    const QByteArray payload(200 * 1024, 'p');
    const Outcome outcome = run(makeRequest("application/octet-stream"), [&](OvServerXMLHttpRequest *request) {
        request->put(mServer.url("/slow?size=5000&chunk=1000&delay=20"), payload);
    });
    QVERIFY(outcome.success());
    QCOMPARE(outcome.body().size(), 5000);
    // Upload and download share one progress signal whose second argument is the total, so the
    // sizes must differ to tell them apart: 200 * 1024 = 204800 bytes up, 5000 down.
    QSet<qint64> totals;
    for (const QList<QVariant> &step : outcome.progress)
        totals << step.at(1).toLongLong();
    QVERIFY2(totals.contains(payload.size()), "upload figures");
    QVERIFY2(totals.contains(5000), "download figures");
}

// Uses a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_OvServerXMLHttpRequest)
#include "tst_OvServerXMLHttpRequest.moc"
