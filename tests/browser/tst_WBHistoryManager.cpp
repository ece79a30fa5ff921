#include <QtTest>

#include <QSettings>
#include <QWebSettings>
#include <QtEndian>

#include <sys/stat.h>

#include "../support/OvPlantedFile.h"
#include "app/OvSettings.h"
#include "browser/OvAutoSaver.h"
#include "browser/OvBrowserState.h"
#include "browser/OvHistoryFile.h"
#include "browser/WBHistoryManager.h"

namespace {

// One record of the history file as read here, byte by byte, without the
// program's reader: a 32-bit big-endian length, then the version, the URL
// and the title as UTF-16 strings and the visit time as julian day,
// milliseconds of the day and time spec.
struct Record
{
    quint32 version = 0;
    QString url;
    QDateTime time;
    QString title;
};

class Bytes
{
public:
    explicit Bytes(const QByteArray &data)
        : mData(data)
    {
    }
    bool atEnd() const { return mPos >= mData.size(); }
    bool ok() const { return mOk; }
    template<typename T>
    T number()
    {
        if (mPos + int(sizeof(T)) > mData.size()) {
            mOk = false;
            return T();
        }
        const T value = qFromBigEndian<T>(mData.constData() + mPos);
        mPos += int(sizeof(T));
        return value;
    }
    QByteArray bytes(quint32 length)
    {
        if (mPos + qint64(length) > mData.size()) {
            mOk = false;
            return QByteArray();
        }
        const QByteArray part = mData.mid(mPos, int(length));
        mPos += int(length);
        return part;
    }
    QString string()
    {
        const quint32 length = number<quint32>();
        if (length == 0xffffffff)
            return QString();
        const QByteArray utf16 = bytes(length);
        QString text;
        for (int i = 0; i + 1 < utf16.size(); i += 2)
            text += QChar(qFromBigEndian<quint16>(utf16.constData() + i));
        return text;
    }

private:
    QByteArray mData;
    int mPos = 0;
    bool mOk = true;
};

QList<Record> readRecords(const QString &path, bool *whole = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Bytes in(file.readAll());
    QList<Record> records;
    while (!in.atEnd()) {
        const quint32 length = in.number<quint32>();
        // The length of an empty (null) array.
        if (length == 0xffffffff)
            continue;
        Bytes fields(in.bytes(length));
        if (!in.ok())
            break;
        Record record;
        record.version = fields.number<quint32>();
        record.url = fields.string();
        const QDate date = QDate::fromJulianDay(fields.number<qint64>());
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(fields.number<quint32>()));
        const qint8 spec = fields.number<qint8>();
        record.time = QDateTime(date, time, Qt::TimeSpec(spec));
        record.title = fields.string();
        records << record;
    }
    if (whole)
        *whole = in.ok();
    return records;
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(text.size() * 2), bytes.data());
    for (const QChar c : text) {
        char unit[2];
        qToBigEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

template<typename T>
QByteArray bigEndian(T value)
{
    QByteArray bytes(int(sizeof(T)), '\0');
    qToBigEndian<T>(value, bytes.data());
    return bytes;
}

// A record as an older run of the program wrote it, made here by hand.
QByteArray record(const QString &url, const QDateTime &time, const QString &title = QString(), quint32 version = 23)
{
    const QByteArray fields = bigEndian<quint32>(version) + utf16(url) + bigEndian<qint64>(time.date().toJulianDay())
                              + bigEndian<quint32>(quint32(time.time().msecsSinceStartOfDay()))
                              + bigEndian<qint8>(qint8(time.timeSpec())) + utf16(title);
    return bigEndian<quint32>(quint32(fields.size())) + fields;
}

QStringList urls(const QList<Record> &records)
{
    QStringList list;
    for (const Record &r : records)
        list << r.url;
    return list;
}

QStringList urls(const QList<WBHistoryItem> &items)
{
    QStringList list;
    for (const WBHistoryItem &item : items)
        list << item.url;
    return list;
}

// What the auto saver would do a few seconds after the last change.
void savePending(WBHistoryManager &history)
{
    history.findChild<OvAutoSaver *>()->saveIfNecessary();
}

} // namespace

class tst_WBHistoryManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void visitLosesPasswordAndUpperCaseHost();
    void newVisitsAreAppended();
    void revisitedAddressIsAppendedAgain();
    void firstVisitWithTitleIsSaved();
    void expiryRewritesTheWholeFile();
    void expiresAtTheSameTimeOfDay();
    void expiryTimerWaitsAtMostAWeek_data();
    void expiryTimerWaitsAtMostAWeek();
    void limitZeroKeepsNothing();
    void unorderedFileIsReadSortedAndRewrittenInOrder();
    void damagedFileKeepsTheRecordsBeforeTheDamage_data();
    void damagedFileKeepsTheRecordsBeforeTheDamage();
    void damagedFileKeepsEveryReadableRecord_data();
    void damagedFileKeepsEveryReadableRecord();
    void savesNeverWriteThroughWhatIsPlanted_data();
    void savesNeverWriteThroughWhatIsPlanted();
    void fileIsTheUsersAlone();
    void fileTooLargeToReadIsLeftAsItIs();
    void privateBrowsingRecordsNothing();
    void clearLeavesAnEmptyFile();
    void unusableFile();
    void historyLimitIsASetting();
    void titleUpdates();

private:
    WBHistoryManager::Clock clock()
    {
        return [this]() { return mNow; };
    }
    static QString historyFile() { return OvBrowserState::folder() + "/history"; }
    static void writeFile(const QByteArray &bytes)
    {
        QFile file(historyFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray fileBytes()
    {
        QFile file(historyFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QDateTime mNow;
};

void tst_WBHistoryManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
    QDir().mkpath(OvBrowserState::folder());
}

void tst_WBHistoryManager::init()
{
    mNow = QDateTime(QDate(2024, 3, 4), QTime(10, 0));
    QFile::remove(historyFile());
    QDir(historyFile()).removeRecursively();
    QSettings().remove(WBHistoryManager::settingsGroup);
}

void tst_WBHistoryManager::cleanup()
{
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, false);
}

void tst_WBHistoryManager::visitLosesPasswordAndUpperCaseHost()
{
    WBHistoryManager history(nullptr, clock());
    history.addHistoryEntry("http://Ann:Secret@WWW.Example.COM/Path?q=1");
    QCOMPARE(history.entries().size(), 1);
    const WBHistoryItem item = history.entries().first();
    QCOMPARE(item.url, QString("http://Ann@www.example.com/Path?q=1"));
    QCOMPARE(item.dateTime, mNow);
    QVERIFY(item.title.isEmpty());
    QVERIFY(history.historyContains(item.url));
    QVERIFY(!history.historyContains("http://www.example.com/"));

    savePending(history);
    const QList<Record> records = readRecords(historyFile());
    QCOMPARE(urls(records), QStringList{item.url});
    QVERIFY(!fileBytes().contains(utf16("Secret").mid(4)));
}

void tst_WBHistoryManager::newVisitsAreAppended()
{
    // A foreign record among them: a rewrite would drop it.
    const QByteArray before = record("http://a.test/", mNow.addDays(-2), "A")
                              + record("http://foreign.test/", mNow.addDays(-2), "F", 22)
                              + record("http://b.test/", mNow.addDays(-1), "B");
    writeFile(before);
    {
        WBHistoryManager history(nullptr, clock());
        QCOMPARE(urls(history.entries()), (QStringList{"http://b.test/", "http://a.test/"}));
        for (const char *url : {"http://c.test/", "http://d.test/", "http://e.test/"}) {
            mNow = mNow.addSecs(60);
            history.addHistoryEntry(url);
        }
        savePending(history);
    }
    const QByteArray after = fileBytes();
    QVERIFY(after.startsWith(before));
    bool whole = false;
    const QList<Record> records = readRecords(historyFile(), &whole);
    QVERIFY(whole);
    QCOMPARE(records.size(), 6);
    const QList<Record> appended = records.mid(3);
    QCOMPARE(urls(appended), (QStringList{"http://c.test/", "http://d.test/", "http://e.test/"}));
    for (int i = 0; i < appended.size(); ++i) {
        QCOMPARE(appended.at(i).version, quint32(23));
        QCOMPARE(appended.at(i).time, QDateTime(QDate(2024, 3, 4), QTime(10, 1 + i)));
        QVERIFY(appended.at(i).title.isEmpty());
    }
}

void tst_WBHistoryManager::revisitedAddressIsAppendedAgain()
{
    // The file's last visit is known by address and time: a later visit of
    // the same address is not taken for it.
    WBHistoryManager history(nullptr, clock());
    history.addHistoryEntry("http://a.test/");
    savePending(history);
    mNow = mNow.addSecs(1);
    history.addHistoryEntry("http://b.test/");
    mNow = mNow.addSecs(1);
    history.addHistoryEntry("http://a.test/");
    savePending(history);
    QCOMPARE(urls(readRecords(historyFile())), (QStringList{"http://a.test/", "http://b.test/", "http://a.test/"}));

    WBHistoryManager reread(nullptr, clock());
    QCOMPARE(reread.entries(), history.entries());
}

void tst_WBHistoryManager::firstVisitWithTitleIsSaved()
{
    // The browser sets the title of every page it loads, usually before the
    // history is saved.
    WBHistoryManager history(nullptr, clock());
    history.addHistoryEntry("http://a.test/");
    history.updateEntryTitle(QUrl("http://a.test/"), "Page A");
    savePending(history);
    const QList<Record> records = readRecords(historyFile());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().url, QString("http://a.test/"));
    QCOMPARE(records.first().title, QString("Page A"));
}

void tst_WBHistoryManager::expiryRewritesTheWholeFile()
{
    writeFile(record("http://old.test/", mNow.addDays(-40)) + record("http://foreign.test/", mNow.addDays(-5), "", 22)
              + record("http://recent.test/", mNow.addDays(-10), "R"));
    {
        // The visit past the limit goes at once and the file is written again.
        WBHistoryManager history(nullptr, clock());
        QCOMPARE(urls(history.entries()), QStringList{"http://recent.test/"});
        savePending(history);
        const QList<Record> records = readRecords(historyFile());
        QCOMPARE(urls(records), QStringList{"http://recent.test/"});
        QCOMPARE(records.first().title, QString("R"));

        // And while the program runs, when the clock passes its expiry.
        QSignalSpy removed(&history, &WBHistoryManager::entryRemoved);
        mNow = mNow.addDays(21);
        QVERIFY(history.findChild<QTimer *>()->isActive());
        QMetaObject::invokeMethod(&history, "checkForExpired");
        QCOMPARE(removed.size(), 1);
        QVERIFY(history.entries().isEmpty());
        savePending(history);
    }
    QVERIFY(QFileInfo::exists(historyFile()));
    QCOMPARE(QFileInfo(historyFile()).size(), 0);
}

void tst_WBHistoryManager::expiresAtTheSameTimeOfDay()
{
    const QDateTime visit(QDate(2024, 2, 1), QTime(10, 0));
    writeFile(record("http://a.test/", visit));
    mNow = visit.addDays(29);
    WBHistoryManager history(nullptr, clock());
    auto *timer = history.findChild<QTimer *>();
    QCOMPARE(history.entries().size(), 1);
    QCOMPARE(timer->interval(), 24 * 3600 * 1000);

    mNow = visit.addDays(30).addSecs(-1);
    QMetaObject::invokeMethod(&history, "checkForExpired");
    QCOMPARE(history.entries().size(), 1);
    QCOMPARE(timer->interval(), 1000);

    mNow = visit.addDays(30);
    QMetaObject::invokeMethod(&history, "checkForExpired");
    QVERIFY(history.entries().isEmpty());
}

void tst_WBHistoryManager::expiryTimerWaitsAtMostAWeek_data()
{
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expectedMs");
    const qint64 day = 24 * 3600;
    QTest::newRow("an hour left") << qint64(30 * day - 3600) << 30 << 3600 * 1000;
    QTest::newRow("a week left") << qint64(23 * day) << 30 << 604800 * 1000;
    // Seven calendar days ahead, but more than a week of seconds (at 23:00).
    QTest::newRow("7 days 13 hours left") << qint64(23 * day - 13 * 3600) << 30 << 604800 * 1000;
    QTest::newRow("a visit from the future") << qint64(-400 * day) << 30 << 604800 * 1000;
    QTest::newRow("kept for ever") << qint64(400 * day) << -1 << -1;
}

void tst_WBHistoryManager::expiryTimerWaitsAtMostAWeek()
{
    QFETCH(qint64, ageSeconds);
    QFETCH(int, limit);
    QFETCH(int, expectedMs);
    QSettings().setValue("history/historyLimit", limit);
    writeFile(record("http://a.test/", mNow.addSecs(-ageSeconds)));
    WBHistoryManager history(nullptr, clock());
    QCOMPARE(history.entries().size(), 1);
    auto *timer = history.findChild<QTimer *>();
    QCOMPARE(timer->isActive() ? timer->interval() : -1, expectedMs);
}

void tst_WBHistoryManager::limitZeroKeepsNothing()
{
    QSettings().setValue("history/historyLimit", 0);
    WBHistoryManager history(nullptr, clock());
    QCOMPARE(history.historyLimit(), 0);
    history.addHistoryEntry("http://a.test/");
    QVERIFY(history.entries().isEmpty());
}

void tst_WBHistoryManager::unorderedFileIsReadSortedAndRewrittenInOrder()
{
    const QDateTime t1 = mNow.addDays(-3);
    const QDateTime t2 = mNow.addDays(-2);
    const QDateTime t3 = mNow.addDays(-1);
    // Two identical records in a row count once; a second visit of an
    // address at another time is a visit of its own.
    writeFile(record("http://two.test/", t2) + record("http://one.test/", t1) + record("http://one.test/", t1)
              + record("http://three.test/", t3) + record("http://two.test/", t3.addSecs(60)));
    {
        WBHistoryManager history(nullptr, clock());
        QCOMPARE(urls(history.entries()),
                 (QStringList{"http://two.test/", "http://three.test/", "http://two.test/", "http://one.test/"}));
        savePending(history);
    }
    const QList<Record> records = readRecords(historyFile());
    QCOMPARE(urls(records),
             (QStringList{"http://one.test/", "http://two.test/", "http://three.test/", "http://two.test/"}));
    for (int i = 1; i < records.size(); ++i)
        QVERIFY(records.at(i - 1).time <= records.at(i).time);
}

void tst_WBHistoryManager::damagedFileKeepsTheRecordsBeforeTheDamage_data()
{
    QTest::addColumn<QByteArray>("damage");
    const QByteArray next = record("http://lost.test/", mNow.addDays(-1));
    QTest::newRow("record cut short") << next.left(next.size() - 5);
    QTest::newRow("length cut short") << next.left(2);
    QByteArray huge = next;
    huge[0] = char(0x7f);
    QTest::newRow("garbled length") << huge;
    // A length of 0xffffffff is an empty array: skipped, not damage.
    QTest::newRow("null record") << bigEndian<quint32>(0xffffffff) + next;
}

void tst_WBHistoryManager::damagedFileKeepsTheRecordsBeforeTheDamage()
{
    QFETCH(QByteArray, damage);
    const bool damaged = !damage.startsWith(bigEndian<quint32>(0xffffffff));
    writeFile(record("http://a.test/", mNow.addDays(-3)) + record("http://b.test/", mNow.addDays(-2)) + damage);
    {
        WBHistoryManager history(nullptr, clock());
        QCOMPARE(urls(history.entries()), damaged ? (QStringList{"http://b.test/", "http://a.test/"})
                                                  : (QStringList{"http://lost.test/", "http://b.test/", "http://a.test/"}));
        // The damaged file is written again whole; a new visit then lands
        // after records that read.
        savePending(history);
        history.addHistoryEntry("http://c.test/");
        savePending(history);
    }
    bool whole = false;
    const QList<Record> records = readRecords(historyFile(), &whole);
    QVERIFY(whole);
    QCOMPARE(urls(records).last(), QString("http://c.test/"));
    QCOMPARE(records.size(), damaged ? 3 : 4);
}

void tst_WBHistoryManager::damagedFileKeepsEveryReadableRecord_data()
{
    // The damage lies between the records of a.test and c.test, in the
    // record of b.test or in place of it.
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QStringList>("kept");
    const QByteArray b = record("http://b.test/", mNow.addDays(-2), "B");
    const QStringList aAndC{"http://c.test/", "http://a.test/"};
    QByteArray garbled = b;
    garbled[0] = char(0x7f);
    QTest::newRow("length leading past the end") << garbled << aAndC;
    QByteArray tooLong = b;
    qToBigEndian<quint32>(quint32(b.size() - 4 + 6), tooLong.data());
    // The record's fields read whole; only what follows them was lost.
    QTest::newRow("length leading into the next record")
        << tooLong << QStringList{"http://c.test/", "http://b.test/", "http://a.test/"};
    QByteArray tooShort = b;
    qToBigEndian<quint32>(quint32(b.size() - 4 - 6), tooShort.data());
    QTest::newRow("length stopping inside the record") << tooShort << aAndC;
    QTest::newRow("record cut short") << b.left(b.size() - 9) << aAndC;
    QTest::newRow("stray bytes") << QByteArray("\x01\x02\x03\x00\x00\x00", 6) + b
                                 << QStringList{"http://c.test/", "http://b.test/", "http://a.test/"};
}

void tst_WBHistoryManager::damagedFileKeepsEveryReadableRecord()
{
    QFETCH(QByteArray, damage);
    QFETCH(QStringList, kept);
    writeFile(record("http://a.test/", mNow.addDays(-3), "A") + damage
              + record("http://c.test/", mNow.addDays(-1), "C"));
    {
        WBHistoryManager history(nullptr, clock());
        QCOMPARE(urls(history.entries()), kept);
        // Written again whole, without the damage.
        savePending(history);
    }
    bool whole = false;
    const QList<Record> records = readRecords(historyFile(), &whole);
    QVERIFY(whole);
    QStringList oldestFirst = kept;
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    QCOMPARE(urls(records), oldestFirst);
    WBHistoryManager next(nullptr, clock());
    QCOMPARE(urls(next.entries()), kept);
}

void tst_WBHistoryManager::savesNeverWriteThroughWhatIsPlanted_data()
{
    QTest::addColumn<int>("kind");
    // When the link or pipe is put in the file's place: before the start,
    // before a visit is appended, before the whole file is written again.
    QTest::addColumn<QString>("when");
    for (const auto kind : {OvPlantedFile::LinkToOutsideFile, OvPlantedFile::NamedPipe}) {
        const QString name = kind == OvPlantedFile::LinkToOutsideFile ? "link" : "pipe";
        for (const char *when : {"start", "append", "rewrite"})
            QTest::newRow(qPrintable(name + " before the " + when)) << int(kind) << QString(when);
    }
}

void tst_WBHistoryManager::savesNeverWriteThroughWhatIsPlanted()
{
    QFETCH(int, kind);
    QFETCH(QString, when);
    OvPlantedFile planted(historyFile(), OvPlantedFile::Kind(kind));
    if (when == "start") {
        QVERIFY(planted.plant());
    } else {
        writeFile(record("http://a.test/", mNow.addDays(-1)));
    }
    {
        // A pipe in the file's place keeps nobody waiting at the start.
        WBHistoryManager history(nullptr, clock());
        if (when != "start") {
            QCOMPARE(urls(history.entries()), QStringList{"http://a.test/"});
            QVERIFY(planted.plant());
        }
        history.addHistoryEntry("http://b.test/");
        if (when == "rewrite")
            history.replaceEntries(history.entries());
        savePending(history);
    }
    QString why;
    QVERIFY2(planted.untouched(&why), qPrintable(why));
    QVERIFY(planted.replacedByRegularFile());
    bool whole = false;
    const QStringList saved = urls(readRecords(historyFile(), &whole));
    QVERIFY(whole);
    QCOMPARE(saved, when == "start" ? QStringList{"http://b.test/"} : (QStringList{"http://a.test/", "http://b.test/"}));
}

void tst_WBHistoryManager::fileIsTheUsersAlone()
{
    // Written whole, and appended to a file an older run left open to all.
    {
        WBHistoryManager history(nullptr, clock());
        history.addHistoryEntry("http://a.test/");
        savePending(history);
    }
    QCOMPARE(OvPlantedFile::permissionsAt(historyFile()), 0600);
    QVERIFY(::chmod(QFile::encodeName(historyFile()).constData(), 0644) == 0);
    {
        WBHistoryManager history(nullptr, clock());
        mNow = mNow.addSecs(60);
        history.addHistoryEntry("http://b.test/");
        savePending(history);
    }
    QCOMPARE(urls(readRecords(historyFile())), (QStringList{"http://a.test/", "http://b.test/"}));
    QCOMPARE(OvPlantedFile::permissionsAt(historyFile()), 0600);
}

void tst_WBHistoryManager::fileTooLargeToReadIsLeftAsItIs()
{
    // Sparse, so that no test writes this many bytes: neither read nor
    // written over by this run's visits.
    const qint64 size = OvHistoryFile::maximumBytes + 1;
    {
        QFile file(historyFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unable to open history file \".*/history\"$"));
    WBHistoryManager history(nullptr, clock());
    QVERIFY(history.entries().isEmpty());
    history.addHistoryEntry("http://a.test/");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^History: not saving over the history file"));
    savePending(history);
    QCOMPARE(history.entries().size(), 1);
    QCOMPARE(QFileInfo(historyFile()).size(), size);
}

void tst_WBHistoryManager::privateBrowsingRecordsNothing()
{
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, true);
    {
        WBHistoryManager history(nullptr, clock());
        QSignalSpy added(&history, &WBHistoryManager::entryAdded);
        history.addHistoryEntry("http://secret.test/");
        QVERIFY(history.entries().isEmpty());
        QCOMPARE(added.size(), 0);
    }
    QVERIFY(!QFileInfo::exists(historyFile()));
}

void tst_WBHistoryManager::clearLeavesAnEmptyFile()
{
    writeFile(record("http://a.test/", mNow.addDays(-1)));
    WBHistoryManager history(nullptr, clock());
    QSignalSpy reset(&history, &WBHistoryManager::historyReset);
    history.clear();
    QCOMPARE(reset.size(), 1);
    QVERIFY(history.entries().isEmpty());
    QVERIFY(QFileInfo(historyFile()).isFile());
    QCOMPARE(QFileInfo(historyFile()).size(), 0);
}

void tst_WBHistoryManager::unusableFile()
{
    // A folder where the file should be: neither read nor replaced.
    QVERIFY(QDir().mkpath(historyFile()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unable to open history file \".*/history\"$"));
    WBHistoryManager history(nullptr, clock());
    QVERIFY(history.entries().isEmpty());

    history.addHistoryEntry("http://a.test/");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unable to open history file for saving \".*/history\"$"));
    savePending(history);
    QCOMPARE(history.entries().size(), 1);
    QVERIFY(QFileInfo(historyFile()).isDir());

    // Once the way is free, the visit kept in memory is written after all.
    QVERIFY(QDir(historyFile()).removeRecursively());
    history.addHistoryEntry("http://b.test/");
    savePending(history);
    QCOMPARE(urls(readRecords(historyFile())), (QStringList{"http://a.test/", "http://b.test/"}));
}

void tst_WBHistoryManager::historyLimitIsASetting()
{
    QSettings().setValue("history/historyLimit", 12);
    WBHistoryManager history(nullptr, clock());
    QCOMPARE(history.property("historyLimit").toInt(), 12);
    QVERIFY(history.setProperty("historyLimit", 5));
    QCOMPARE(history.historyLimit(), 5);
    savePending(history);
    QCOMPARE(QSettings().value("history/historyLimit").toInt(), 5);
}

void tst_WBHistoryManager::titleUpdates()
{
    WBHistoryManager history(nullptr, clock());
    history.addHistoryEntry("http://a.test/");
    mNow = mNow.addSecs(1);
    history.addHistoryEntry("http://b.test/");
    mNow = mNow.addSecs(1);
    history.addHistoryEntry("http://a.test/");
    QSignalSpy updated(&history, &WBHistoryManager::entryUpdated);

    history.updateEntryTitle(QUrl("http://a.test/"), "A");
    QCOMPARE(updated.size(), 1);
    QCOMPARE(updated.first().first().toInt(), 0);
    QCOMPARE(history.entries().at(0).title, QString("A"));
    QVERIFY(history.entries().at(2).title.isEmpty());

    history.updateEntryTitle(QUrl("http://b.test/"), "B");
    QCOMPARE(updated.last().first().toInt(), 1);
    history.updateEntryTitle(QUrl("http://none.test/"), "N");
    QCOMPARE(updated.size(), 2);
}

QTEST_MAIN(tst_WBHistoryManager)
#include "tst_WBHistoryManager.moc"
