/*
 * Exercises the podcast publisher and its details dialog against a local HTTP server that records
 * what it receives. A networked case points the stored login and upload addresses at server paths
 * whose text selects the reply, starts a publisher, waits until that object is gone, and then
 * checks the finished signal, the bubble's text or the recorded requests. Settings, server, board
 * and the one small video are shared by the cases, so a case sets what it depends on before it
 * creates a publisher or dialog. The Atom entry, the token and the dialog are also checked
 * directly, without any request.
 */
#include "../board/BoardFixture.h"

#include "../OvModalAnswerer.h"
#include "OvFixtureServer.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "browser/OvNetworkAccessManager.h"
#include "desktop/podcast/OvYouTubePublisher.h"
#include "desktop/podcast/OvYouTubePublishingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every line the program logs while one lives, passed on as well.
class LogRecorder
{
public:
    // Qt's message handler is a plain function, so the state it needs is static and one recorder
    // may live at a time. A nested one would get record() back as the previous handler, and
    // record() would then call itself without end. Clearing first drops the lines left by an
    // earlier recorder.
    LogRecorder()
    {
        sLines.clear();
        mPrevious = qInstallMessageHandler(&LogRecorder::record);
        sPrevious = mPrevious;
    }
    ~LogRecorder() { qInstallMessageHandler(mPrevious); }
    QString all() const { return sLines.join(QLatin1Char('\n')); }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        sLines << message;
        // Passing the line on keeps Qt Test's own handler in the chain, which is what matches the
        // messages announced with ignoreMessage.
        if (sPrevious)
            sPrevious(type, context, message);
    }
    QtMessageHandler mPrevious = nullptr;
    static inline QtMessageHandler sPrevious = nullptr;
    static inline QStringList sLines;
};

const QString developerKey = QStringLiteral("AI39si-test_developer-key-0123456789");
// The ampersand, equals sign and space all have to be escaped in a form body. Sent raw, the
// ampersand would end the Passwd field after "a" and begin another one.
const QString password = QStringLiteral("a&b=c pass");

} // namespace

// The video-site publisher against the fixture server on 127.0.0.1, standing
// in for the site's login and upload addresses; its messages in the board's
// bubble.
class tst_OvYouTubePublisher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void atomEntry_data();
    void atomEntry();
    void atomEntryIsValidXml();
    void token_data();
    void token();
    void signsInAndUploads();
    void failuresAreReportedAndTheFileKept_data();
    void failuresAreReportedAndTheFileKept();
    void secretsGoNowhereUnsafe_data();
    void secretsGoNowhereUnsafe();
    void loginIsNotRedirectedToAnotherHost();
    void dialogCategoriesAndUploadButton();
    void rememberBoxFollowsTheFields();
    void dialogAnswersAreKept_data();
    void dialogAnswersAreKept();
    void cancelSendsNothing();

private:
    // The publisher's addresses: both on the fixture server, below those paths.
    void useServer(const QString &login, const QString &upload);
    // Runs the exchange from the login on and returns the publisher's outcome.
    QPair<bool, QString> publish(const QString &email = QStringLiteral("ann@example.org"));

    // Created in initTestCase rather than with the test object, because the settings have to be
    // initialised first.
    std::unique_ptr<BoardFixture> mBoard;
    OvFixtureServer mServer;
    QTemporaryDir mFolder;
    // Path of the three-byte video inside mFolder. The upload must send its contents unchanged,
    // and a failed upload must leave them as they are.
    QString mVideo;
};

// Test mode makes QStandardPaths return test directories, so it is switched on before anything
// below can ask for a path. The settings come next, then the board, and last the server and the
// video that the cases use.
void tst_OvYouTubePublisher::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mBoard = std::make_unique<BoardFixture>();
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
    QVERIFY(mFolder.isValid());
    // The space in the name has to survive into the Slug header and the offered title, and the
    // suffix goes with the video/x-ms-wmv type expected of the upload's second part.
    mVideo = mFolder.filePath(QStringLiteral("Tremando Cast.wmv"));
    QFile video(mVideo);
    QVERIFY(video.open(QIODevice::WriteOnly));
    video.write("abc");
}

// Call this before the publisher starts. It also drops the requests the server has recorded so
// far, so that the counts compared later cover the current case only.
void tst_OvYouTubePublisher::useServer(const QString &login, const QString &upload)
{
    OvSettings *settings = OvSettings::settings();
    settings->setValue(OvYouTubePublisher::developerKeyKey, developerKey);
    // Fully encoded, so that escapes in a reply path such as %3D and %0A are still escapes when
    // the address is read back from the settings and parsed again.
    settings->setValue(OvYouTubePublisher::loginAddressKey, mServer.url(login).toString(QUrl::FullyEncoded));
    settings->setValue(OvYouTubePublisher::uploadAddressKey, mServer.url(upload).toString(QUrl::FullyEncoded));
    mServer.requests(true);
}

// Enters the exchange at the login with ready details, so neither uploadVideo nor the dialog takes
// part. The spy outlives the publisher and still holds the signal's arguments after it is gone.
QPair<bool, QString> tst_OvYouTubePublisher::publish(const QString &email)
{
    QPointer<OvYouTubePublisher> publisher = new OvYouTubePublisher;
    publisher->setDetails(mVideo, QStringLiteral("Lesson"), QStringLiteral("About"), QStringLiteral("Tremando"),
                          {QStringLiteral("Education")});
    QSignalSpy finished(publisher.data(), &OvYouTubePublisher::finished);
    publisher->postClientLoginRequest(email, password);
    // The QTRY macro contains a bare return, which would not compile in a function that returns a
    // value, hence the lambda. On a timeout only the lambda is left; the function goes on and the
    // signal count below decides what the caller gets.
    if (!publisher.isNull())
        [&] { QTRY_VERIFY_WITH_TIMEOUT(publisher.isNull(), 20000); }();
    // A missing or repeated signal becomes a failed outcome with the count as its text, for
    // example "finished 0 times", so that the caller's comparison shows what happened.
    if (finished.size() != 1)
        return {false, QStringLiteral("finished %1 times").arg(finished.size())};
    return {finished.first().at(0).toBool(), finished.first().at(1).toString()};
}

void tst_OvYouTubePublisher::atomEntry_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("sentDescription");
    QTest::addColumn<bool>("keywordsLine");
    // The longest description sent uncut. One character more is cut back to 4900 and gets three
    // dots, so 4903 characters are sent for 4901 given.
    const QString longest(4900, QLatin1Char('d'));
    QTest::newRow("4900 characters") << longest << "k" << longest << true;
    QTest::newRow("4901 characters") << longest + "e" << "k" << longest + "..." << true;
    // An entry without a description gets the title in its place, here the "Lesson" that atomEntry
    // passes to setDetails.
    QTest::newRow("empty: the title") << QString() << "k" << "Lesson" << true;
    QTest::newRow("no keywords") << "d" << QString() << "d" << false;
}

void tst_OvYouTubePublisher::atomEntry()
{
    QFETCH(QString, description);
    QFETCH(QString, keywords);
    QFETCH(QString, sentDescription);
    QFETCH(bool, keywordsLine);
    OvYouTubePublisher publisher;
    publisher.setDetails(mVideo, QStringLiteral("Lesson"), description, keywords,
                         {QStringLiteral("Education"), QStringLiteral("Games")});
    // Comparing the whole text line by line fixes the order, the indentation and the number of
    // elements. A line break after the closing entry tag would show up as an extra empty line and
    // fail.
    const QStringList lines = publisher.videoMetadata().split(QLatin1Char('\n'));
    QStringList expected{
        "<?xml version=\"1.0\"?>",
        "<entry xmlns=\"http://www.w3.org/2005/Atom\" xmlns:media=\"http://search.yahoo.com/mrss/\" "
        "xmlns:yt=\"http://gdata.youtube.com/schemas/2007\">",
        "  <media:group>",
        "    <media:title type=\"plain\">Lesson</media:title>",
        "    <media:description type=\"plain\">" + sentDescription + "</media:description>",
        "    <media:category scheme=\"http://gdata.youtube.com/schemas/2007/categories.cat\">Education</media:category>",
        "    <media:category scheme=\"http://gdata.youtube.com/schemas/2007/categories.cat\">Games</media:category>"};
    // Without keywords the whole element is left out, not written empty. Two categories, on the
    // other hand, give two elements, in the order of the list.
    if (keywordsLine)
        expected << "    <media:keywords>" + keywords + "</media:keywords>";
    expected << "  </media:group>"
             << "</entry>";
    QCOMPARE(lines, expected);
}

// Text of the user's that looks like markup stays text.
void tst_OvYouTubePublisher::atomEntryIsValidXml()
{
    OvYouTubePublisher publisher;
    // The description tries to close its own element and add another. Unescaped, it would leave a
    // second closing tag with no opening one, and the entry would no longer parse.
    publisher.setDetails(mVideo, QStringLiteral("<a&b>"), QStringLiteral("x </media:description><evil/>"),
                         QStringLiteral("\"q\" & 'r'"), {QStringLiteral("Tech")});
    const QString xml = publisher.videoMetadata();
    QVERIFY2(xml.contains(QLatin1String(">&lt;a&amp;b&gt;</media:title>")), qPrintable(xml));
    QFile file(mFolder.filePath(QStringLiteral("entry.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closed here so that the text is on disk before another process reads it.
    file.close();
    QProcess xmllint;
    // An independent parser decides whether the entry is well formed. The query matches by local
    // name because the elements carry the media prefix, and a count of 1 shows that the text in
    // the description stayed inside its element.
    xmllint.start(QStringLiteral("xmllint"), {"--xpath", "count(//*[local-name()='description'])", file.fileName()});
    // This is also false when xmllint could not be started, so the case needs that program
    // installed.
    QVERIFY(xmllint.waitForFinished());
    QCOMPARE(xmllint.exitCode(), 0);
    QCOMPARE(xmllint.readAllStandardOutput().trimmed(), QByteArray("1"));
}

void tst_OvYouTubePublisher::token_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("token");
    QTest::newRow("third line") << QByteArray("SID=x\nLSID=y\nAuth=tok123\n") << "tok123";
    // The carriage return of a CRLF line end is not part of the token. The row further down with
    // one in the middle of the line is a different matter: there it does not end the line.
    QTest::newRow("CRLF trimmed") << QByteArray("SID=x\r\nAuth=tok\r\n") << "tok";
    QTest::newRow("first of two") << QByteArray("Auth=one\nAuth=two") << "one";
    QTest::newRow("other case") << QByteArray("auth=tok\n") << "";
    QTest::newRow("not at the start") << QByteArray("XAuth=tok\n") << "";
    // The marker is removed wherever it occurs in the line, not only at its start, so
    // "Auth=abAuth=cd" gives "abcd".
    QTest::newRow("every Auth= removed") << QByteArray("Auth=abAuth=cd\n") << "abcd";
    QTest::newRow("control character") << QByteArray("Auth=to\x01k\n") << "";
    // The token is later put into the Authorization header, where a line break inside it could
    // begin a header of its own.
    QTest::newRow("carriage return inside") << QByteArray("Auth=to\rX-Evil: 1\n") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void tst_OvYouTubePublisher::token()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, token);
    QCOMPARE(OvYouTubePublisher::tokenFromAnswer(answer), token);
}

// The whole exchange: the login form, the token from its answer, the upload
// with it; no secret in the log.
void tst_OvYouTubePublisher::signsInAndUploads()
{
    // The path carries the reply: status 200 and a body of two lines, SID=x and Auth=tok, the
    // second ending in CRLF. The upload must therefore carry "tok" without the carriage return.
    useServer(QStringLiteral("/reply/200/SID%3Dx%0AAuth%3Dtok%0D%0A"), QStringLiteral("/echo/site"));
    // Has to exist before the exchange starts, or the lines logged at sign-in would be missed.
    LogRecorder log;
    const QPair<bool, QString> outcome = publish();
    QCOMPARE(outcome, qMakePair(true, QStringLiteral("The video has been uploaded to youtube")));
    // The bubble and the finished signal carry the same text.
    QCOMPARE(mBoard->message(), outcome.second);

    const QJsonArray requests = mServer.requestsWithBodies();
    QCOMPARE(requests.size(), 2);
    const QJsonObject login = requests.at(0).toObject();
    QCOMPARE(login.value("method").toString(), QStringLiteral("POST"));
    // Only the end is compared, because the login path is appended to the configured address,
    // which here already holds the whole reply path.
    QVERIFY2(login.value("path").toString().endsWith(QLatin1String("/youtube/accounts/ClientLogin")),
             qPrintable(login.value("path").toString()));
    QMap<QString, QString> headers = OvFixtureServer::headers(login);
    QCOMPARE(headers.value("content-type"), QStringLiteral("application/x-www-form-urlencoded"));
    // The login sends the bare key, while the upload below sends it with "key=" in front.
    QCOMPARE(headers.value("x-gdata-key"), developerKey);
    // The form is compared byte for byte, so the order of the fields counts, and a space has to
    // become %20 and not a plus sign.
    QCOMPARE(QByteArray::fromBase64(login.value("body_base64").toString().toLatin1()),
             QByteArray("Email=ann%40example.org&Passwd=a%26b%3Dc%20pass&service=youtube&source=Tremando"));

    const QJsonObject upload = requests.at(1).toObject();
    QCOMPARE(upload.value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(upload.value("path").toString(), QStringLiteral("/echo/site/feeds/api/users/default/uploads"));
    headers = OvFixtureServer::headers(upload);
    // The boundary is quoted in the header. In the body each delimiter has two more dashes in
    // front of it, as multipart requires, and the last one has two behind it as well.
    QCOMPARE(headers.value("content-type"),
             QStringLiteral("multipart/related; boundary=\"---------------------------f93dcbA3\""));
    QCOMPARE(headers.value("authorization"), QStringLiteral("GoogleLogin auth=tok"));
    QCOMPARE(headers.value("x-gdata-key"), "key=" + developerKey);
    QCOMPARE(headers.value("gdata-version"), QStringLiteral("2"));
    QCOMPARE(headers.value("slug"), QStringLiteral("Tremando Cast.wmv"));
    QCOMPARE(headers.value("connection"), QStringLiteral("close"));
    const QByteArray body = QByteArray::fromBase64(upload.value("body_base64").toString().toLatin1());
    // The announced length has to cover the whole multipart body, delimiters and Atom entry
    // included, not just the video.
    QCOMPARE(headers.value("content-length").toInt(), body.size());
    const QByteArray head = "\n-----------------------------f93dcbA3\n"
                            "Content-Type: application/atom+xml; charset=UTF-8\n\n<?xml version=\"1.0\"?>\n";
    QVERIFY2(body.startsWith(head), body.constData());
    // The video's bytes follow the blank line directly, and the line break after them belongs to
    // the closing delimiter, not to the file.
    const QByteArray tail = "</entry>\n-----------------------------f93dcbA3\n"
                            "Content-Type: video/x-ms-wmv\nContent-Transfer-Encoding: binary\n\n"
                            "abc\n-----------------------------f93dcbA3--\n";
    QVERIFY2(body.endsWith(tail), body.constData());
    // Line breaks in the body are bare line feeds. The test video holds no carriage return, so the
    // check can cover the whole body.
    QVERIFY(!body.contains('\r'));

    for (const QString &secret : {password, QStringLiteral("auth=tok"), developerKey})
        QVERIFY2(!log.all().contains(secret), qPrintable(log.all()));
    // Proves that the recorder really received the publisher's lines; with an empty log the loop
    // above would pass without showing anything. The spelling is that of the logged text, so both
    // have to change together.
    QVERIFY(log.all().contains(QLatin1String("Retreived youtube auth token")));
}

void tst_OvYouTubePublisher::failuresAreReportedAndTheFileKept_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("upload");
    QTest::addColumn<QString>("message");
    // How many requests the server must have seen: 1 when the login fails, since no upload may
    // follow it, and 2 when the upload itself fails.
    QTest::addColumn<int>("requests");
    const QString signedIn = QStringLiteral("/reply/200/Auth%3Dtok");
    QTest::newRow("login refused") << "/reply/403/Error%3DBadAuthentication" << "/echo" << "YouTube authentication failed."
                                   << 1;
    // The server announces 100 bytes and sends 5, so the reply breaks off early.
    QTest::newRow("login cut short") << "/cut?size=100&sent=5" << "/echo" << "YouTube authentication failed." << 1;
    QTest::newRow("login that is no answer") << "/echo" << "/echo" << "YouTube authentication failed." << 1;
    // The reason in parentheses is the body of the server's refusal.
    QTest::newRow("upload 401") << signedIn << "/reply/401/Token%20expired"
                                << "Error while uploading video to YouTube (Token expired)" << 2;
    // The four bytes that did arrive are reported as the reason, although the transfer broke off.
    QTest::newRow("upload cut short") << signedIn << "/cut?size=1000&sent=4"
                                      << "Error while uploading video to YouTube (xxxx)" << 2;
    // The 1.5 seconds in the message come from the 1500 ms set in the test function, so the two
    // have to be changed together.
    QTest::newRow("upload without an answer in time") << signedIn << "/silent"
                                                     << "Error while uploading video to YouTube (no answer from the "
                                                        "server for 1.5 seconds)"
                                                     << 2;
}

void tst_OvYouTubePublisher::failuresAreReportedAndTheFileKept()
{
    QFETCH(QString, login);
    QFETCH(QString, upload);
    QFETCH(QString, message);
    QFETCH(int, requests);
    useServer(login, upload);
    OvNetworkAccessManager *network = OvNetworkAccessManager::defaultAccessManager();
    network->setTransferTimeout(1500);
    // Only a failed upload logs this warning. Announcing it for the login rows as well would fail
    // them, because Qt Test reports an expected message that never comes.
    if (requests == 2)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error uploading video to youtube"));
    const QPair<bool, QString> outcome = publish();
    // The access manager is shared by the whole program, so the timeout is put back before the
    // first check that could leave the function early.
    network->setTransferTimeout(OvNetworkAccessManager::defaultTransferTimeout);
    QVERIFY(!outcome.first);
    QVERIFY2(outcome.second.startsWith(message), qPrintable(outcome.second));
    // The network's reason when the server gave none.
    QVERIFY2(!outcome.second.endsWith(QLatin1String("()")), qPrintable(outcome.second));
    QCOMPARE(mBoard->message(), outcome.second);
    QCOMPARE(mServer.requests().size(), requests);
    // Read again from disk, so that a video that was removed, emptied or altered after the failure
    // is noticed.
    QFile video(mVideo);
    QVERIFY(video.open(QIODevice::ReadOnly));
    QCOMPARE(video.readAll(), QByteArray("abc"));
}

void tst_OvYouTubePublisher::secretsGoNowhereUnsafe_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loginAddress");
    QTest::addColumn<QString>("uploadAddress");
    QTest::addColumn<QString>("message");
    QTest::newRow("no developer key") << "" << "" << ""
                                      << "YouTube publishing is not set up: the developer key YouTube/DeveloperKey is missing";
    // Names below .invalid are reserved and never resolve, so nothing could reach a real host even
    // if the refusal did not happen.
    QTest::newRow("login in the clear") << developerKey << "http://login.example.invalid" << ""
                                        << "YouTube publishing refused: http://login.example.invalid/youtube/accounts/"
                                           "ClientLogin is not a secure (https) address (YouTube/LoginAddress)";
    QTest::newRow("upload in the clear") << developerKey << "" << "http://upload.example.invalid"
                                         << "YouTube publishing refused: http://upload.example.invalid/feeds/api/users/"
                                            "default/uploads is not a secure (https) address (YouTube/UploadAddress)";
}

// Refused before anything is sent, and the user told why.
void tst_OvYouTubePublisher::secretsGoNowhereUnsafe()
{
    QFETCH(QString, key);
    QFETCH(QString, loginAddress);
    QFETCH(QString, uploadAddress);
    QFETCH(QString, message);
    // Called for its emptying of the request record; the three settings it writes are replaced
    // just below by those of the row.
    useServer(QStringLiteral("/echo"), QStringLiteral("/echo"));
    OvSettings *settings = OvSettings::settings();
    settings->setValue(OvYouTubePublisher::developerKeyKey, key);
    settings->setValue(OvYouTubePublisher::loginAddressKey, loginAddress);
    settings->setValue(OvYouTubePublisher::uploadAddressKey, uploadAddress);
    // Given as a string and not as a pattern, the message has to match the logged warning in full.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    QPointer<OvYouTubePublisher> publisher = new OvYouTubePublisher;
    QSignalSpy finished(publisher.data(), &OvYouTubePublisher::finished);
    // The refusal belongs to uploadVideo, which publish() would bypass. No answerer is installed
    // here, so the case also relies on the refusal coming before the modal dialog opens.
    publisher->uploadVideo(mVideo);
    QTRY_VERIFY(publisher.isNull());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toString(), message);
    QCOMPARE(mBoard->message(), message);
    QCOMPARE(mServer.requests().size(), 0);
}

// The password in the form never reaches another host by a redirect.
void tst_OvYouTubePublisher::loginIsNotRedirectedToAnotherHost()
{
    // Another loopback address counts as a different host, so the redirect can be tried without
    // leaving the machine.
    const QString elsewhere = mServer.url(QStringLiteral("/echo/elsewhere"), QStringLiteral("127.0.0.2")).toString();
    // Encoded as a whole, so that the target's colon and slashes arrive as one query value.
    useServer("/redirect?to=" + QString::fromLatin1(QUrl::toPercentEncoding(elsewhere)), QStringLiteral("/echo"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Redirect of a request with credentials to another host"));
    QCOMPARE(publish(), qMakePair(false, QStringLiteral("YouTube authentication failed.")));
    const QJsonArray requests = mServer.requests();
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().toObject().value("host").toString().startsWith(QLatin1String("127.0.0.1:")));
}

void tst_OvYouTubePublisher::dialogCategoriesAndUploadButton()
{
    OvSettings::settings()->youTubeUserEMail->set(QString());
    OvYouTubePublishingDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Publish Podcast to YouTube"));
    QCOMPARE(dialog.category->count(), 14);
    QCOMPARE(dialog.category->currentIndex(), 3);
    QCOMPARE(dialog.category->currentText(), QStringLiteral("Education"));
    QCOMPARE(dialog.category->itemText(0), QStringLiteral("Pets & Animals"));
    dialog.category->setCurrentText(QStringLiteral("Gaming"));
    // The list shows one name and keeps another as its data: "Gaming" on the screen is sent as the
    // category "Games".
    QCOMPARE(dialog.category->currentData().toString(), QStringLiteral("Games"));

    QPushButton *upload = dialog.dialogButtons->button(QDialogButtonBox::Ok);
    QCOMPARE(upload->text(), QStringLiteral("Upload"));
    QVERIFY(!upload->isEnabled());
    dialog.title->setText(QString(61, QLatin1Char('x')));
    // The field's length limit applies to text set by the program too: of 61 characters, 60 stay.
    QCOMPARE(dialog.title->text().size(), 60);
    dialog.description->setPlainText(QStringLiteral("d"));
    dialog.email->setText(QStringLiteral("ann@example.org"));
    // The dialog fills in the keywords itself, so the password is the last field missing before
    // the button may be enabled.
    QVERIFY(!dialog.keywords->text().isEmpty());
    QVERIFY(!upload->isEnabled());
    dialog.password->setText(QStringLiteral("p"));
    QVERIFY(upload->isEnabled());
    // The check runs on every such change and not just once: emptying a field that was filled
    // disables the button again.
    dialog.keywords->clear();
    QVERIFY(!upload->isEnabled());
}

void tst_OvYouTubePublisher::rememberBoxFollowsTheFields()
{
    OvSettings *settings = OvSettings::settings();
    // Both settings outlive the cases, so they are reset before the dialog reads them.
    settings->youTubeUserEMail->set(QString());
    settings->youTubeCredentialsPersistence->set(false);
    OvYouTubePublishingDialog dialog;
    QCheckBox *remember = dialog.youtubeCredentialsPersistence;
    QVERIFY(!remember->isChecked());
    QVERIFY(!remember->isEnabled());
    QCOMPARE(remember->styleSheet(), QStringLiteral("color : lightgrey;"));
    dialog.password->setText(QStringLiteral("p"));
    QVERIFY(remember->isEnabled());
    QCOMPARE(remember->styleSheet(), QStringLiteral("color:black;"));
    // Written on the click, whether or not the upload goes on.
    remember->click();
    dialog.reject();
    // The setting holds the box's check state as a number: 2 is Qt::Checked and 0 is
    // Qt::Unchecked. The dialog was rejected before this check, so it must be the click that
    // stored the value.
    QCOMPARE(settings->youTubeCredentialsPersistence->get().toInt(), 2);
    remember->click();
    QCOMPARE(settings->youTubeCredentialsPersistence->get().toInt(), 0);
}

void tst_OvYouTubePublisher::dialogAnswersAreKept_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("restored on the next start: in the vault") << true;
    QTest::newRow("for this run only: never written") << false;
}

// The dialog as the user fills it: its answers go into the request, the
// address into the settings, the password into the vault only when the user
// wants it back after a restart.
void tst_OvYouTubePublisher::dialogAnswersAreKept()
{
    QFETCH(bool, remember);
    useServer(QStringLiteral("/reply/200/Auth%3Dtok"), QStringLiteral("/echo"));
    OvSettings *settings = OvSettings::settings();
    // Each row has its own address. With a common one, the password that the first row leaves in
    // the vault would be found by the second, which expects none there.
    const QString email = remember ? QStringLiteral("kept@example.org") : QStringLiteral("once@example.org");
    settings->youTubeUserEMail->set(QString());
    settings->youTubeCredentialsPersistence->set(remember);
    QString offeredTitle;
    QString offeredKeywords;
    // Has to be in place before uploadVideo, because the dialog is modal. The offered texts are
    // only copied here and compared later, since a failing QCOMPARE in the lambda would leave just
    // the lambda.
    OvModalAnswerer<OvYouTubePublishingDialog> answerer([&](OvYouTubePublishingDialog *dialog) {
        offeredTitle = dialog->title->text();
        offeredKeywords = dialog->keywords->text();
        dialog->description->setPlainText(QStringLiteral("About fractions"));
        dialog->category->setCurrentText(QStringLiteral("Gaming"));
        dialog->email->setText(email);
        dialog->password->setText(password);
        dialog->dialogButtons->button(QDialogButtonBox::Ok)->click();
    });
    QPointer<OvYouTubePublisher> publisher = new OvYouTubePublisher;
    publisher->uploadVideo(mVideo);
    QTRY_VERIFY_WITH_TIMEOUT(publisher.isNull(), 20000);
    // The title offered is the file's name without its suffix. The answerer leaves title and
    // keywords as they are.
    QCOMPARE(offeredTitle, QStringLiteral("Tremando Cast"));
    QCOMPARE(offeredKeywords, QStringLiteral("Tremando"));
    QCOMPARE(mBoard->message(), QStringLiteral("The video has been uploaded to youtube"));
    const QJsonArray requests = mServer.requestsWithBodies();
    QCOMPARE(requests.size(), 2);
    const QByteArray atom = QByteArray::fromBase64(requests.at(1).toObject().value("body_base64").toString().toLatin1());
    QVERIFY(atom.contains(">About fractions</media:description>"));
    QVERIFY(atom.contains(">Games</media:category>"));

    QCOMPARE(settings->youTubeUserEMail->get().toString(), email);
    QCOMPARE(settings->password(email), remember ? password : QString());
    // Holds in both rows: during this run the password is available even when the vault has none.
    // The vault decides only whether it survives a restart.
    QCOMPARE(OvYouTubePublisher::accountPassword(email), password);
    // The next dialog opens with the account.
    OvYouTubePublishingDialog next;
    QCOMPARE(next.email->text(), email);
    QCOMPARE(next.password->text(), password);
}

void tst_OvYouTubePublisher::cancelSendsNothing()
{
    useServer(QStringLiteral("/reply/200/Auth%3Dtok"), QStringLiteral("/echo"));
    // A marker: if the bubble still shows it at the end, cancelling put up no message of its own.
    mBoard->board.showMessage(QStringLiteral("before"));
    OvModalAnswerer<OvYouTubePublishingDialog> answerer([](OvYouTubePublishingDialog *dialog) { dialog->reject(); });
    QPointer<OvYouTubePublisher> publisher = new OvYouTubePublisher;
    QSignalSpy finished(publisher.data(), &OvYouTubePublisher::finished);
    publisher->uploadVideo(mVideo);
    QTRY_VERIFY(publisher.isNull());
    // A cancelled publisher goes away without the finished signal, so code waiting for that signal
    // alone would wait forever.
    QCOMPARE(finished.size(), 0);
    QCOMPARE(mBoard->message(), QStringLiteral("before"));
    QCOMPARE(mServer.requests().size(), 0);
}

QTEST_MAIN(tst_OvYouTubePublisher)
#include "tst_OvYouTubePublisher.moc"
