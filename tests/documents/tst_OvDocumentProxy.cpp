/*
 * Checks how OvDocumentProxy keeps a document's metadata and what its typed accessors derive from
 * it. Most tests write through setMetaData or a typed setter, then read back through the matching
 * getter, the raw key or the whole table; signal spies count how often a change is announced. Each
 * test builds its own proxies on the stack, so the tests share only what initTestCase sets up
 * before them, above all the default page size that new proxies start with.
 */
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "documents/sTeacherGuideFile.h"
#include "importexport/OvDocumentManager.h"

#include <QRect>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class tst_OvDocumentProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newProxyHoldsTheDefaults();
    void storedMetadataOverTheDefaults();
    void missingKeyGivesEmptyText();
    void updatedAtAnnouncesRealChangesOnly();
    // QtTest pairs these two by name: the _data slot fills a table, and pageCountRules then runs
    // once for each of its rows. Renaming one without the other breaks the pair.
    void pageCountRules_data();
    void pageCountRules();
    void defaultSizeChangesOnlyWhenDifferent();
    void clearingTheBackgroundEmptiesItsKeys();
    void uuidRoundTrip();
    void sameDocumentComparesPaths();
    void copyLeavesBackgroundAndFilesBehind();
    void datesAreReadAsUtcIsoText_data();
    void datesAreReadAsUtcIsoText();
    void dateOrderFollowsTheStoredDate();
};

void tst_OvDocumentProxy::initTestCase()
{
    // Redirects QStandardPaths to test locations instead of the user's own. It comes first so that
    // paths asked for later in the run are already redirected.
    QStandardPaths::setTestModeEnabled(true);
    // Lets QSignalSpy store the pointer that documentUpdated carries, which
    // updatedAtAnnouncesRealChangesOnly reads back.
    qRegisterMetaType<OvDocumentProxy *>();
    // New proxies take their size from this setting. The size checks in newProxyHoldsTheDefaults
    // and defaultSizeChangesOnlyWhenDifferent count on exactly 1024x768.
    OvSettings::settings()->setValue(QStringLiteral("Board/DefaultPageSize"), QRect(0, 0, 1024, 768));
}

void tst_OvDocumentProxy::newProxyHoldsTheDefaults()
{
    const QDateTime before = QDateTime::currentDateTime();
    OvDocumentProxy proxy(QStringLiteral("/tmp/some document"));
    const QDateTime after = QDateTime::currentDateTime();

    QVERIFY(proxy.isModified());
    QCOMPARE(proxy.persistencePath(), QStringLiteral("/tmp/some document"));
    QCOMPARE(proxy.pageCount(), 0);
    QVERIFY(!proxy.hasDefaultImageBackground());

    const QHash<QString, QVariant> meta = proxy.metaDatas();
    // Four keys with checks of their own (Subject, Lesson, ID, Size) and the ten empty ones in the
    // loop below make 14. A new default key has to be counted here too.
    QCOMPARE(meta.size(), 14);
    QCOMPARE(meta.value("Subject"), QVariant(QString()));
    QVERIFY(!meta.value("Lesson").toString().isEmpty());
    const QString id = meta.value("ID").toString();
    QVERIFY(id.startsWith(OvDocumentProxy::documentNamespaceUri + "/"));
    // One character for the slash and 36 for a UUID without braces: 32 hex digits and 4 hyphens.
    QCOMPARE(id.size(), OvDocumentProxy::documentNamespaceUri.size() + 1 + 36);
    QCOMPARE(meta.value("Size").toSize(), QSize(1024, 768));
    for (const char *key : {"sessionTitle", "sessionAuthors", "sessionObjectives", "sessionKeywords",
                            "sessionGradeLevel", "sessionSubjects", "sessionType", "sessionLicence",
                            "defaultBackgroundImage", "defaultBackgroundImageDisposition"}) {
        QVERIFY2(meta.contains(key), key);
        QCOMPARE(meta.value(key), QVariant(QString()));
    }
    // These keys are absent rather than empty, yet documentDate still answers with a current time.
    // That call comes after "after" was taken, hence the second of slack.
    QVERIFY(!meta.contains("date"));
    QVERIFY(!meta.contains("UpdatedAt"));
    QVERIFY(!meta.contains("Version"));
    const QDateTime date = proxy.documentDate();
    QVERIFY(date >= before.addSecs(-1) && date <= after.addSecs(1));
}

void tst_OvDocumentProxy::storedMetadataOverTheDefaults()
{
    // What the repository scan reads from a folder: a name, an id and a size
    // of its own, an empty subject, no session keys.
    const QMap<QString, QVariant> stored{
        {"Lesson", QStringLiteral("Fractions")},
        {"ID", OvDocumentProxy::documentNamespaceUri + "/0b6e2c3a-1f4d-4c8e-9a3b-5d7e9f1a2b3c"},
        {"Size", QSize(800, 600)},
        {"Subject", QString()},
        {"date", QStringLiteral("2024-03-01T08:00:00Z")},
        {"Version", QStringLiteral("4.8.0")}};

    OvDocumentProxy read(QStringLiteral("/tmp/read document"), stored);
    // The same document made new and then given the stored values.
    OvDocumentProxy given(QStringLiteral("/tmp/read document"));
    // A new proxy has a name and an id of its own, so the two tables can only match because the
    // stored map holds both Lesson and ID. The date and Version keys are not among the defaults
    // and are added.
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        given.setMetaData(it.key(), it.value());

    QCOMPARE(read.metaDatas(), given.metaDatas());
    QCOMPARE(read.isModified(), given.isModified());
    QCOMPARE(read.name(), QStringLiteral("Fractions"));
    QCOMPARE(read.defaultDocumentSize(), QSize(800, 600));
    // The stored map has no session keys, so this one must come from the defaults.
    QCOMPARE(read.metaDatas().value("sessionLicence"), QVariant(QString()));
}

void tst_OvDocumentProxy::missingKeyGivesEmptyText()
{
    OvDocumentProxy proxy;
    // Has to stand before the call that logs. The text must match exactly, and QtTest fails the
    // test if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "Unknown metadata key \"nothing\"");
    const QVariant value = proxy.metaData(QStringLiteral("nothing"));
    // The answer is a valid variant holding empty text, not an invalid QVariant, so callers can
    // tell the two apart.
    QVERIFY(value.isValid());
    QCOMPARE(value.type(), QVariant::String);
    QVERIFY(value.toString().isEmpty());
}

void tst_OvDocumentProxy::updatedAtAnnouncesRealChangesOnly()
{
    OvDocumentProxy proxy;
    // The announcement comes from the shared document manager, not from the proxy, so the spy
    // listens there.
    QSignalSpy spy(OvDocumentManager::instance(), &OvDocumentManager::documentUpdated);
    proxy.setMetaData(QStringLiteral("UpdatedAt"), QStringLiteral("2012-03-05T13:07:09Z"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<OvDocumentProxy *>(), &proxy);
    // Writing the same text again is no change, and below, a key other than UpdatedAt is not
    // announced either: the count stays at 1 until the time really differs.
    proxy.setMetaData(QStringLiteral("UpdatedAt"), QStringLiteral("2012-03-05T13:07:09Z"));
    QCOMPARE(spy.count(), 1);
    proxy.setMetaData(QStringLiteral("sessionTitle"), QStringLiteral("Fractions"));
    QCOMPARE(spy.count(), 1);
    proxy.setMetaData(QStringLiteral("UpdatedAt"), QStringLiteral("2012-03-05T13:08:00Z"));
    QCOMPARE(spy.count(), 2);
}

void tst_OvDocumentProxy::pageCountRules_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("afterInc");
    QTest::addColumn<int>("afterDec");
    QTest::newRow("zero") << 0 << 1 << 0;
    // A negative count behaves as zero: from -3, one more page gives 1, not -2, and one less gives
    // 0, not -4.
    QTest::newRow("negative") << -3 << 1 << 0;
    QTest::newRow("three") << 3 << 4 << 2;
    QTest::newRow("one") << 1 << 2 << 0;
}

void tst_OvDocumentProxy::pageCountRules()
{
    QFETCH(int, start);
    QFETCH(int, afterInc);
    QFETCH(int, afterDec);
    OvDocumentProxy proxy;
    proxy.setPageCount(start);
    QCOMPARE(proxy.incPageCount(), afterInc);
    // incPageCount has changed the count, so the start value is set again before counting down.
    proxy.setPageCount(start);
    QCOMPARE(proxy.decPageCount(), afterDec);
    QCOMPARE(proxy.pageCount(), afterDec);
}

void tst_OvDocumentProxy::defaultSizeChangesOnlyWhenDifferent()
{
    OvDocumentProxy proxy;
    QSignalSpy spy(&proxy, &OvDocumentProxy::defaultDocumentSizeChanged);
    // The same size as the default from initTestCase, so no signal is due.
    proxy.setDefaultDocumentSize(1024, 768);
    QCOMPARE(spy.count(), 0);
    proxy.setDefaultDocumentSize(QSize(800, 600));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(proxy.defaultDocumentSize(), QSize(800, 600));
    // The typed setter and the "Size" key are two views of one value.
    QCOMPARE(proxy.metaData("Size").toSize(), QSize(800, 600));
    proxy.setDefaultDocumentSize(QSize(800, 600));
    QCOMPARE(spy.count(), 1);
}

void tst_OvDocumentProxy::clearingTheBackgroundEmptiesItsKeys()
{
    OvDocumentProxy plain;
    const QHash<QString, QVariant> before = plain.metaDatas();
    // Clearing a background that was never set must leave the whole table as it was.
    plain.setHasDefaultImageBackground(false);
    QCOMPARE(plain.metaDatas(), before);

    OvDocumentProxy withPicture;
    withPicture.setMetaData("defaultBackgroundImage", QStringLiteral("{a0b1}.png"));
    withPicture.setMetaData("defaultBackgroundImageDisposition", 2);
    // Raising the flag keeps the picture keys already written; lowering it below resets both to
    // empty text, even the disposition that held the number 2.
    withPicture.setHasDefaultImageBackground(true);
    QVERIFY(withPicture.hasDefaultImageBackground());
    QCOMPARE(withPicture.metaData("defaultBackgroundImage").toString(), QStringLiteral("{a0b1}.png"));
    withPicture.setHasDefaultImageBackground(false);
    QVERIFY(!withPicture.hasDefaultImageBackground());
    QCOMPARE(withPicture.metaData("defaultBackgroundImage"), QVariant(QString()));
    QCOMPARE(withPicture.metaData("defaultBackgroundImageDisposition"), QVariant(QString()));
}

void tst_OvDocumentProxy::uuidRoundTrip()
{
    OvDocumentProxy proxy;
    const QUuid uuid = QUuid::createUuid();
    proxy.setUuid(uuid);
    QCOMPARE(proxy.uuid(), uuid);
    const QString id = proxy.metaData("ID").toString();
    QVERIFY(!id.contains('{') && !id.contains('}'));
    QCOMPARE(id, OvDocumentProxy::documentNamespaceUri + "/" + uuid.toString(QUuid::WithoutBraces));

    OvDocumentProxy without;
    without.setMetaData("ID", QString());
    QVERIFY(without.uuid().isNull());
}

void tst_OvDocumentProxy::sameDocumentComparesPaths()
{
    OvDocumentProxy a(QStringLiteral("/repo/doc"));
    OvDocumentProxy b(QStringLiteral("/repo/doc"));
    // Differs from the first path only in case, which is enough to make it another document.
    OvDocumentProxy c(QStringLiteral("/repo/Doc"));
    QVERIFY(!a.isSameDocument(nullptr));
    QVERIFY(a.isSameDocument(&b));
    QVERIFY(!a.isSameDocument(&c));
}

void tst_OvDocumentProxy::copyLeavesBackgroundAndFilesBehind()
{
    OvDocumentProxy source(QStringLiteral("/repo/doc"));
    source.setPageCount(5);
    source.setMetaData("Lesson", QStringLiteral("Planets"));
    source.setHasDefaultImageBackground(true);
    source.addTeacherGuideFile(new sTeacherGuideFile{QStringLiteral("Map"), QStringLiteral("files/map.pdf")});
    QCOMPARE(source.teacherGuideFiles().size(), 1);

    OvDocumentProxy copy(source);
    QCOMPARE(copy.persistencePath(), source.persistencePath());
    QCOMPARE(copy.metaDatas(), source.metaDatas());
    QCOMPARE(copy.pageCount(), 5);
    QCOMPARE(copy.isModified(), source.isModified());
    // The flag and the teacher guide files stay with the source, although path, metadata, page
    // count and modified state are copied.
    QVERIFY(!copy.hasDefaultImageBackground());
    QVERIFY(copy.teacherGuideFiles().isEmpty());

    source.clearTeacherGuideFiles();
    QVERIFY(source.teacherGuideFiles().isEmpty());
}

void tst_OvDocumentProxy::datesAreReadAsUtcIsoText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // The expected value is converted to local time, so the row holds in any time zone: at UTC+1
    // it reads 14:07:09.
    QTest::newRow("utc") << "2012-03-05T13:07:09Z"
                         << QDateTime(QDate(2012, 3, 5), QTime(13, 7, 9), Qt::UTC).toLocalTime();
    QTest::newRow("garbage") << "yesterday" << QDateTime();
}

void tst_OvDocumentProxy::datesAreReadAsUtcIsoText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    OvDocumentProxy proxy;
    proxy.setMetaData("date", text);
    proxy.setMetaData("UpdatedAt", text);
    QCOMPARE(proxy.documentDate().isValid(), expected.isValid());
    QCOMPARE(proxy.lastUpdate().isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(proxy.documentDate(), expected);
        // QDateTime's equality compares instants, so a UTC value would pass the line above; the
        // local time spec needs its own check.
        QCOMPARE(proxy.documentDate().timeSpec(), Qt::LocalTime);
        QCOMPARE(proxy.lastUpdate(), expected);
    }
}

void tst_OvDocumentProxy::dateOrderFollowsTheStoredDate()
{
    OvDocumentProxy early;
    OvDocumentProxy late;
    OvDocumentProxy unreadable;
    OvDocumentProxy undated;
    early.setMetaData("date", "2012-03-05T13:07:09Z");
    // One millisecond later than the first, so an order kept in whole seconds would fail.
    late.setMetaData("date", "2012-03-05T13:07:09.001Z");
    unreadable.setMetaData("date", "yesterday");
    QVERIFY(late.documentDateOrder() > early.documentDateOrder());
    QVERIFY(early.documentDateOrder() > unreadable.documentDateOrder());
    // Without a date a document is as new as the moment of asking.
    QVERIFY(undated.documentDateOrder() > late.documentDateOrder());
    // The second of slack covers the time between the two clock readings.
    QVERIFY(undated.documentDateOrder() >= QDateTime::currentMSecsSinceEpoch() - 1000);

    // A changed date is read again.
    early.setMetaData("date", "2013-01-01T00:00:00Z");
    // The order of this proxy was already asked for above, so a remembered 2012 value would fail
    // here.
    QVERIFY(early.documentDateOrder() > late.documentDateOrder());
    unreadable.setMetaData("date", "2011-01-01T00:00:00Z");
    QCOMPARE(unreadable.documentDateOrder(), unreadable.documentDate().toMSecsSinceEpoch());
}

QTEST_MAIN(tst_OvDocumentProxy)
#include "tst_OvDocumentProxy.moc"
