#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The built program as real processes: the first start listens, later starts
// hand their file over to it and end.
namespace {

QString programPath()
{
    return QDir(QStringLiteral(OV_BINARY_DIR)).filePath(QStringLiteral("src/tremando-iwb"));
}

QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

// One running instance whose diagnostics the test reads as they come.
class Instance
{
public:
    explicit Instance(const QString &program)
    {
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.start(program, QStringList());
    }
    ~Instance()
    {
        mProcess.kill();
        mProcess.waitForFinished();
    }
    // Waits until the output holds text count times.
    bool waitFor(const QString &text, int count = 1)
    {
        for (int i = 0; i < 600; ++i) {
            if (log().count(text) >= count)
                return true;
            if (mProcess.state() == QProcess::NotRunning)
                return false;
            mProcess.waitForReadyRead(100);
        }
        return false;
    }
    QString log()
    {
        mLog += QString::fromLocal8Bit(mProcess.readAll());
        return mLog;
    }
    QProcess &process() { return mProcess; }

private:
    QProcess mProcess;
    QString mLog;
};

// A later start: returns its exit code, -1 when it did not end by itself.
int runLaterStart(const QString &program, const QStringList &arguments, const QString &workingFolder = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class tst_OvApplicationStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartSetsUpAndListens();
    void laterStartHandsOverItsFile();
    void laterStartWithMissingFileOnlyPings();
    void leftOverSocketDoesNotBlockTheNextStart();
    void foreignMessagesImportNothing();
    void brandFollowsExecutableName_data();
    void brandFollowsExecutableName();
};

void tst_OvApplicationStart::initTestCase()
{
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath()));
    QVERIFY2(!dataHome().isEmpty(), "the test runs in a home of its own");
}

void tst_OvApplicationStart::firstStartSetsUpAndListens()
{
    Instance first(programPath());
    QVERIFY2(first.waitFor("file name argument"), qPrintable(first.log()));

    const QString log = first.log();
    // The port named by App/PortName ("COM3") does not exist here.
    QVERIFY(log.contains("port open failed"));
    QVERIFY(log.contains("WARNING: device is not turned on"));
    QVERIFY(log.indexOf("WARNING: device is not turned on") < log.indexOf("file name argument"));

    const QString data = dataHome() + "/Tremando IWB/Tremando IWB";
    QVERIFY(QFileInfo(data + "/log").isDir());
    // Made once the instance runs, after the line above.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data + "/web-databases").isDir(), 60000);
    QVERIFY(QFileInfo(data + "/OlvaneUser.config").isFile());

    // The socket lies in the private runtime folder and answers its user only.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfoList sockets = QDir(runtime).entryInfoList({"Tremando_IWB-*"}, QDir::System);
    QCOMPARE(sockets.size(), 1);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(sockets.first().permissions() & others, QFile::Permissions());
    QCOMPARE(QFileInfo(runtime).permissions() & others, QFile::Permissions());
}

void tst_OvApplicationStart::laterStartHandsOverItsFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir("docs"));
    const QString file = folder.filePath("docs/lesson one.ovz");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    Instance first(programPath());
    QVERIFY2(first.waitFor("file name argument"), qPrintable(first.log()));

    // Given relative to the later start's own folder, the path arrives absolute.
    QCOMPARE(runLaterStart(programPath(), {"lesson one.ovz"}, folder.filePath("docs")), 0);
    // The empty file is no archive: its import fails.
    QVERIFY2(first.waitFor("Import failed. Cause zip.open(): "), qPrintable(first.log()));

    const QString log = first.log();
    const QString absolute = QFileInfo(file).absoluteFilePath();
    QVERIFY(log.contains("received message \"__olvane_ping\""));
    QVERIFY(log.contains("received ping"));
    QVERIFY(log.contains("received message \"" + absolute + "\""));
    QVERIFY(log.contains("importing file \"" + absolute + "\""));
    QVERIFY(log.indexOf("received ping") < log.indexOf("importing file"));
    QVERIFY(first.process().state() == QProcess::Running);
}

void tst_OvApplicationStart::laterStartWithMissingFileOnlyPings()
{
    Instance first(programPath());
    QVERIFY2(first.waitFor("file name argument"), qPrintable(first.log()));

    QCOMPARE(runLaterStart(programPath(), {"/nonexistent/lesson.ovz"}), 0);
    QVERIFY(first.waitFor("received ping"));
    QCOMPARE(runLaterStart(programPath(), {}), 0);
    QVERIFY(first.waitFor("received ping", 2));

    const QString log = first.log();
    QCOMPARE(log.count("received message"), 2);
    QVERIFY(!log.contains("importing file"));
    QVERIFY(!log.contains("nonexistent"));
}

void tst_OvApplicationStart::leftOverSocketDoesNotBlockTheNextStart()
{
    {
        Instance killed(programPath());
        QVERIFY(killed.waitFor("file name argument"));
        // Killed, it leaves its socket file behind.
    }
    Instance next(programPath());
    QVERIFY2(next.waitFor("file name argument"), qPrintable(next.log()));
    QCOMPARE(runLaterStart(programPath(), {}), 0);
    QVERIFY(next.waitFor("received ping"));
}

// Any process of the user may write to the socket: a message that is no
// existing file's absolute path is only logged, a malformed frame is dropped.
void tst_OvApplicationStart::foreignMessagesImportNothing()
{
    const QString socat = QStandardPaths::findExecutable("socat");
    QVERIFY2(!socat.isEmpty(), "socat is needed (scripts/packages.txt)");

    Instance first(programPath());
    QVERIFY2(first.waitFor("file name argument"), qPrintable(first.log()));
    const QFileInfoList sockets =
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryInfoList({"Tremando_IWB-*"}, QDir::System);
    QCOMPARE(sockets.size(), 1);
    const QString address = "UNIX-CONNECT:" + sockets.first().absoluteFilePath();

    // A length far beyond any path, then bytes that are no frame at all.
    QProcess garbage;
    garbage.start(socat, {"-u", "-", address});
    QVERIFY(garbage.waitForStarted());
    garbage.write(QByteArray("\xff\xff\xff\xffrm -rf /\n", 14));
    garbage.closeWriteChannel();
    QVERIFY(garbage.waitForFinished(60000));

    // Well-formed messages naming a relative path, a folder and a command.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &message : {QString("lesson.ovz"), folder.path(), QString("touch /tmp/owned")}) {
        QByteArray frame;
        const QByteArray text = message.toUtf8();
        QDataStream(&frame, QIODevice::WriteOnly) << quint32(text.size());
        frame += text;
        QProcess sender;
        sender.start(socat, {"-", address});
        QVERIFY(sender.waitForStarted());
        sender.write(frame);
        QVERIFY(sender.waitForReadyRead(60000));
        sender.closeWriteChannel();
        QVERIFY(sender.waitForFinished(60000));
    }
    QVERIFY(first.waitFor("received message", 3));

    // The instance still answers a later start.
    QCOMPARE(runLaterStart(programPath(), {}), 0);
    QVERIFY(first.waitFor("received ping"));
    QVERIFY(!first.log().contains("importing file"));
    QVERIFY(!QFile::exists("/tmp/owned"));
}

void tst_OvApplicationStart::brandFollowsExecutableName_data()
{
    QTest::addColumn<QString>("executableName");
    QTest::addColumn<QString>("brand");

    QTest::newRow("first brand") << "Kestrano Digital IWB" << "Kestrano Digital IWB";
    QTest::newRow("first brand, Windows name") << "Kestrano Digital IWB.exe" << "Kestrano Digital IWB";
    QTest::newRow("other letter case") << "kestrano digital iwb" << "Tremando IWB";
    QTest::newRow("other name") << "whiteboard" << "Tremando IWB";
}

void tst_OvApplicationStart::brandFollowsExecutableName()
{
    QFETCH(QString, executableName);
    QFETCH(QString, brand);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath(executableName);
    QVERIFY(QFile::link(programPath(), link));

    const QString data = dataHome() + "/" + brand + "/" + brand;
    QDir(dataHome()).removeRecursively();

    Instance instance(link);
    QVERIFY2(instance.waitFor("file name argument"), qPrintable(instance.log()));
    QVERIFY2(QFileInfo(data + "/log").isDir(), qPrintable(data));
    QCOMPARE(QDir(dataHome()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({brand}));
}

QTEST_MAIN(tst_OvApplicationStart)
#include "tst_OvApplicationStart.moc"
