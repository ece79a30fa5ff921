#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OvStorageTestHelpers.h"
#include "storage/OvLastDocumentRecord.h"

#include <memory>

using namespace OvStorageTest;

class tst_OvLastDocumentRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writtenRecordIsTakenOnce();
    void recordThatDoesNotHold_data();
    void recordThatDoesNotHold();
    void onlyFoldersOfTheRepositoryAreRecorded();

private:
    QString repositoryTime() const
    {
        return QString::number(QFileInfo(repository()).lastModified().toMSecsSinceEpoch());
    }
    QString repository() const { return mData->filePath("document"); }
    QString recordPath() const { return mData->filePath(OvLastDocumentRecord::fileName); }
    OvLastDocumentRecord record() const { return OvLastDocumentRecord(recordPath(), repository()); }

    std::unique_ptr<QTemporaryDir> mData;
    std::unique_ptr<QTemporaryDir> mOutside;
};

void tst_OvLastDocumentRecord::init()
{
    mData = std::make_unique<QTemporaryDir>();
    mOutside = std::make_unique<QTemporaryDir>();
    QVERIFY(mData->isValid() && mOutside->isValid());
    QVERIFY(QDir().mkpath(repository() + "/Lesson"));
    QVERIFY(QDir().mkpath(mData->filePath("beside")));
    QVERIFY(QDir().mkpath(mOutside->filePath("elsewhere")));
    QVERIFY(QFile::link(mOutside->filePath("elsewhere"), repository() + "/linked"));
}

void tst_OvLastDocumentRecord::writtenRecordIsTakenOnce()
{
    QVERIFY(record().write(repository() + "/Lesson"));
    QCOMPARE(QFile(recordPath()).size() > 0, true);
    QCOMPARE(record().take(), QStringLiteral("Lesson"));
    // A run that ends without writing it again leaves none for the next.
    QVERIFY(!QFileInfo::exists(recordPath()));
    QCOMPARE(record().take(), QString());
}

void tst_OvLastDocumentRecord::recordThatDoesNotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sameRepositoryTime");
    QTest::addColumn<QString>("change");

    QTest::newRow("document folder made since") << "Lesson" << true << "make";
    QTest::newRow("recorded document deleted") << "Lesson" << true << "delete";
    QTest::newRow("another repository time") << "Lesson" << false << "";
    QTest::newRow("folder beside the repository") << "../beside" << true << "";
    QTest::newRow("absolute path") << "@outside" << true << "";
    QTest::newRow("path into a subfolder") << "Lesson/images" << true << "subfolder";
    QTest::newRow("link to a folder outside") << "linked" << true << "";
    QTest::newRow("the repository itself") << "." << true << "";
    QTest::newRow("empty name") << "" << true << "";
    QTest::newRow("no time") << "Lesson" << true << "no time";
    QTest::newRow("damaged") << "Lesson" << true << "damaged";
}

// A stale, damaged or escaping record names nothing; the caller then reads
// every document as before.
void tst_OvLastDocumentRecord::recordThatDoesNotHold()
{
    QFETCH(QString, name);
    QFETCH(bool, sameRepositoryTime);
    QFETCH(QString, change);
    if (name == "@outside")
        name = mOutside->filePath("elsewhere");
    if (change == "subfolder")
        QVERIFY(QDir().mkpath(repository() + "/Lesson/images"));
    QByteArray bytes = name.toUtf8() + '\n'
                       + (sameRepositoryTime ? repositoryTime() : QStringLiteral("1000")).toUtf8() + '\n';
    if (change == "no time")
        bytes = name.toUtf8() + '\n';
    else if (change == "damaged")
        bytes = QByteArray(8192, 'x');
    QVERIFY(writeAll(recordPath(), bytes));
    // A folder made or removed changes the repository's time, once the
    // clock file times follow (the kernel's coarse one, which moves in
    // ticks of up to 10 ms) has passed the recorded time.
    const qint64 recorded = repositoryTime().toLongLong();
    const QString probe = mOutside->filePath("clock");
    const auto fileClockPassed = [&] {
        return writeAll(probe, "x") && QFileInfo(probe).lastModified().toMSecsSinceEpoch() > recorded;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fileClockPassed(), 2000);
    if (change == "make")
        QVERIFY(QDir().mkpath(repository() + "/Another"));
    else if (change == "delete")
        QVERIFY(QDir(repository() + "/Lesson").removeRecursively());

    QCOMPARE(record().take(), QString());
    QVERIFY(!QFileInfo::exists(recordPath()));
}

void tst_OvLastDocumentRecord::onlyFoldersOfTheRepositoryAreRecorded()
{
    for (const QString &folder : {mData->filePath("beside"), mOutside->filePath("elsewhere"), repository(),
                                  repository() + "/Missing", QString()}) {
        QVERIFY(writeAll(recordPath(), "Lesson\n" + repositoryTime().toUtf8() + '\n'));
        QVERIFY2(!record().write(folder), qPrintable(folder));
        // What stood recorded before is gone too: it no longer holds.
        QVERIFY2(!QFileInfo::exists(recordPath()), qPrintable(folder));
    }
}

QTEST_GUILESS_MAIN(tst_OvLastDocumentRecord)
#include "tst_OvLastDocumentRecord.moc"
