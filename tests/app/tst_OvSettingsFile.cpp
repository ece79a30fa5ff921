/*
 * Puts links and named pipes where OvSettingsFile reads and writes, then checks that the values
 * end up in a regular file and that what was planted is left as it was. init() gives each test a
 * new temporary directory, with the settings under "data" and a second folder for files a link may
 * point to. A test builds an OvPlantedFile, calls plant() at the moment it is about, and asks
 * untouched() after the settings object has left its scope, since its destructor may still save.
 * The last test works instead on the path QSettings itself uses.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "../support/OvPlantedFile.h"
#include "OvTestFiles.h"
#include "app/OvSettingsFile.h"

#include <sys/stat.h>

class tst_OvSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void savesNeverWriteThroughWhatIsPlanted_data();
    void savesNeverWriteThroughWhatIsPlanted();
    void linkToASettingsFileKeepsItsValues();
    void pipeInPlaceDoesNotStopTheReading();
    void readableByTheUserAlone();
    void plantedLockFileIsRemoved();
    void applicationSettingsAreWhereQSettingsKeepsThem();

private:
    QString folder() const { return mWork->filePath(QStringLiteral("data")); }
    QString outside() const { return mWork->filePath(QStringLiteral("outside")); }
    // init() creates the folder but not this file, so a test that writes nothing here first starts
    // without a settings file.
    QString target() const { return folder() + QStringLiteral("/user.config"); }

    std::unique_ptr<QTemporaryDir> mWork;
};

void tst_OvSettingsFile::init()
{
    mWork.reset(new QTemporaryDir);
    QVERIFY(mWork->isValid());
    QVERIFY(QDir().mkpath(folder()) && QDir().mkpath(outside()));
}

void tst_OvSettingsFile::savesNeverWriteThroughWhatIsPlanted_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("save");
    // Two kinds at four moments give eight rows. The kind travels as an int, which QtTest knows
    // without a metatype declaration, and is cast back in the test.
    for (const auto kind : {OvPlantedFile::LinkToOutsideFile, OvPlantedFile::NamedPipe}) {
        const QString name = kind == OvPlantedFile::LinkToOutsideFile ? "link" : "pipe";
        // Planted before the settings read the file, or after they did and
        // before their own save: from the event loop, by sync() or at the end.
        QTest::newRow(qPrintable(name + " before reading")) << int(kind) << "reading";
        QTest::newRow(qPrintable(name + " before the event loop's save")) << int(kind) << "event loop";
        QTest::newRow(qPrintable(name + " before sync")) << int(kind) << "sync";
        QTest::newRow(qPrintable(name + " before the end")) << int(kind) << "end";
    }
}

void tst_OvSettingsFile::savesNeverWriteThroughWhatIsPlanted()
{
    QFETCH(int, kind);
    QFETCH(QString, save);
    writeFile(target(), "[General]\nkept=1\n");
    OvPlantedFile planted(target(), OvPlantedFile::Kind(kind));
    if (save == "reading")
        QVERIFY(planted.plant());
    {
        // The scope ends the settings before the checks. In the "reading" and "end" rows nothing
        // runs the event loop or calls sync(), so the destructor is what has to write the value.
        OvSettingsFile settings(target());
        if (save != "reading")
            QVERIFY(planted.plant());
        settings.setValue(QStringLiteral("Vault/secret"), QStringLiteral("s3cret"));
        if (save == "event loop") {
            // QTRY_VERIFY runs the event loop between attempts, which lets the pending save
            // happen. The order of the conditions matters: isFile() follows links, so a link is
            // ruled out separately, and readFile() is reached only once no pipe is there that
            // could block it.
            QTRY_VERIFY(QFileInfo(target()).isFile() && !QFileInfo(target()).isSymLink()
                        && readFile(target()).contains("s3cret"));
        } else if (save == "sync") {
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
    }
    QString why;
    QVERIFY2(planted.untouched(&why), qPrintable(why));
    QVERIFY(planted.replacedByRegularFile());
    QVERIFY(readFile(target()).contains("s3cret"));
    QCOMPARE(OvPlantedFile::permissionsAt(target()), 0600);
}

void tst_OvSettingsFile::linkToASettingsFileKeepsItsValues()
{
    // A link a user made to a settings file elsewhere: the file takes what
    // the link pointed to, and what it points to stays as it was.
    const QByteArray elsewhere = "[General]\nlanguage=fr\n";
    writeFile(outside() + "/kept.config", elsewhere);
    QVERIFY(QFile::link(outside() + "/kept.config", target()));
    {
        OvSettingsFile settings(target());
        QCOMPARE(settings.value(QStringLiteral("language")).toString(), QStringLiteral("fr"));
        settings.setValue(QStringLiteral("added"), 2);
    }
    QVERIFY(!QFileInfo(target()).isSymLink());
    // "language" was not set through the settings, so finding it in a file that is no longer a
    // link shows that the linked values were carried over along with the new one.
    QCOMPARE(OvSettingsFile(target()).value(QStringLiteral("language")).toString(), QStringLiteral("fr"));
    QCOMPARE(OvSettingsFile(target()).value(QStringLiteral("added")).toInt(), 2);
    QCOMPARE(readFile(outside() + "/kept.config"), elsewhere);
}

void tst_OvSettingsFile::pipeInPlaceDoesNotStopTheReading()
{
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    OvPlantedFile pipe(target(), OvPlantedFile::NamedPipe);
    QVERIFY(pipe.plant());
    {
        const OvSettingsFile settings(target());
        QVERIFY(settings.allKeys().isEmpty());
    }
    QString why;
    QVERIFY2(pipe.untouched(&why), qPrintable(why));
}

void tst_OvSettingsFile::readableByTheUserAlone()
{
    {
        OvSettingsFile settings(target());
        settings.setValue(QStringLiteral("a"), 1);
    }
    QCOMPARE(OvPlantedFile::permissionsAt(target()), 0600);

    // A file an older run left readable by all is closed to others.
    const QString old = folder() + "/old.config";
    writeFile(old, "[General]\na=1\n");
    QVERIFY(::chmod(QFile::encodeName(old).constData(), 0644) == 0);
    // The temporary reads one value and changes nothing, yet 0644 has to become 0600 by the time
    // it is gone.
    QCOMPARE(OvSettingsFile(old).value(QStringLiteral("a")).toInt(), 1);
    QCOMPARE(OvPlantedFile::permissionsAt(old), 0600);
}

void tst_OvSettingsFile::plantedLockFileIsRemoved()
{
    // The settings read their lock file when it looks stale; a pipe there
    // would keep them waiting.
    OvPlantedFile lock(target() + ".lock", OvPlantedFile::NamedPipe);
    QVERIFY(lock.plant());
    {
        OvSettingsFile settings(target());
        settings.setValue(QStringLiteral("a"), 1);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QString why;
    QVERIFY2(lock.untouched(&why), qPrintable(why));
    QCOMPARE(OvSettingsFile(target()).value(QStringLiteral("a")).toInt(), 1);
}

void tst_OvSettingsFile::applicationSettingsAreWhereQSettingsKeepsThem()
{
    QStandardPaths::setTestModeEnabled(true);
    // Both names are set before the first QSettings(), which builds its file name from them.
    QCoreApplication::setOrganizationName(QStringLiteral("Tremando IWB"));
    QCoreApplication::setApplicationName(QStringLiteral("Tremando IWB"));
    QCOMPARE(OvSettingsFile::applicationSettingsPath(), QSettings().fileName());
    {
        OvSettingsFile settings;
        QCOMPARE(settings.fileName(), QSettings().fileName());
        settings.setValue(QStringLiteral("history/historyLimit"), 7);
    }
    QCOMPARE(QSettings().value(QStringLiteral("history/historyLimit")).toInt(), 7);
    QCOMPARE(OvPlantedFile::permissionsAt(OvSettingsFile::applicationSettingsPath()), 0600);
    // This file lies outside the temporary directory, so without the removal its value would still
    // be there on the next run.
    QFile::remove(OvSettingsFile::applicationSettingsPath());
}

QTEST_GUILESS_MAIN(tst_OvSettingsFile)
#include "tst_OvSettingsFile.moc"
