#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

// The built program started on a real X server, as scripts/run.sh starts it,
// shows its main window over the screen. A screenshot stays in the build folder.
class tst_OvApplicationOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowIsShown();
    void hostileRepositoryCannotStopTheStart();
    void aReadOnlyInstallationStartsDrawsAndQuits();

private:
    static QString runTool(const QString &tool, const QStringList &arguments, bool *ok);
    // Starts the program and waits for its visible main window; its window id.
    static QString startAndShow(QProcess &program);
    // Closes the program as a user does, with its quit key, and waits for its end.
    static void quitWithKey(QProcess &program, const QString &window);
};

QString tst_OvApplicationOnScreen::runTool(const QString &tool, const QStringList &arguments, bool *ok)
{
    *ok = false;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return tool + " is needed (scripts/packages.txt)";
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return tool + " did not finish";
    *ok = process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void tst_OvApplicationOnScreen::mainWindowIsShown()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), QStringList());
    QVERIFY(program.waitForStarted());

    bool ok = false;
    QString id;
    for (int i = 0; i < 600 && !ok; ++i) {
        QTest::qWait(100);
        QVERIFY(program.state() == QProcess::Running);
        id = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"}, &ok);
        QVERIFY2(!id.contains("is needed"), qPrintable(id));
    }
    QVERIFY2(ok, "no visible main window");
    QCOMPARE(id.split('\n').size(), 1);

    const QString geometry = runTool("xdotool", {"getwindowgeometry", "--shell", id}, &ok);
    QVERIFY2(ok, qPrintable(geometry));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QVERIFY2(geometry.contains(QString("WIDTH=%1\n").arg(screen.width())), qPrintable(geometry));
    QVERIFY2(geometry.contains(QString("HEIGHT=%1\n").arg(screen.height())), qPrintable(geometry));

    // Give the window a moment to paint its toolbar before it is read back.
    QTest::qWait(1000);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(id.toULongLong()).toImage();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("tremando-iwb-on-screen.png")));
    QSet<QRgb> colours;
    for (int y = 0; y < qMin(shot.height(), 80); ++y) {
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    }
    // The toolbar's drawn buttons, not a blank window.
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));

    program.kill();
    program.waitForFinished();
}

QString tst_OvApplicationOnScreen::startAndShow(QProcess &program)
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), QStringList());
    if (!program.waitForStarted())
        return QString();
    bool ok = false;
    QString id;
    for (int i = 0; i < 600 && !ok && program.state() == QProcess::Running; ++i) {
        QTest::qWait(100);
        id = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"}, &ok);
    }
    return ok ? id : QString();
}

void tst_OvApplicationOnScreen::quitWithKey(QProcess &program, const QString &window)
{
    bool ok = false;
    runTool("xdotool", {"windowfocus", "--sync", window}, &ok);
    QVERIFY2(ok, "the main window takes no focus");
    runTool("xdotool", {"key", "--clearmodifiers", "alt+F4"}, &ok);
    QVERIFY(ok);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end on its quit key");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

void tst_OvApplicationOnScreen::hostileRepositoryCannotStopTheStart()
{
    // Documents that once stopped every later start: a folder path of 20,000
    // parts (a 1.6 GB folder tree file at the next closing), and metadata
    // and a folder tree file that are named pipes, which blocked the start.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    QVERIFY2(!xmllint.isEmpty(), "xmllint is needed (package libxml2-utils)");
    const QString repository = qEnvironmentVariable("XDG_DATA_HOME") + "/Tremando IWB/Tremando IWB/document";
    QVERIFY(QDir().mkpath(repository + "/deep") && QDir().mkpath(repository + "/piped"));
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(repository + "/deep/metadata.rdf",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><Description><dc:title>Deep</dc:title><dc:type>"
                  + QByteArray("level/").repeated(20000) + "</dc:type></Description></RDF>\n"));
    QVERIFY(write(repository + "/piped/page000.svg", "<svg/>"));
    QVERIFY(::mkfifo(QFile::encodeName(repository + "/piped/metadata.rdf").constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(repository + "/folders.xml").constData(), 0600) == 0);

    for (int start = 1; start <= 2; ++start) {
        QProcess program;
        const QString window = startAndShow(program);
        QVERIFY2(!window.isEmpty(), qPrintable(QString("start %1 shows no main window").arg(start)));
        quitWithKey(program, window);
        if (QTest::currentTestFailed())
            return;
        // The closing wrote the folder tree in place of the pipe, small and
        // well-formed, and the next start reads it.
        const QFileInfo tree(repository + "/folders.xml");
        QVERIFY(tree.isFile());
        QVERIFY2(tree.size() < 64 * 1024, qPrintable(QString::number(tree.size())));
        QProcess check;
        check.start(xmllint, {"--noout", tree.filePath()});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.exitCode(), 0);
    }
}

// An installation in a folder nobody may write to (here its settings folder
// mounted read-only) starts, draws and quits all the same, leaving the
// system settings file as it was.
void tst_OvApplicationOnScreen::aReadOnlyInstallationStartsDrawsAndQuits()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString unshare = QStandardPaths::findExecutable("unshare");
    QVERIFY2(!unshare.isEmpty(), "unshare is needed (package util-linux)");
    const QString etc = QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/etc");
    // The program sees, in a mount namespace of its own, a private copy of
    // the installation's settings folder mounted read-only over it: the
    // other tests' programs, running at the same time, add the defaults they
    // ask for to the build's own system file.
    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    for (const QFileInfo &file : QDir(etc).entryInfoList(QDir::Files)) {
        // A save of another test's program writes beside the system file and
        // renames its file over it: such a file may be gone by now.
        if (!QFile::copy(file.filePath(), copy.filePath(file.fileName())))
            QVERIFY2(!QFileInfo::exists(file.filePath()), qPrintable(file.filePath()));
    }
    const auto systemBytes = [&]() {
        QFile file(copy.filePath("Olvane.config"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    bool ok = false;
    QString window;
    const QByteArray before = systemBytes();
    QVERIFY(!before.isEmpty());
    // unshare's own "private" propagation needs "/" to be a mount point,
    // which it is not in a chroot; there the chroot's namespace is already
    // private, elsewhere the first mount makes this one private.
    const QString command =
        QString("mount --make-rprivate / 2>/dev/null; mount --bind '%1' '%2' && mount -o remount,bind,ro '%2' && exec '%3'")
            .arg(copy.path(), etc, QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"));
    QProcess readOnly;
    readOnly.setProcessChannelMode(QProcess::ForwardedChannels);
    readOnly.start(unshare, {"-m", "--propagation", "unchanged", "sh", "-c", command});
    QVERIFY(readOnly.waitForStarted());
    window.clear();
    for (int i = 0; i < 600 && window.isEmpty() && readOnly.state() == QProcess::Running; ++i) {
        QTest::qWait(100);
        window = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"}, &ok);
    }
    QVERIFY2(!window.isEmpty(), "no main window with a read-only installation");
    QTest::qWait(1500);
    QStringList stroke{"mousemove", "300", "400", "mousedown", "1"};
    for (int x = 340; x <= 600; x += 40)
        stroke << "mousemove" << QString::number(x) << "420";
    stroke << "mouseup" << "1";
    runTool("xdotool", stroke, &ok);
    QTest::qWait(500);
    quitWithKey(readOnly, window);
    QCOMPARE(readOnly.exitCode(), 0);
    QCOMPARE(systemBytes(), before);
    int pages = 0;
    QDirIterator it(qEnvironmentVariable("XDG_DATA_HOME"), {"page*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    QVERIFY2(pages >= 1, "the drawing was not stored");
}

QTEST_MAIN(tst_OvApplicationOnScreen)
#include "tst_OvApplicationOnScreen.moc"
