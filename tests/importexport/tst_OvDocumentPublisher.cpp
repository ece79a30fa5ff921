/*
 * Publishes small documents to a local fixture server and checks both what arrives there and what
 * stays on disk. init() puts working credentials, keys and an upload address into the settings and
 * clears the temporary folder, so a test starts from a publication that would succeed and changes
 * only its own condition. A PublicationAnswer must exist before the call that opens the modal
 * dialog. The upload ends later, in the event loop, and is followed through the messages collected
 * by the board. The finished package is found by packageFile() and examined with outside tools.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScriptEngine>
#include <QTextEdit>

#include "ImportExportFixture.h"
#include "OvFixtureServer.h"
#include "OvTestEnvironment.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvDocumentPublisher.h"
#include "importexport/OvPublicationDlg.h"
#include "importexport/OvWebPublisher.h"
#include "web/OvGraphicsW3CWidgetItem.h"

using namespace OvImportExportTest;

namespace {

const QString userName = QStringLiteral("ann");
// The colon, the blank and the non-ASCII letter are deliberate: Basic credentials are split at the
// first colon only, so this one must survive as part of the password, and the letter shows which
// text encoding was used before base64.
const QString password = QString::fromUtf8("pa:ss wörd");
// What the widgets of the documents store: all that could break out of a
// JSON text or a script.
const QString hostile = QStringLiteral("say \"hi\", C:\\new\\\nnext line </script><script>alert(1)</script>");
// Both keys have 8 + 78 = 86 characters and differ only in the repeated letter, so a replaced key
// shows up in a byte comparison while the file keeps its length.
const QString deliveredKey = QStringLiteral("ABQIAAAA") + QString(78, QLatin1Char('d'));
const QString siteKey = QStringLiteral("ABQIAAAA") + QString(78, QLatin1Char('s'));

// A W3C widget package in folder; its start file has its head on a line of
// its own. A map widget says so in its configuration and carries the
// delivered key in a file of its own folder and of a subfolder.
QString makePackage(const QString &folder, const QString &name, const QString &startFile, bool map)
{
    const QString package = folder + QLatin1Char('/') + name + QStringLiteral(".wgt");
    // The three-argument arg() fills all markers in one pass, so a percent sign inside a name
    // would not be taken for another marker. %1 is used twice, for the id and the name. Only the
    // description tells a map widget from the others.
    writeBytes(package + "/config.xml",
              QStringLiteral("<widget xmlns=\"http://www.w3.org/ns/widgets\" id=\"urn:%1\" version=\"1.2\" "
                             "width=\"240\" height=\"160\"><name>%1</name><description>%2</description>"
                             "<author email=\"ann@example.org\" href=\"http://example.org\">Ann</author>"
                             "<content src=\"%3\"/></widget>")
                  .arg(name, map ? QStringLiteral("A Google Map") : QStringLiteral("Notes"), startFile)
                  .toUtf8());
    // The CRLF line ends matter: the publishing test expects them to be gone from a start file
    // that got a script, the remote test expects them to be kept. The file is written even when
    // startFile names something else.
    writeBytes(package + "/index.html", "<html>\r\n<head>\r\n<title>w</title>\r\n</head>\r\n<body>w</body>\r\n</html>");
    if (map) {
        writeBytes(package + "/map.js", ("var key = '" + deliveredKey + "';").toUtf8());
        writeBytes(package + "/lib/deep.js", ("var key = '" + deliveredKey + "';").toUtf8());
    }
    return package;
}

// Answers the publication dialog with a title and a description, or
// cancels it.
class PublicationAnswer
{
public:
    // The lambda copies both texts but also holds this, because it counts in shown. The object
    // must therefore stay where it was built and live until the dialog has been answered.
    PublicationAnswer(const QString &title, const QString &description, bool accept = true)
        : mAnswer([=](OvPublicationDlg *dialog) {
            ++shown;
            // The first line edit found takes the title, the first text edit the description. Both
            // are filled before the button is clicked, since click() does nothing on a disabled
            // button. setPlainText() keeps line breaks, which one test needs.
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), title);
            auto *field = dialog->findChild<QTextEdit *>();
            field->setPlainText(description);
            QPushButton *publish = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            if (accept)
                publish->click();
            else
                dialog->reject();
        })
    {
    }
    // Declared before mAnswer so that it is already 0 when the answerer is constructed. Tests read
    // it to tell a dialog that was answered from one that did not open.
    int shown = 0;

private:
    OvModalAnswerer<OvPublicationDlg> mAnswer;
};

// A script block of a start file, between its tags.
QString scriptBlockOf(const QString &text)
{
    // The block ends at the first closing tag after the opening one, just as a browser would end
    // it. If a stored text brought its own closing tag through unescaped, the block would be cut
    // short there and fail the syntax check that follows.
    const int start = text.indexOf(QLatin1String("<script type=\"text/javascript\">"));
    const int end = text.indexOf(QLatin1String("</script>"), start);
    if (start < 0 || end < 0)
        return QString();
    // The script starts on the line after the opening tag, so the rest of the tag's line is
    // skipped.
    const int from = text.indexOf(QLatin1Char('\n'), start) + 1;
    return text.mid(from, end - from);
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot with a _data twin runs
// once for each row, with init() before each run, so a row can change settings without undoing
// them.
class tst_OvDocumentPublisher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void publishesThePackage();
    void answers_data();
    void answers();
    void uploadAcceptedByCookie_data();
    void uploadAcceptedByCookie();
    void missingCredentialsSendNothing_data();
    void missingCredentialsSendNothing();
    void cancelledDialogSendsNothing();
    void remoteStartFileGetsNoScript();
    void adaptor();

private:
    // "Maths: 2/3": three pages, a picture on the first, a notes widget with
    // hostile preferences and a map widget on the second, media folders and
    // a teacher's folder.
    OvDocumentProxy *makeMathsDocument();
    // The path and query decide how the fixture server answers, so a test chooses the site's
    // reaction simply by the address it stores as the upload URL.
    QString uploadUrl(const QString &pathAndQuery) const { return mServer.url(pathAndQuery).toString(); }
    // The only package in the application's temporary folder.
    QString packageFile() const;

    // Declared first and so destroyed last, after the server and the temporary folder.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    OvFixtureServer mServer;
    // Shared by all tests of the run and removed with its contents at the end. Whatever is created
    // more than once in it needs a name of its own, hence the UUID folders for widget packages.
    QTemporaryDir mTemp;
};

void tst_OvDocumentPublisher::initTestCase()
{
    // The environment comes first because init() uses it before every test. If one of the checks
    // below fails, Qt Test runs none of the test functions.
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
}

void tst_OvDocumentPublisher::init()
{
    // Resetting comes before the settings are filled in, so that the values below are the ones a
    // test sees, whatever an earlier test such as answers() stored.
    mEnvironment->reset();
    OvSettings *settings = OvSettings::settings();
    settings->dockPaletteTeacherGuideActivatePageZero->set(false);
    settings->setCommunityUsername(userName);
    settings->setCommunityPassword(password);
    settings->olvaneWebDeliveredMapAPIKey->set(deliveredKey);
    settings->olvaneWebGoogleMapAPIKey->set(siteKey);
    // The cookie is percent-encoded to stay one query value: it decodes to "assetStatus=UPLOADED;
    // Path=/". Unencoded, its own equals sign and semicolon could be taken for parts of the query.
    settings->communityUploadUrl->set(uploadUrl("/set-cookie?c=assetStatus%3DUPLOADED%3B%20Path%3D%2F"));
    // Called for its effect only, the result is dropped. Tests that expect no request, or exactly
    // one, rely on starting with an empty record.
    mServer.requests(true);
    // packageFile() counts the packages in this folder, so one left by an earlier test would hide
    // a new one or make a cancelled publication look as if it had built something.
    QDir(OvFileSystemUtils::defaultTempDirPath()).removeRecursively();
}

OvDocumentProxy *tst_OvDocumentPublisher::makeMathsDocument()
{
    // The colon and the slash in the name cannot go into a file name as they are; the copies
    // inside the package are expected as "Maths- 2.3".
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Maths: 2/3"), 3, true);
    if (!document)
        return nullptr;
    // A fresh folder for each call, because the packages always have the same names and mTemp is
    // shared.
    const QString packages = mTemp.filePath(QUuid::createUuid().toString());
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvGraphicsScene *scene = persistence->loadDocumentScene(document, 1);
    if (!scene)
        return nullptr;
    OvGraphicsW3CWidgetItem *notes =
        scene->addW3CWidget(QUrl::fromLocalFile(makePackage(packages, "notes", "index.html", false)), QPointF(-100, 0));
    // The hostile text is stored as a preference's value, as a preference's name and as a
    // datastore value, so escaping only the values would not be enough to pass.
    notes->setPreference(QStringLiteral("text"), hostile);
    notes->setPreference(hostile, QStringLiteral("keyed"));
    notes->setDatastoreEntry(QStringLiteral("saved"), hostile);
    scene->addW3CWidget(QUrl::fromLocalFile(makePackage(packages, "map", "index.html", true)), QPointF(200, 100));
    // Marked as modified before it is saved, so that the save does not depend on the calls above
    // having done so.
    scene->setModified(true);
    persistence->persistDocumentScene(document, scene, 1);

    // The media files go straight into the document's folder, after the scene is saved. Their
    // content is irrelevant: the test looks only at which folders reach the package. The teacher's
    // folder must, the other three must not.
    const QString folder = document->persistencePath();
    for (const char *media : {"objects/a.swf", "videos/v.mp4", "audios/a.mp3", "teacherGuideObjects/notes.txt"})
        writeBytes(folder + QLatin1Char('/') + QLatin1String(media), "media");
    return document;
}

QString tst_OvDocumentPublisher::packageFile() const
{
    // A folder that does not exist gives an empty list. None and several packages both give an
    // empty string, so a non-empty result also proves that there is exactly one.
    const QStringList packages =
        QDir(OvFileSystemUtils::defaultTempDirPath()).entryList({QStringLiteral("*.ovw")}, QDir::Files);
    return packages.size() == 1 ? OvFileSystemUtils::defaultTempDirPath() + QLatin1Char('/') + packages.first()
                                : QString();
}

void tst_OvDocumentPublisher::publishesThePackage()
{
    OvDocumentProxy *document = makeMathsDocument();
    QVERIFY(document);
    const QString documentFolder = document->persistencePath();
    // Listed before publishing, to be compared afterwards: the package must be built from a copy
    // and leave the document's own folder with the same files.
    const QStringList documentFiles = filesBelow(documentFolder);

    OvWebPublisher publisher;
    {
        // The block ends the answerer as soon as exportDocument() returns. That is early enough
        // because the dialog is modal: shown is already 1 by then, although the upload is still to
        // come.
        PublicationAnswer answer(QStringLiteral("Fractions"), QStringLiteral("Halves\nand quarters"));
        publisher.exportDocument(document);
        QCOMPARE(answer.shown, 1);
    }
    // The reply arrives through the event loop, which this macro keeps running for up to 20
    // seconds. A plain check here would come too early.
    QTRY_VERIFY_WITH_TIMEOUT(mEnvironment->board.messages.contains("Document uploaded correctly on the web."), 20000);
    QVERIFY(mEnvironment->board.messages.contains("Converting page 3/3 ..."));
    QVERIFY(mEnvironment->board.messages.contains("Uploading Tremando File on Web."));
    // The document itself is as it was.
    QCOMPARE(filesBelow(documentFolder), documentFiles);

    // The package, as Python reads it.
    const QString package = packageFile();
    QVERIFY2(!package.isEmpty(), "one package in the temporary folder");
    // QUuid is null for text it cannot parse, so this proves that the package is named by a UUID
    // and not by the document.
    QVERIFY(QUuid(QFileInfo(package).completeBaseName()).isNull() == false);
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-tq"), package}), 0);
    QStringList names;
    for (const QJsonValue &entry : pythonEntries(package))
        names << entry.toObject().value("name").toString();
    // Page files are numbered from 1 with three digits. The PDF and the zipped document travel
    // along under the cleaned document name.
    for (const char *name : {"page001.jpg", "page002.jpg", "page003.jpg", "page001.json", "page002.json",
                                "page003.json", "page001.thumbnail.jpg", "metadata.rdf", "Maths- 2.3.pdf",
                                "Maths- 2.3.ovz", "teacherGuideObjects/notes.txt"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    // The reverse check, made on each entry: neither SVG pages nor files of the media folders may
    // be published, though the document has both objects, videos and audios.
    for (const QString &name : names) {
        QVERIFY2(!QRegularExpression("^page\\d+\\.svg$").match(name).hasMatch(), qPrintable(name));
        for (const char *media : {"images/", "objects/", "videos/", "audios/"})
            QVERIFY2(!name.startsWith(QLatin1String(media)), qPrintable(name));
    }

    // Each copy passes its own tool; the pictures are JPEG pictures.
    const QString unpacked = mTemp.filePath(QStringLiteral("unpacked"));
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-q"), package, QStringLiteral("-d"), unpacked}), 0);
    QByteArray out;
    // qpdf ends with 0 only when it finds neither errors nor warnings, so a PDF it merely had to
    // repair fails here too.
    QCOMPARE(run(tool(QStringLiteral("qpdf")), {QStringLiteral("--check"), unpacked + "/Maths- 2.3.pdf"}, &out), 0);
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-tq"), unpacked + "/Maths- 2.3.ovz"}, &out), 0);
    // With -b the tool leaves out the file name, so its output can be compared from the first
    // character.
    QCOMPARE(run(tool(QStringLiteral("file")), {QStringLiteral("-b"), unpacked + "/page002.jpg"}, &out), 0);
    QVERIFY2(out.startsWith("JPEG image data"), out.constData());

    // Every page state file loads; the second page lists both widgets.
    for (int page = 1; page <= 3; ++page) {
        const QString path = unpacked + QStringLiteral("/page%1.json").arg(page, 3, 10, QLatin1Char('0'));
        // Python's parser is stricter than a look at the text: a raw line break or a bad escape in
        // a string raises an exception, which gives an exit code other than 0.
        QCOMPARE(run(tool(QStringLiteral("python3")),
                     {QStringLiteral("-c"), QStringLiteral("import json, sys; json.load(open(sys.argv[1]))"), path},
                     &out),
                 0);
    }
    const QJsonArray widgets =
        QJsonDocument::fromJson(readBytes(unpacked + "/page002.json")).object().value("widgets").toArray();
    QCOMPARE(widgets.size(), 2);
    // The widget is looked up by name, so the test does not depend on the order in which the page
    // lists its widgets.
    QJsonObject notes;
    for (const QJsonValue &widget : widgets) {
        if (widget.toObject().value("name").toString() == QLatin1String("notes"))
            notes = widget.toObject();
    }
    QCOMPARE(notes.value("preferences").toObject().value("text").toString(), hostile);
    QCOMPARE(notes.value("preferences").toObject().value(hostile).toString(), QStringLiteral("keyed"));
    QCOMPARE(notes.value("datastore").toObject().value("saved").toString(), hostile);
    QCOMPARE(notes.value("author").toString(), QStringLiteral("Ann"));
    const QString source = notes.value("src").toString();
    // A published widget gets a new folder named by a UUID in braces: 36 characters of lower-case
    // hex digits and hyphens. Its own package name does not appear in the path.
    QVERIFY2(QRegularExpression("^widgets/\\{[0-9a-f-]{36}\\}\\.wgt$").match(source).hasMatch(), qPrintable(source));

    // The widget's start file got its script after the head, and it runs.
    const QString start = QString::fromUtf8(readBytes(unpacked + "/" + source + "/index.html"));
    // The script follows the line that holds the head tag, after one empty line. The line ends are
    // LF here and in the whole file, although the package was written with CRLF.
    QVERIFY(start.startsWith("<html>\n<head>\n\n  <script type=\"text/javascript\">\n"));
    QVERIFY(!start.contains(QLatin1Char('\r')));
    QVERIFY(start.endsWith("</html>"));
    const QString script = scriptBlockOf(start);
    QCOMPARE(QScriptEngine::checkSyntax(script).state(), QScriptSyntaxCheckResult::Valid);
    QScriptEngine engine;
    // A bare script engine has no browser objects. The empty navigator is set before the script
    // runs, because a mention of an undefined name would raise a ReferenceError.
    engine.globalObject().setProperty("navigator", engine.newObject());
    engine.evaluate(script);
    QVERIFY(!engine.hasUncaughtException());
    QCOMPARE(engine.evaluate("widget.preferences['text']").toString(), hostile);
    // Scene index 1 is page 2 for the script, counted from 1 as in the file names.
    QCOMPARE(engine.evaluate("pelorin.currentPageNumber").toInt32(), 2);
    QCOMPARE(engine.evaluate("pelorin.pageCount").toInt32(), 3);
    // 42 is beyond the three pages on purpose: the function only pads the number to three digits
    // and does not look whether the page exists.
    QCOMPARE(engine.evaluate("pelorin.pageThumbnail(42)").toString(), QStringLiteral("page042.thumbnail.jpg"));

    // The map widget's own files carry the site's key; its subfolders and
    // the other widget are left alone.
    QString mapFolder;
    for (const QJsonValue &widget : widgets) {
        if (widget.toObject().value("name").toString() == QLatin1String("map"))
            mapFolder = unpacked + "/" + widget.toObject().value("src").toString();
    }
    QCOMPARE(readBytes(mapFolder + "/map.js"), ("var key = '" + siteKey + "';").toUtf8());
    QCOMPARE(readBytes(mapFolder + "/lib/deep.js"), ("var key = '" + deliveredKey + "';").toUtf8());

    // What reached the site, as Python's multipart parser reads it.
    const QJsonArray requests = mServer.requestsWithBodies();
    // Exactly one request means that the credentials went out with the first one, without waiting
    // for the site to ask for them.
    QCOMPARE(requests.size(), 1);
    const QJsonObject request = requests.at(0).toObject();
    QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
    const QMap<QString, QString> headers = OvFixtureServer::headers(request);
    const QByteArray body = QByteArray::fromBase64(request.value("body_base64").toString().toLatin1());
    // The announced length, the server's count and the decoded body must agree; the body comes in
    // base64 because the package inside it is binary.
    QCOMPARE(headers.value("content-length").toInt(), body.size());
    QCOMPARE(request.value("body_length").toInt(), body.size());
    // The expected value is built from the UTF-8 bytes of name, colon and password, with the
    // password's own colon left as it is.
    QCOMPARE(headers.value("authorization"),
             QStringLiteral("Basic ") + QString::fromLatin1((userName + ":" + password).toUtf8().toBase64()));
    QCOMPARE(headers.value("host"), QStringLiteral("127.0.0.1:%1").arg(mServer.port()));
    QCOMPARE(headers.value("accept"), QStringLiteral("*/*"));
    QCOMPARE(headers.value("accept-language"), QStringLiteral("en-US,*"));
    QCOMPARE(headers.value("content-type"),
             QStringLiteral("multipart/form-data; boundary=---VjjLygTckxQgsapwviOBRXhU69IdkQdtSP"));
    // A delimiter in the body is two hyphens plus the boundary, so the three hyphens of the header
    // become five here. The two at the end mark the last delimiter.
    QVERIFY(body.endsWith("\r\n-----VjjLygTckxQgsapwviOBRXhU69IdkQdtSP--\r\n"));

    const QJsonArray parts =
        pythonMultipartParts(headers.value("content-type").toLatin1(), body, mTemp.path());
    QCOMPARE(parts.size(), 3);
    // A parsed part is an array: the field's name at 0, its file name at 1 and its content in
    // base64 at 2.
    const auto field = [&](int part, int at) { return parts.at(part).toArray().at(at).toString(); };
    QCOMPARE(field(0, 0), QStringLiteral("title"));
    QCOMPARE(QByteArray::fromBase64(field(0, 2).toLatin1()), QByteArray("Fractions"));
    QCOMPARE(field(1, 0), QStringLiteral("description"));
    // The line break typed into the description is dropped, not replaced by a blank: "Halves\nand"
    // arrives as "Halvesand".
    QCOMPARE(QByteArray::fromBase64(field(1, 2).toLatin1()), QByteArray("Halvesand quarters"));
    QCOMPARE(field(2, 0), QStringLiteral("file"));
    QCOMPARE(field(2, 1), QFileInfo(package).fileName());
    QCOMPARE(QByteArray::fromBase64(field(2, 2).toLatin1()), readBytes(package));
}

void tst_OvDocumentPublisher::answers_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken") << "/set-cookie?c=assetStatus%3DUPLOADED" << "Document uploaded correctly on the web.";
    QTest::newRow("refused") << "/set-cookie?c=assetStatus%3DREFUSED" << "Failed to upload document on the web.";
    QTest::newRow("no cookie") << "/echo" << "Failed to upload document on the web.";
    QTest::newRow("server error") << "/status/500" << "Failed to upload document on the web.";
    // The empty path is a marker: answers() replaces it with an address on port 1 of the local
    // machine, so the connection itself fails.
    QTest::newRow("nobody listening") << "" << "Failed to upload document on the web.";
}

void tst_OvDocumentPublisher::answers()
{
    QFETCH(QString, pathAndQuery);
    QFETCH(QString, message);
    OvSettings::settings()->communityUploadUrl->set(pathAndQuery.isEmpty() ? QStringLiteral("http://127.0.0.1:1/up")
                                                                            : uploadUrl(pathAndQuery));
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Answered"), 1, false);
    QVERIFY(document);
    OvDocumentPublisher publisher(document);
    PublicationAnswer answer(QStringLiteral("t"), QStringLiteral("d"));
    publisher.publish();
    QTRY_VERIFY_WITH_TIMEOUT(mEnvironment->board.messages.contains(message), 20000);
    // Counts both final messages together: the user must be told the outcome once, not a failure
    // twice or a failure and a success.
    QCOMPARE(mEnvironment->board.messages.count(QStringLiteral("Document uploaded correctly on the web."))
                 + mEnvironment->board.messages.count(QStringLiteral("Failed to upload document on the web.")),
             1);
}

void tst_OvDocumentPublisher::uploadAcceptedByCookie_data()
{
    QTest::addColumn<QByteArray>("setCookie");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("alone") << QByteArray("assetStatus=UPLOADED") << true;
    // Several Set-Cookie headers reach Qt's caller as one value joined by line breaks. The status
    // must be found on any line and among attributes separated by semicolons.
    QTest::newRow("second line with attributes")
        << QByteArray("JSESSIONID=abc; Path=/\nassetStatus=UPLOADED; Path=/; HttpOnly") << true;
    QTest::newRow("after other cookie parts") << QByteArray("a=1; assetStatus=UPLOADED") << true;
    QTest::newRow("another value") << QByteArray("assetStatus=FAILED") << false;
    // The value ends at the next equals sign: "assetStatus=UPLOADED=x" is read as UPLOADED and
    // accepted, while UPLOADEDX in the next row is a different value.
    QTest::newRow("a value with more after an equals sign") << QByteArray("assetStatus=UPLOADED=x") << true;
    QTest::newRow("a longer value") << QByteArray("assetStatus=UPLOADEDX") << false;
    QTest::newRow("no equals sign") << QByteArray("assetStatus") << false;
    // The search stops at the first part with the right name: NO is found first, so the later
    // UPLOADED is not considered.
    QTest::newRow("the first part decides") << QByteArray("assetStatus=NO\nassetStatus=UPLOADED") << false;
    QTest::newRow("lower case name") << QByteArray("assetstatus=UPLOADED") << false;
    QTest::newRow("none") << QByteArray() << false;
}

void tst_OvDocumentPublisher::uploadAcceptedByCookie()
{
    QFETCH(QByteArray, setCookie);
    QFETCH(bool, accepted);
    QCOMPARE(OvDocumentPublisher::isUploadAccepted(setCookie), accepted);
}

void tst_OvDocumentPublisher::missingCredentialsSendNothing_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("secret");
    QTest::newRow("no user name") << "" << password;
    QTest::newRow("no password") << userName << "";
}

void tst_OvDocumentPublisher::missingCredentialsSendNothing()
{
    QFETCH(QString, user);
    QFETCH(QString, secret);
    OvSettings::settings()->setCommunityUsername(user);
    OvSettings::settings()->setCommunityPassword(secret);
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Unsent"), 1, false);
    QVERIFY(document);
    OvDocumentPublisher publisher(document);
    // No dialog is expected, but one that opened would be accepted and counted here instead of
    // blocking the test.
    PublicationAnswer answer(QStringLiteral("t"), QStringLiteral("d"));
    // Has to be announced before the call. It is a check as well: Qt Test fails the test if the
    // message does not come.
    QTest::ignoreMessage(QtDebugMsg, "trying to connect to community without the required credentials");
    publisher.publish();
    // Lets the event loop run for a moment, so that a dialog or request started late would still
    // be noticed by the checks below.
    QTest::qWait(200);
    QCOMPARE(answer.shown, 0);
    QCOMPARE(mEnvironment->board.messages, QStringList{"Credentials has to not been filled out yet."});
    QVERIFY(mServer.requests().isEmpty());
    QVERIFY(packageFile().isEmpty());
}

void tst_OvDocumentPublisher::cancelledDialogSendsNothing()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Cancelled"), 1, false);
    QVERIFY(document);
    OvDocumentPublisher publisher(document);
    PublicationAnswer answer(QStringLiteral("t"), QStringLiteral("d"), false);
    publisher.publish();
    // The dialog did open and was rejected. After that there must be no message, no request, no
    // working folder and no package.
    QCOMPARE(answer.shown, 1);
    QTest::qWait(200);
    QVERIFY(mEnvironment->board.messages.isEmpty());
    QVERIFY(mServer.requests().isEmpty());
    QVERIFY(publisher.workingFolder().isEmpty());
    QVERIFY(packageFile().isEmpty());
}

void tst_OvDocumentPublisher::remoteStartFileGetsNoScript()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Remote"), 1, false);
    QVERIFY(document);
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    QVERIFY(scene);
    // The package names a remote start file but still contains an index.html, which is the file
    // that must stay untouched.
    const QString package = makePackage(mTemp.filePath(QUuid::createUuid().toString()), "remote",
                                        "http://127.0.0.1:1/start.html", false);
    scene->addW3CWidget(QUrl::fromLocalFile(package));
    scene->setModified(true);
    OvPersistenceManager::instance()->persistDocumentScene(document, scene, 0);

    OvDocumentPublisher publisher(document);
    QTest::ignoreMessage(QtWarningMsg, "Remote Widget start file, cannot inject widget preferences and datastore entries");
    // Builds the package directly, so neither a dialog nor an answerer is needed and the working
    // folder can be read.
    QVERIFY(publisher.buildWebPackage());
    const QStringList widgets = QDir(publisher.workingFolder() + "/widgets").entryList({"*.wgt"}, QDir::Dirs);
    QCOMPARE(widgets.size(), 1);
    // Compared byte for byte, so not even the CRLF line ends may have been converted.
    QCOMPARE(readBytes(publisher.workingFolder() + "/widgets/" + widgets.first() + "/index.html"),
             readBytes(package + "/index.html"));
    const QJsonArray listed =
        QJsonDocument::fromJson(readBytes(publisher.workingFolder() + "/page001.json")).object().value("widgets").toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).toObject().value("startFile").toString(), QStringLiteral("http://127.0.0.1:1/start.html"));
}

void tst_OvDocumentPublisher::adaptor()
{
    OvWebPublisher publisher;
    QCOMPARE(publisher.displayName(), QStringLiteral("Publish Document on Tremando Web"));
    QCOMPARE(publisher.fileExtension(), QString());
    QVERIFY(!publisher.appliesTo(QModelIndex()));
    OvDocumentProxy *document = makeDocument(QStringLiteral("Maths"), QStringLiteral("Adapted"), 1, false);
    QVERIFY(document);
    // The document's own index can be published, the folder above it and an invalid index cannot.
    const QModelIndex index = OvPersistenceManager::instance()->documentTreeModel()->indexForProxy(document);
    QVERIFY(publisher.appliesTo(index));
    QVERIFY(!publisher.appliesTo(index.parent()));
    // A null document is ignored without a word to the user.
    publisher.exportDocument(nullptr);
    QVERIFY(mEnvironment->board.messages.isEmpty());
    // The colon becomes a hyphen, slash and backslash each become a dot.
    QCOMPARE(OvDocumentPublisher::packageName(QStringLiteral("Maths: 2/3\\4")), QStringLiteral("Maths- 2.3.4"));
    // Nine bytes give twelve characters without padding: "ann" is YW5u, ":pa" is OnBh and ":ss" is
    // OnNz.
    QCOMPARE(OvDocumentPublisher::encodeCredentials(QStringLiteral("ann:pa:ss")), QStringLiteral("YW5uOnBhOnNz"));
}

// Creates the QApplication that the dialogs need. The moc file is included below because the class
// with Q_OBJECT is declared in this source file.
QTEST_MAIN(tst_OvDocumentPublisher)
#include "tst_OvDocumentPublisher.moc"
