/*
 * Tests which cookies OvCookieJar takes, which it hands back, and what survives in its file for a
 * later run, including damaged files and files replaced by links or pipes. Each test starts from
 * an empty file and default policies. A jar writes on save() or as it goes, so the tests keep the
 * writing jar in a block of its own and read the file only afterwards, mostly through a new jar.
 * One test starts this same program again with "--probe" to have a separate process read the file.
 */
#include <QtTest>

#include <QApplication>
#include <QDataStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSettings>
#include <QWebSettings>
#include <QtEndian>

#include <sys/stat.h>

#include "../support/OvFixtureServer.h"
#include "../support/OvPlantedFile.h"
#include "app/OvSettings.h"
#include "browser/OvCookieJar.h"
#include "browser/OvNetworkAccessManager.h"

namespace {

// Has to run before the first settings are opened, since a QSettings built without arguments finds
// its file by these two names. The probe process calls it as well, so that it reads the cookie
// file the test process wrote.
void setUpNames()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Tremando IWB");
    QCoreApplication::setApplicationName("Tremando IWB");
}

QString cookieFile()
{
    return OvSettings::userDataDirectory() + "/cookies.ini";
}

// Waits for a reply of the given manager and returns its body.
QByteArray fetch(QNetworkAccessManager &manager, const QUrl &url)
{
    // The reply finishes from the event loop, so a spy made after get() still sees the signal. The
    // result of the wait is not looked at: after ten seconds without an end, the body is whatever
    // has arrived, possibly nothing.
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// What the fixture server's echo says the request carried as cookies.
QString cookieHeaderOf(const QByteArray &echo)
{
    return OvFixtureServer::headers(QJsonDocument::fromJson(echo).object()).value("cookie");
}

// A fresh process with the application's shared manager, as a later run of
// the program: asks the echo of the address given and prints the Cookie
// header the server received.
int probe(int argc, char **argv)
{
    // Needs the address in argv[2]; main checks the count before calling. An empty echo gives exit
    // code 1, so a request that failed can be told from one that merely carried no cookies.
    QApplication app(argc, argv);
    setUpNames();
    const QByteArray echo = fetch(*OvNetworkAccessManager::defaultAccessManager(), QUrl(QString::fromLocal8Bit(argv[2])));
    QTextStream(stdout) << "cookie=" << cookieHeaderOf(echo) << "\n";
    return echo.isEmpty() ? 1 : 0;
}

QNetworkCookie cookie(const QByteArray &raw)
{
    // Takes the text of a Set-Cookie header. value(0) gives a default cookie when nothing could be
    // parsed, where an index would run off the empty list.
    const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(raw);
    return parsed.value(0);
}

// Keeps the order of the list, so a comparison with the result checks the order of the cookies
// too.
QStringList names(const QList<QNetworkCookie> &cookies)
{
    QStringList list;
    for (const QNetworkCookie &c : cookies)
        list << QString::fromUtf8(c.name());
    return list;
}

} // namespace

class tst_OvCookieJar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keepsPersistentCookiesForTheNextRun();
    void acceptance_data();
    void acceptance();
    void privateBrowsing();
    void timeLimit();
    void savePurgesExpiredCookies();
    void policiesAndExceptionsAreStored();
    void unknownPolicyNames();
    void keepUntilExit();
    void otherCookieListVersionIsIgnored();
    void unparsableSavedCookie();
    void damagedListKeepsEveryReadableCookie_data();
    void damagedListKeepsEveryReadableCookie();
    void fileCutShortKeepsTheCookiesBeforeTheCut();
    void savesNeverWriteThroughWhatIsPlanted_data();
    void savesNeverWriteThroughWhatIsPlanted();
    void fileIsTheUsersAlone();

private:
    // The cookies stored in the file, as a fresh reader finds them.
    static QList<QNetworkCookie> storedCookies();
};

void tst_OvCookieJar::initTestCase()
{
    setUpNames();
    OvSettings::settings();
}

// Two stores have to be emptied: the file holds the cookies and the exception lists, the "cookies"
// group of the default settings holds the two policies. A policy left there by one test would
// decide what the next test's jar accepts.
void tst_OvCookieJar::init()
{
    QFile::remove(cookieFile());
    QSettings().remove("cookies");
}

// The attribute is global to the process. A failed check leaves privateBrowsing() before it
// switches the attribute off, and every later jar would then appear empty; this runs after failed
// tests too.
void tst_OvCookieJar::cleanup()
{
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, false);
}

QList<QNetworkCookie> tst_OvCookieJar::storedCookies()
{
    OvCookieJar reader;
    return reader.cookiesForUrl(QUrl("http://127.0.0.1/"));
}

void tst_OvCookieJar::keepsPersistentCookiesForTheNextRun()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    {
        QNetworkAccessManager manager;
        // A proxy configured on the machine must not come between the test and its local server.
        manager.setProxy(QNetworkProxy::NoProxy);
        auto *jar = new OvCookieJar;
        // The manager takes ownership of the jar, so the jar goes with the manager at the end of
        // the block.
        manager.setCookieJar(jar);
        // Each cookie is encoded because its own "=" and ";" stand inside a query value. The first
        // has a Max-Age of one day and is persistent; the second has none and is a session cookie.
        const QString set = "/set-cookie?c=" + QUrl::toPercentEncoding("keep=1; Max-Age=86400; Path=/")
                            + "&c=" + QUrl::toPercentEncoding("gone=2; Path=/");
        fetch(manager, server.url(set));
        // Within the run both cookies go back to the server; only the file checked below tells
        // them apart.
        QCOMPARE(cookieHeaderOf(fetch(manager, server.url("/echo"))), QString("keep=1; gone=2"));
        // Written by the jar's own saver as the jar goes.
    }
    QVERIFY(QFile::exists(cookieFile()));
    QCOMPARE(names(storedCookies()), QStringList{"keep"});

    // The running program itself, started again: main sends it into probe() because of the first
    // argument.
    QProcess next;
    next.start(QCoreApplication::applicationFilePath(), {"--probe", server.url("/echo").toString()});
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    // The first "cookie=" is the probe's own label, the rest is the header the server received.
    // The session cookie "gone" is not in it.
    QCOMPARE(QString::fromUtf8(next.readAllStandardOutput()).trimmed(), QString("cookie=keep=1"));
}

void tst_OvCookieJar::acceptance_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("listedHost");
    QTest::addColumn<QByteArray>("setCookie");
    QTest::addColumn<bool>("stored");

    const int always = OvCookieJar::AcceptAlways, never = OvCookieJar::AcceptNever;
    const int navigated = OvCookieJar::AcceptOnlyFromSitesNavigatedTo;
    const QByteArray plain = "a=1; Max-Age=600";
    QTest::newRow("default policy") << navigated << "" << "" << plain << true;
    QTest::newRow("always") << always << "" << "" << plain << true;
    QTest::newRow("always, host blocked") << always << "block" << "www.example.org" << plain << false;
    QTest::newRow("always, parent blocked: lookups are exact") << always << "block" << "example.org" << plain << true;
    QTest::newRow("never") << never << "" << "" << plain << false;
    QTest::newRow("never, host allowed") << never << "allow" << "www.example.org" << plain << true;
    QTest::newRow("never, host allowed for the session") << never << "allowForSession" << "www.example.org" << plain << true;
    QTest::newRow("never, host blocked") << never << "block" << "www.example.org" << plain << false;
    QTest::newRow("own domain") << always << "" << "" << QByteArray("a=1; Domain=example.org") << true;
    // A site may widen its cookie to a parent domain, as in the row above, but may not set one for
    // a foreign domain, even when everything is accepted.
    QTest::newRow("always, another site's domain") << always << "" << "" << QByteArray("a=1; Domain=other.net") << false;
    QTest::newRow("default, another site's domain") << navigated << "" << "" << QByteArray("a=1; Domain=other.net") << false;
}

void tst_OvCookieJar::acceptance()
{
    QFETCH(int, policy);
    QFETCH(QString, list);
    QFETCH(QString, listedHost);
    QFETCH(QByteArray, setCookie);
    QFETCH(bool, stored);

    OvCookieJar jar;
    jar.setAcceptPolicy(OvCookieJar::AcceptPolicy(policy));
    // The host is put between two others in descending order, so the lookup has to find it
    // whatever order the caller passes the list in.
    if (list == "block")
        jar.setBlockedCookies({"zzz.example", listedHost, "aaa.example"});
    else if (list == "allow")
        jar.setAllowedCookies({"zzz.example", listedHost, "aaa.example"});
    else if (list == "allowForSession")
        jar.setAllowForSessionCookies({"zzz.example", listedHost, "aaa.example"});

    const QUrl url("http://www.example.org/page");
    // Made after the policy and the lists are set, so it counts only what setCookiesFromUrl()
    // emits: one signal for a stored cookie, none for a refused one.
    QSignalSpy changed(&jar, &OvCookieJar::cookiesChanged);
    QCOMPARE(jar.setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), url), stored);
    QCOMPARE(changed.count(), stored ? 1 : 0);
    QCOMPARE(jar.cookiesForUrl(url).size(), stored ? 1 : 0);
    QCOMPARE(jar.cookiesForUrl(QUrl("http://www.other.net/")).size(), 0);
}

// Private browsing hides the cookies the jar already has and refuses new ones, but deletes
// nothing. Once it is off, "before" is back alone, which shows that "during" was not merely held
// back.
void tst_OvCookieJar::privateBrowsing()
{
    OvCookieJar jar;
    const QUrl url("http://www.example.org/");
    QVERIFY(jar.setCookiesFromUrl({cookie("before=1; Max-Age=600")}, url));
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, true);
    QVERIFY(jar.cookiesForUrl(url).isEmpty());
    QVERIFY(!jar.setCookiesFromUrl({cookie("during=1; Max-Age=600")}, url));
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, false);
    QCOMPARE(names(jar.cookiesForUrl(url)), QStringList{"before"});
}

// The time limit is 90 days: a cookie asking for 365 is shortened to 90, one asking for 7 keeps
// its date, and a session cookie is not given one.
void tst_OvCookieJar::timeLimit()
{
    OvCookieJar jar;
    jar.setKeepPolicy(OvCookieJar::KeepUntilTimeLimit);
    const QUrl url("http://www.example.org/");
    const QDateTime now = QDateTime::currentDateTime();
    QNetworkCookie year = cookie("year=1");
    year.setExpirationDate(now.addDays(365));
    QNetworkCookie week = cookie("week=1");
    week.setExpirationDate(now.addDays(7));
    QVERIFY(jar.setCookiesFromUrl({year, week, cookie("session=1")}, url));

    QHash<QString, QNetworkCookie> byName;
    for (const QNetworkCookie &c : jar.cookiesForUrl(url))
        byName.insert(QString::fromUtf8(c.name()), c);
    QCOMPARE(byName.size(), 3);
    // The jar takes the current time itself, a little after the test did, so the shortened date is
    // compared with a minute's tolerance. The untouched date below must match exactly.
    QVERIFY(qAbs(byName["year"].expirationDate().secsTo(now.addDays(90))) < 60);
    QCOMPARE(byName["week"].expirationDate(), week.expirationDate());
    QVERIFY(byName["session"].isSessionCookie());
}

void tst_OvCookieJar::savePurgesExpiredCookies()
{
    OvCookieJar jar;
    const QUrl url("http://127.0.0.1/");
    QNetworkCookie soon = cookie("soon=1");
    soon.setExpirationDate(QDateTime::currentDateTime().addSecs(1));
    QVERIFY(jar.setCookiesFromUrl({soon, cookie("later=1; Max-Age=600"), cookie("session=1")}, url));
    // Half a second beyond the expiry of "soon", so that it is in the past when save() looks.
    QTest::qWait(1500);
    QSignalSpy changed(&jar, &OvCookieJar::cookiesChanged);
    jar.save();
    QCOMPARE(changed.count(), 1);
    // The session cookie stays in memory and is left out of the file only.
    QCOMPARE(names(jar.cookiesForUrl(url)), (QStringList{"later", "session"}));
    QCOMPARE(names(storedCookies()), QStringList{"later"});
}

// Checks both stores directly and then through a new jar: the exceptions are in the cookie file,
// the policies are in the default settings under the names of their enum values. The block list is
// given as b, a and comes back sorted as a, b.
void tst_OvCookieJar::policiesAndExceptionsAreStored()
{
    {
        OvCookieJar jar;
        jar.setAcceptPolicy(OvCookieJar::AcceptNever);
        jar.setKeepPolicy(OvCookieJar::KeepUntilTimeLimit);
        jar.setBlockedCookies({"b.example", "a.example"});
        jar.setAllowedCookies({"allowed.example"});
        jar.setAllowForSessionCookies({"session.example"});
        jar.save();
    }
    QSettings file(cookieFile(), QSettings::IniFormat);
    QCOMPARE(file.value("Exceptions/block").toStringList(), (QStringList{"a.example", "b.example"}));
    QCOMPARE(file.value("Exceptions/allow").toStringList(), QStringList{"allowed.example"});
    QCOMPARE(file.value("Exceptions/allowForSession").toStringList(), QStringList{"session.example"});
    QSettings defaults;
    QCOMPARE(defaults.value("cookies/acceptCookies").toString(), QString("AcceptNever"));
    QCOMPARE(defaults.value("cookies/keepCookiesUntil").toString(), QString("KeepUntilTimeLimit"));

    OvCookieJar next;
    QCOMPARE(next.acceptPolicy(), OvCookieJar::AcceptNever);
    QCOMPARE(next.keepPolicy(), OvCookieJar::KeepUntilTimeLimit);
    QCOMPARE(next.blockedCookies(), (QStringList{"a.example", "b.example"}));
}

// A name in the settings that matches no policy falls back to the default: cookies from visited
// sites, kept until they expire.
void tst_OvCookieJar::unknownPolicyNames()
{
    QSettings defaults;
    defaults.setValue("cookies/acceptCookies", "Sometimes");
    defaults.setValue("cookies/keepCookiesUntil", "Forever");
    defaults.sync();
    OvCookieJar jar;
    QCOMPARE(jar.acceptPolicy(), OvCookieJar::AcceptOnlyFromSitesNavigatedTo);
    QCOMPARE(jar.keepPolicy(), OvCookieJar::KeepUntilExpire);
}

void tst_OvCookieJar::keepUntilExit()
{
    const QUrl url("http://127.0.0.1/");
    {
        OvCookieJar jar;
        QVERIFY(jar.setCookiesFromUrl({cookie("kept=1; Max-Age=600")}, url));
        jar.save();
    }
    QCOMPARE(names(storedCookies()), QStringList{"kept"});
    // Changed in the settings and not through a jar, as if chosen in an earlier run; the next jar
    // finds it when it loads.
    QSettings().setValue("cookies/keepCookiesUntil", "KeepUntilExit");
    {
        OvCookieJar jar;
        // Dropped as the policy is read ...
        QVERIFY(jar.cookiesForUrl(url).isEmpty());
        QVERIFY(jar.setCookiesFromUrl({cookie("run=1; Max-Age=600")}, url));
    }
    // ... and nothing of the run survives it.
    QSettings().setValue("cookies/keepCookiesUntil", "KeepUntilExpire");
    // The policy was put back first because the reading jar obeys it too: under KeepUntilExit it
    // would drop the cookies itself, and the list would be empty whatever the file held.
    QVERIFY(storedCookies().isEmpty());
}

void tst_OvCookieJar::otherCookieListVersionIsIgnored()
{
    {
        OvCookieJar jar;
        QVERIFY(jar.setCookiesFromUrl({cookie("kept=1; Max-Age=600")}, QUrl("http://127.0.0.1/")));
        jar.save();
    }
    QCOMPARE(storedCookies().size(), 1);

    // The same file with the list's version 22 in place of 23.
    QFile file(cookieFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The settings write the bytes as escapes. The first zero ends the type name, the next three
    // and \x17 are the version as a big-endian number, 0x17 being 23. \x16 is 22 and just as long,
    // so the file keeps its size.
    const QByteArray version23 = "QList<QNetworkCookie>\\0\\0\\0\\0\\x17";
    // Exactly one match is required; with none, the replacement would change nothing and the test
    // would be reading an intact file.
    QCOMPARE(text.count(version23), 1);
    text.replace(version23, "QList<QNetworkCookie>\\0\\0\\0\\0\\x16");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // The settings of this process keep the file read last and read it again
    // only when its size or time changed; the size is the same, and a rewrite
    // within the same clock tick keeps the time. The text goes out first, or
    // its write at closing would set the time again.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();

    QVERIFY(storedCookies().isEmpty());
}

void tst_OvCookieJar::unparsableSavedCookie()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Version 23, a count of two, then each cookie as QDataStream writes a byte array: a
        // length of four bytes followed by the text.
        out << quint32(23) << quint32(2) << QByteArray("good=1; expires=Fri, 01-Jan-2100 00:00:00 GMT")
            << QByteArray("=secretvalue");
    }
    QDataStream in(bytes);
    // "=secretvalue" has no name and is 12 bytes long. The warning gives that length and not the
    // text, so a cookie's value does not reach the log. The test also fails if the warning is
    // missing.
    QTest::ignoreMessage(QtWarningMsg, "CookieJar: Unable to parse saved cookie: 12 bytes");
    QCOMPARE(names(OvCookieJar::readCookieList(in)), QStringList{"good"});
}

namespace {

const QByteArray cookieA = "a=1; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=127.0.0.1; path=/";
const QByteArray cookieB = "b=2; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=127.0.0.1; path=/";
const QByteArray cookieC = "c=3; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=127.0.0.1; path=/";

// Big-endian, as QDataStream reads numbers by default: 3 becomes 00 00 00 03.
QByteArray lengthOf(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

// The bytes that writing raw to a QDataStream would give, built by hand so that a test can damage
// the length and the text separately.
QByteArray cookieRecord(const QByteArray &raw)
{
    return lengthOf(quint32(raw.size())) + raw;
}

} // namespace

void tst_OvCookieJar::damagedListKeepsEveryReadableCookie_data()
{
    // The list's version, its count and the records of a, b and c, damaged
    // in or around the record of b.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("kept");
    const QByteArray head = lengthOf(23) + lengthOf(3);
    const QByteArray a = cookieRecord(cookieA);
    const QByteArray b = cookieRecord(cookieB);
    const QByteArray c = cookieRecord(cookieC);
    const QStringList aAndC{"a", "c"};
    QTest::newRow("whole") << head + a + b + c << QStringList{"a", "b", "c"};
    // A length of about two billion bytes, far more than the list has. The reader must neither
    // trust it nor give up on c behind it.
    QTest::newRow("length of b leading past the end") << head + a + lengthOf(0x7f000000) + cookieB + c << aAndC;
    // Each cookie text is 68 bytes, so this length says 71. Reading b by it swallows three of the
    // four length bytes of c, and going on from there would miss the start of c.
    QTest::newRow("length of b leading into c")
        << head + a + lengthOf(quint32(cookieB.size() + 3)) + cookieB + c << aAndC;
    // The length of b still says 68 while 48 bytes are left, so b reaches 20 bytes into the record
    // of c.
    QTest::newRow("b cut short") << head + a + b.left(b.size() - 20) + c << aAndC;
    // Here the lengths are right and only the text is bad: two letters of "expires" become control
    // bytes. The cookie is refused for its content.
    QTest::newRow("control bytes in b") << head + a + cookieRecord(QByteArray(cookieB).replace(10, 2, "\x01\x02")) + c
                                        << aAndC;
    // The size is given because the bytes contain zeros, where a plain literal would end. Read
    // together with the first zero of b's length they make 0x05000000, a length past the end; b
    // must still be found three bytes further on.
    QTest::newRow("stray bytes before b") << head + a + QByteArray("\x05\x00\x00", 3) + b + c
                                          << QStringList{"a", "b", "c"};
    // The count says one, yet all three are expected: it does not limit what is read.
    QTest::newRow("count too small") << lengthOf(23) + lengthOf(1) + a + b + c << QStringList{"a", "b", "c"};
    QTest::newRow("list cut in c") << head + a + b + c.left(c.size() / 2) << QStringList{"a", "b"};
}

void tst_OvCookieJar::damagedListKeepsEveryReadableCookie()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, kept);
    QDataStream in(list);
    QCOMPARE(names(OvCookieJar::readCookieList(in)), kept);
}

void tst_OvCookieJar::fileCutShortKeepsTheCookiesBeforeTheCut()
{
    {
        OvCookieJar jar;
        QVERIFY(jar.setCookiesFromUrl({cookie(cookieA), cookie(cookieB), cookie(cookieC)}, QUrl("http://127.0.0.1/")));
        jar.save();
    }
    QCOMPARE(names(storedCookies()), (QStringList{"a", "b", "c"}));
    QFile file(cookieFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    // Cut within the record of c (whose first letter the settings write as
    // a hexadecimal escape): the end of the list and of the file are lost.
    const int cut = text.indexOf("\\x63=3") + 20;
    // indexOf() gives -1 when the text is not found, which would make the cut 19; the check then
    // stops the test before the file is cut at a meaningless place.
    QVERIFY(cut > 20);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text.left(cut)), qint64(cut));
    // The settings of this process read the file again only when its size
    // or time changed.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(names(storedCookies()), (QStringList{"a", "b"}));
}

// Each kind is tried at two moments: before the jar reads the file, and between its reading and
// its save, when the jar has already seen a harmless path.
void tst_OvCookieJar::savesNeverWriteThroughWhatIsPlanted_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("link before the start") << int(OvPlantedFile::LinkToOutsideFile) << true;
    QTest::newRow("link before the save") << int(OvPlantedFile::LinkToOutsideFile) << false;
    QTest::newRow("pipe before the start") << int(OvPlantedFile::NamedPipe) << true;
    QTest::newRow("pipe before the save") << int(OvPlantedFile::NamedPipe) << false;
}

void tst_OvCookieJar::savesNeverWriteThroughWhatIsPlanted()
{
    QFETCH(int, kind);
    QFETCH(bool, beforeStart);
    OvPlantedFile planted(cookieFile(), OvPlantedFile::Kind(kind));
    if (beforeStart)
        QVERIFY(planted.plant());
    {
        OvCookieJar jar;
        // Reading the file first: a pipe in its place keeps nobody waiting.
        QVERIFY(jar.cookiesForUrl(QUrl("http://127.0.0.1/")).isEmpty());
        if (!beforeStart)
            QVERIFY(planted.plant());
        QVERIFY(jar.setCookiesFromUrl({cookie(cookieA)}, QUrl("http://127.0.0.1/")));
        jar.save();
    }
    QString why;
    // Two things are required of the save: what was planted is unchanged, and an ordinary file now
    // stands at the path. The last check then shows that the cookie really went into that file.
    QVERIFY2(planted.untouched(&why), qPrintable(why));
    QVERIFY(planted.replacedByRegularFile());
    QCOMPARE(names(storedCookies()), QStringList{"a"});
}

void tst_OvCookieJar::fileIsTheUsersAlone()
{
    {
        OvCookieJar jar;
        QVERIFY(jar.setCookiesFromUrl({cookie(cookieA)}, QUrl("http://127.0.0.1/")));
        jar.save();
    }
    // Octal: read and write for the owner, nothing for the group and others.
    QCOMPARE(OvPlantedFile::permissionsAt(cookieFile()), 0600);
    // A file an older run left open to all is closed to others.
    QVERIFY(::chmod(QFile::encodeName(cookieFile()).constData(), 0644) == 0);
    // Loading the list is enough to bring 0644 back to 0600; no cookie is set or changed in
    // between.
    QCOMPARE(names(storedCookies()), QStringList{"a"});
    QCOMPARE(OvPlantedFile::permissionsAt(cookieFile()), 0600);
}

// Written out instead of using QTEST_MAIN because the probe has to branch off before QtTest reads
// the arguments, and before a QApplication exists, since probe() creates its own.
int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--probe") == 0)
        return probe(argc, argv);
    QApplication app(argc, argv);
    tst_OvCookieJar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OvCookieJar.moc"
