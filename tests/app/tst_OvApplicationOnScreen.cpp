#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

// The built program started on a real X server, as scripts/run.sh starts it,
// shows its main window over the screen. A screenshot stays in the build folder.
class tst_OvApplicationOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowIsShown();

private:
    static QString runTool(const QString &tool, const QStringList &arguments, bool *ok);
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

QTEST_MAIN(tst_OvApplicationOnScreen)
#include "tst_OvApplicationOnScreen.moc"
