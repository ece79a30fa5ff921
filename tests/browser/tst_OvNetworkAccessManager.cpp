/*
 * Checks OvNetworkAccessManager against local web servers and proxies: the shared instance with
 * its cookie jar and cache, the request attributes, the proxy taken from the settings, and the
 * questions about logins and certificates. Most tests build a manager of their own, so that
 * answers remembered by one do not reach the next, and write proxy settings before building it.
 * Requests mostly go through fetch(), whose wait runs the event loop in which modal dialogs open;
 * an OvModalAnswerer must therefore exist before the call. cleanup() puts the settings and the
 * status line back after each test.
 */
#include <QtTest>

#include <QApplication>
#include <QAuthenticator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPushButton>

#include "../OvModalAnswerer.h"
#include "../support/OvFixtureServer.h"
#include "../support/OvTinyproxy.h"
#include "OvTestEnvironment.h"
#include "app/OvSettings.h"
#include "browser/OvCookieJar.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/Ui_PasswordDialog.h"

namespace {

// What is left of a reply once it is deleted. The status stays 0 when no HTTP answer came at all,
// as after a failed TLS handshake.
struct Answer
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
};

// Runs one GET to its end and returns the outcome, blocking the caller for up to 20 seconds while
// events are still handled.
Answer fetch(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that is already finished will not signal again, and waiting for it would use up the
    // whole time-out.
    if (!reply->isFinished())
        finished.wait(20000);
    // The body has to be read before the delete below, as the reply owns it.
    Answer answer{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    delete reply;
    return answer;
}

// Takes the JSON in which the server repeats the request it received and picks out the
// Authorization header, whose name is in lower case there. A request without one gives an empty
// string.
QString authorizationOf(const QByteArray &echo)
{
    return OvFixtureServer::headers(QJsonDocument::fromJson(echo).object()).value("authorization");
}

// Writes the proxy's address only; its user name and password are set apart, through
// OvSettings::settings(). A manager has to be built after this call for the tests to see the new
// values in it.
void setProxySettings(bool enabled, const QString &type, quint16 port)
{
    QSettings *system = OvSettings::systemSettings();
    system->setValue("Proxy/Enabled", enabled);
    system->setValue("Proxy/Type", type);
    system->setValue("Proxy/HostName", "127.0.0.1");
    system->setValue("Proxy/Port", port);
}

} // namespace

class tst_OvNetworkAccessManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sharedManager();
    void everyRequestAllowsPipelining_data();
    void everyRequestAllowsPipelining();
    void proxyFromSettings_data();
    void proxyFromSettings();
    void loginForm();
    void siteLogin();
    void siteLoginCancelled();
    void proxyLoginWithVaultCredentials();
    void proxyLoginGivesUpAfterThreeRequests_data();
    void proxyLoginGivesUpAfterThreeRequests();
    void tlsErrorsAskedOncePerHostAndPort();
    void tlsErrorsStandWithoutWindow();

private:
    // Its board's status line shows the messages.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvNetworkAccessManager::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
    // Switched off, so tests that set no proxy reach their servers directly.
    setProxySettings(false, "HTTP", 1080);
}

// QTest calls this after each test and each data row, also when one failed. Resetting at the end
// of a test would not do, since a failed check leaves the function early.
void tst_OvNetworkAccessManager::cleanup()
{
    mEnvironment->reset();
    setProxySettings(false, "HTTP", 1080);
    OvSettings::settings()->setProxyUsername(QString());
    OvSettings::settings()->setProxyPassword(QString());
}

void tst_OvNetworkAccessManager::sharedManager()
{
    OvNetworkAccessManager *manager = OvNetworkAccessManager::defaultAccessManager();
    QCOMPARE(OvNetworkAccessManager::defaultAccessManager(), manager);
    // As a child of the application object, the shared manager is destroyed along with it and
    // needs no delete elsewhere.
    QCOMPARE(manager->parent(), QCoreApplication::instance());
    auto *jar = qobject_cast<OvCookieJar *>(manager->cookieJar());
    QVERIFY(jar);
    // Qt makes the manager the parent of a jar handed to setCookieJar(), so the jar lives as long
    // as the manager.
    QCOMPARE(jar->parent(), manager);
    auto *cache = qobject_cast<QNetworkDiskCache *>(manager->cache());
    QVERIFY(cache);
    QCOMPARE(cache->cacheDirectory(), OvSettings::userDataDirectory() + "/web-cache/");
    // The pages visited are no one else's business.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther;
    // Only the bits in the mask count; what the owner may do is left open.
    QCOMPARE(QFile::permissions(cache->cacheDirectory()) & others, QFileDevice::Permissions());
}

void tst_OvNetworkAccessManager::everyRequestAllowsPipelining_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("get") << "GET";
    QTest::newRow("post") << "POST";
    QTest::newRow("put") << "PUT";
    QTest::newRow("head") << "HEAD";
    QTest::newRow("delete") << "DELETE";
    QTest::newRow("custom") << "PATCH";
}

void tst_OvNetworkAccessManager::everyRequestAllowsPipelining()
{
    QFETCH(QString, method);
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvNetworkAccessManager manager;
    QNetworkRequest request(server.url("/echo"));
    // The attribute is unset at first, so the true found on the reply's request further down must
    // have been added by the manager.
    QCOMPARE(request.attribute(QNetworkRequest::HttpPipeliningAllowedAttribute), QVariant());
    // Calls through the base class, as Qt's own code and other callers do. The public functions
    // for the verbs are not virtual; they all lead to the virtual createRequest().
    QNetworkAccessManager &base = manager;
    QNetworkReply *reply = method == "GET"    ? base.get(request)
                           : method == "POST" ? base.post(request, QByteArray("x"))
                           : method == "PUT"  ? base.put(request, QByteArray("x"))
                           : method == "HEAD" ? base.head(request)
                           : method == "DELETE"
                               ? base.deleteResource(request)
                               : base.sendCustomRequest(request, method.toLatin1(), QByteArray("x"));
    // Can be checked before any answer arrives, since the reply holds the request as it was
    // finally passed on.
    QCOMPARE(reply->request().attribute(QNetworkRequest::HttpPipeliningAllowedAttribute), QVariant(true));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    delete reply;
}

void tst_OvNetworkAccessManager::proxyFromSettings_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("type");
    // Compared as int, so that the enum needs no registration as a column type.
    QTest::addColumn<int>("expectedType");

    QTest::newRow("disabled: the system's configuration") << false << "HTTP" << int(QNetworkProxy::DefaultProxy);
    QTest::newRow("HTTP") << true << "HTTP" << int(QNetworkProxy::HttpProxy);
    QTest::newRow("Socks5") << true << "Socks5" << int(QNetworkProxy::Socks5Proxy);
}

void tst_OvNetworkAccessManager::proxyFromSettings()
{
    QFETCH(bool, enabled);
    QFETCH(QString, type);
    QFETCH(int, expectedType);

    // This switch is global to the process and may be left over from an earlier manager. Cleared
    // here, it can be true in the disabled row only if building the manager set it.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    setProxySettings(enabled, type, 3129);
    OvNetworkAccessManager manager;
    QCOMPARE(int(manager.proxy().type()), expectedType);
    QCOMPARE(QNetworkProxyFactory::usesSystemConfiguration(), !enabled);
    if (enabled) {
        QCOMPARE(manager.proxy().hostName(), QString("127.0.0.1"));
        // QCOMPARE wants the same type on both sides, and port() returns a quint16.
        QCOMPARE(manager.proxy().port(), quint16(3129));
    }
}

// Pins down the form's names, texts and layout. The login tests find its widgets by object name
// with findChild(), so renaming one breaks them as well.
void tst_OvNetworkAccessManager::loginForm()
{
    QDialog dialog;
    Ui_PasswordDialog form;
    form.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QString("PasswordDialog"));
    QCOMPARE(dialog.size(), QSize(399, 148));
    QCOMPARE(dialog.windowTitle(), QString("Authentication Required"));
    QCOMPARE(form.label->text(), QString("Username:"));
    QCOMPARE(form.lblPassword->text(), QString("Password:"));
    QCOMPARE(form.passwordLineEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(form.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    QVERIFY(grid);
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(grid->indexOf(form.buttonBox), &row, &column, &rowSpan, &columnSpan);
    // Row 3, column 0, one row high and two columns wide: the buttons lie below both the labels
    // and the fields.
    QCOMPARE((QList<int>{row, column, rowSpan, columnSpan}), (QList<int>{3, 0, 1, 2}));
    grid->getItemPosition(grid->indexOf(form.userNameLineEdit), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE((QList<int>{row, column}), (QList<int>{1, 1}));
    form.buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_OvNetworkAccessManager::siteLogin()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvNetworkAccessManager manager;
    // The angle brackets in the password would be damaged if it were treated as markup anywhere on
    // its way from the field to the header.
    const QUrl url = server.url("/auth?user=ann&password=s<e>cret");

    QString title, intro;
    // Runs when the manager opens its dialog during fetch(). Title and intro are copied out here,
    // because the dialog may be gone by the time they are compared.
    OvModalAnswerer<QDialog> answerer([&](QDialog *dialog) {
        title = dialog->windowTitle();
        intro = dialog->findChild<QLabel *>("introLabel")->text();
        dialog->findChild<QLineEdit *>("userNameLineEdit")->setText("ann");
        dialog->findChild<QLineEdit *>("passwordLineEdit")->setText("s<e>cret");
        dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    const Answer answer = fetch(manager, url);
    QCOMPARE(title, QString("Authentication Required"));
    // The address twice, its ampersand shown as text.
    const QString shown = url.toString().toHtmlEscaped();
    QVERIFY(shown.contains("&amp;"));
    // A single arg() call fills both places and does not look for markers in the inserted text, so
    // percent signs in the address do no harm.
    QCOMPARE(intro, QString("<qt>Enter username and password for \"%1\" at %1</qt>").arg(shown));
    QCOMPARE(answer.status, 200);
    // Basic authentication sends user, colon and password in Base64; the password must arrive just
    // as typed, not HTML-escaped.
    QCOMPARE(authorizationOf(answer.body), QString("Basic " + QByteArray("ann:s<e>cret").toBase64()));
}

void tst_OvNetworkAccessManager::siteLoginCancelled()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvNetworkAccessManager manager;
    int asked = 0;
    OvModalAnswerer<QDialog> answerer([&](QDialog *dialog) {
        ++asked;
        dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    const Answer answer = fetch(manager, server.url("/auth?user=ann&password=pw"));
    // Cancelling must settle the matter: the 401 reaches the caller and no second dialog opens.
    QCOMPARE(asked, 1);
    QCOMPARE(answer.error, QNetworkReply::AuthenticationRequiredError);
    QCOMPARE(answer.status, 401);
    // No request the server received carried credentials.
    const QJsonArray received = server.requests();
    // Without this the loop below would also pass for an empty list.
    QVERIFY(!received.isEmpty());
    for (const QJsonValue &request : received)
        QVERIFY(!OvFixtureServer::headers(request.toObject()).contains("authorization"));
}

void tst_OvNetworkAccessManager::proxyLoginWithVaultCredentials()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvTinyproxy proxy;
    QVERIFY2(proxy.start("proxyuser", "proxypass"), qPrintable(proxy.errorString()));
    setProxySettings(true, "HTTP", proxy.port());
    OvSettings::settings()->setProxyUsername("proxyuser");
    OvSettings::settings()->setProxyPassword("proxypass");

    OvNetworkAccessManager manager;
    // Four fetches, one more than the three login requests after which the next test sees the
    // manager give up, so logins that succeed must not add up to that limit.
    for (int i = 0; i < 4; ++i) {
        const Answer answer = fetch(manager, server.url("/echo"));
        QCOMPARE(answer.error, QNetworkReply::NoError);
        QCOMPARE(answer.status, 200);
    }
    // The proxy answers its own login requests, so the site sees just the four fetches.
    QCOMPARE(server.requests().size(), 4);
    QVERIFY(mEnvironment->board.messages.isEmpty());
}

void tst_OvNetworkAccessManager::proxyLoginGivesUpAfterThreeRequests_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("tinyproxy");
    // tinyproxy answers wrong credentials with 401 for the site, not with 407,
    // so a proxy of the fixture server stands in for that case.
    QTest::newRow("wrong credentials") << "proxyuser" << "wrong" << false;
    QTest::newRow("no credentials") << "" << "" << true;
}

void tst_OvNetworkAccessManager::proxyLoginGivesUpAfterThreeRequests()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, tinyproxy);
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvTinyproxy tiny;
    // Both proxies are created, but only the one the row asks for is started and entered in the
    // settings.
    OvFixtureServer fixtureProxy(OvFixtureServer::Options::proxy("proxyuser:proxypass"));
    if (tinyproxy)
        QVERIFY2(tiny.start("proxyuser", "proxypass"), qPrintable(tiny.errorString()));
    else
        QVERIFY2(fixtureProxy.start(), qPrintable(fixtureProxy.errorString()));
    setProxySettings(true, "HTTP", tinyproxy ? tiny.port() : fixtureProxy.port());
    OvSettings::settings()->setProxyUsername(user);
    OvSettings::settings()->setProxyPassword(password);

    OvNetworkAccessManager manager;
    // Runs after the manager's own answer: how many messages each
    // proxy-authentication request had left on the status line.
    QList<int> messagesAfter;
    // The order relies on Qt calling slots in the order they were connected: the manager connects
    // its own while being built, before this one.
    connect(&manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [&]() { messagesAfter << mEnvironment->board.messages.size(); });
    // The limit must not turn into a hang or a success later on: the fetches after the message
    // have to end with the same error.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(fetch(manager, server.url("/echo")).error, QNetworkReply::ProxyAuthenticationRequiredError);

    QVERIFY2(messagesAfter.size() >= 3, qPrintable(QString::number(messagesAfter.size())));
    // The first two requests are still answered without a word, and the third puts up the message.
    QCOMPARE(messagesAfter.mid(0, 3), (QList<int>{0, 0, 1}));
    // From the third request on the count stays at one. With seven requests, for example, the list
    // reads 0, 0, 1, 1, 1, 1, 1: five ones, two fewer than its length.
    QCOMPARE(messagesAfter.count(1), messagesAfter.size() - 2);
    QCOMPARE(mEnvironment->board.messages, QStringList{"Failed to log to Proxy"});
    // Nothing reached the site, as no request got past the proxy.
    QVERIFY(server.requests().isEmpty());
}

void tst_OvNetworkAccessManager::tlsErrorsAskedOncePerHostAndPort()
{
    OvFixtureServer server(OvFixtureServer::Options::https());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvFixtureServer otherPort(OvFixtureServer::Options::https());
    QVERIFY2(otherPort.start(), qPrintable(otherPort.errorString()));
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    OvNetworkAccessManager manager;
    QStringList asked;
    QString answerText = "No";
    QString defaultButton, title;
    // Fetches one address with a fresh answerer that notes the question and clicks the button
    // labelled answerText. That variable is captured by reference, so changing it between calls
    // changes the next answer, and the length of asked tells whether a question came.
    auto ask = [&](const QUrl &url) {
        // The question needs a window to be asked from.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window is not active");
        OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
            asked << box->text();
            title = box->windowTitle();
            // A box without a default button gives an empty text, so the comparison fails instead
            // of following a null pointer.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answerText)
                    button->click();
            }
        });
        return fetch(manager, url);
    };

    // Answering "No" leaves the handshake failed. It is also the default button, so a hasty Enter
    // does not accept the certificate.
    QCOMPARE(ask(server.url("/echo")).error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(title, QCoreApplication::applicationName());
    QCOMPARE(defaultButton, QString("No"));
    QVERIFY2(asked.first().startsWith("SSL Errors:\n\n" + server.url("/echo").toString() + "\n\n"), qPrintable(asked.first()));
    QVERIFY(asked.first().endsWith("\n\nDo you want to ignore these errors for this host?"));
    QVERIFY(asked.first().contains("self-signed", Qt::CaseInsensitive));

    // "No" recorded nothing: asked again, and this time let through.
    answerText = "Yes";
    QCOMPARE(ask(server.url("/echo")).status, 200);
    QCOMPARE(asked.size(), 2);
    // Later requests to that host and port pass without a question ...
    QCOMPARE(ask(server.url("/echo?again")).status, 200);
    QCOMPARE(asked.size(), 2);
    // ... the same host on another port asks again.
    answerText = "No";
    QCOMPARE(ask(otherPort.url("/echo")).error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(asked.size(), 3);
}

void tst_OvNetworkAccessManager::tlsErrorsStandWithoutWindow()
{
    OvFixtureServer server(OvFixtureServer::Options::https());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The precondition of this test: a window left over from an earlier one would give the
    // question a place to appear.
    QVERIFY(!QApplication::activeWindow());
    OvNetworkAccessManager manager;
    int asked = 0;
    // Expected never to run. Should a box open after all, accepting it lets the fetch end, and the
    // count below reports the failure instead of the test hanging.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        ++asked;
        box->accept();
    });
    QCOMPARE(fetch(manager, server.url("/echo")).error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(asked, 0);
}

// The application object it creates must be one for widgets, because the tests open dialogs and
// windows.
QTEST_MAIN(tst_OvNetworkAccessManager)
#include "tst_OvNetworkAccessManager.moc"
