#include <QtTest>

#include <QElapsedTimer>

#include "browser/OvAutoSaver.h"

namespace {

// An owner that counts its saves and the time each came after the first change.
class Owner : public QObject
{
    Q_OBJECT

public:
    OvAutoSaver *saver = new OvAutoSaver(this);
    QElapsedTimer clock;
    QList<qint64> saves;

public slots:
    void save() { saves << clock.elapsed(); }
};

// An owner the saver cannot call.
class Mute : public QObject
{
    Q_OBJECT
};

} // namespace

class tst_OvAutoSaver : public QObject
{
    Q_OBJECT

private slots:
    void savesOnceAfterTheChangesStop();
    void savesAtTheLatestAfterTheLongestWait();
    void saveIfNecessary();
    void ownerWithoutSave();
    void destroyedWhilePending();
};

void tst_OvAutoSaver::savesOnceAfterTheChangesStop()
{
    Owner owner;
    owner.clock.start();
    owner.saver->changeOccurred();
    QTest::qWait(1000);
    owner.saver->changeOccurred();
    // Pushed back by the second change: due 3 s after it, about 4 s from the start.
    QTRY_COMPARE_WITH_TIMEOUT(owner.saves.size(), 1, 6000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(owner.saves.first() >= 1000 + OvAutoSaver::quietMs * 95 / 100, qPrintable(QString::number(owner.saves.first())));
    QVERIFY(owner.saves.first() < 1000 + OvAutoSaver::quietMs + 1000);
    QTest::qWait(OvAutoSaver::quietMs + 500);
    QCOMPARE(owner.saves.size(), 1);
}

void tst_OvAutoSaver::savesAtTheLatestAfterTheLongestWait()
{
    Owner owner;
    owner.clock.start();
    // A change every two seconds never lets the quiet time pass; the first
    // change after fifteen seconds saves at once.
    while (owner.clock.elapsed() <= OvAutoSaver::longestWaitMs + 2000 && owner.saves.isEmpty()) {
        owner.saver->changeOccurred();
        QTest::qWait(2000);
    }
    QCOMPARE(owner.saves.size(), 1);
    QVERIFY2(owner.saves.first() > OvAutoSaver::longestWaitMs, qPrintable(QString::number(owner.saves.first())));
    QVERIFY(owner.saves.first() < OvAutoSaver::longestWaitMs + 2500);
    // Idle again: nothing more comes without a new change.
    QTest::qWait(OvAutoSaver::quietMs + 500);
    QCOMPARE(owner.saves.size(), 1);
}

void tst_OvAutoSaver::saveIfNecessary()
{
    Owner owner;
    owner.clock.start();
    owner.saver->saveIfNecessary();
    QVERIFY(owner.saves.isEmpty());

    owner.saver->changeOccurred();
    owner.saver->saveIfNecessary();
    QCOMPARE(owner.saves.size(), 1);
    // The timer stopped with it: no second save follows.
    QTest::qWait(OvAutoSaver::quietMs + 500);
    QCOMPARE(owner.saves.size(), 1);
}

void tst_OvAutoSaver::ownerWithoutSave()
{
    Mute owner;
    auto *saver = new OvAutoSaver(&owner);
    saver->changeOccurred();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QMetaObject::invokeMethod: No such method .*save"));
    QTest::ignoreMessage(QtWarningMsg, "AutoSaver: error invoking slot save() on parent");
    saver->saveIfNecessary();
    // Idle again: destroying it now warns of nothing.
    delete saver;
}

void tst_OvAutoSaver::destroyedWhilePending()
{
    Owner owner;
    owner.saver->changeOccurred();
    QTest::ignoreMessage(QtWarningMsg, "AutoSaver: still active when destroyed, changes not saved.");
    delete owner.saver;
    QVERIFY(owner.saves.isEmpty());
}

QTEST_GUILESS_MAIN(tst_OvAutoSaver)
#include "tst_OvAutoSaver.moc"
