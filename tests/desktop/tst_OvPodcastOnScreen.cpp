#include "OvProgramOnScreen.h"
#include "OvStoredDocumentFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::runTool;

// The built program on a real X server, recorded as a teacher does it: the
// Podcast entry of the program's menu shows the recording palette; record,
// a stroke on each of two pages, stop; the desktop then holds "Tremando
// Cast.wmv" with two chapters, and a second recording "Tremando Cast 1.wmv".
// While recording, the palette's clock runs; after the stop it stands.
class tst_OvPodcastOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordsTheBoardIntoAVideo();

private:
    static QImage paletteClock(const QPoint &record);
    static QString desktopFile(const QString &name);
};

void tst_OvPodcastOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "ffprobe"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    // A document of three pages: a first start draws on one page, the
    // program's own page writer adds two blank ones.
    QVERIFY2(OvStoredDocumentFixture::storeDrawnDocument(3), "the program stored no drawn page");
}

// The clock beside the record button.
QImage tst_OvPodcastOnScreen::paletteClock(const QPoint &record)
{
    return OvProgramOnScreen::grabScreen().copy(QRect(record + QPoint(28, -12), QSize(60, 24)));
}

QString tst_OvPodcastOnScreen::desktopFile(const QString &name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).filePath(name);
}

void tst_OvPodcastOnScreen::recordsTheBoardIntoAVideo()
{
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");

    const QPoint record = OvProgramOnScreen::openPodcastPalette();
    QVERIFY2(!record.isNull(), "no recording palette");

    for (const QString &name : {QStringLiteral("Tremando Cast.wmv"), QStringLiteral("Tremando Cast 1.wmv")}) {
        const bool first = name.endsWith(QLatin1String("Cast.wmv"));
        const QImage before = paletteClock(record);
        click(record);
        OvProgramOnScreen::settle();
        OvProgramOnScreen::drag({{300, 400}, {360, 420}, {420, 440}, {480, 460}});
        if (first) {
            runTool("xdotool", {"windowfocus", "--sync", window});
            runTool("xdotool", {"key", "Next"});
            OvProgramOnScreen::settle();
            OvProgramOnScreen::drag({{300, 500}, {360, 520}, {420, 540}, {480, 560}});
            runTool("xdotool", {"key", "Next"});
        }
        QTest::qWait(1800);
        const QImage running = paletteClock(record);
        QVERIFY2(running != before, "the palette's clock did not run");
        click(record);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(desktopFile(name)), OvProgramOnScreen::deadline(20000));
        QTest::qWait(1500);
        const QImage stopped = paletteClock(record);
        QTest::qWait(1200);
        QCOMPARE(paletteClock(record), stopped);

        QProcess ffprobe;
        ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_format", "-show_streams", "-show_chapters",
                                                  "-of", "json", desktopFile(name)});
        QVERIFY(ffprobe.waitForFinished(60000));
        QCOMPARE(ffprobe.exitCode(), 0);
        const QJsonObject probed = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
        QCOMPARE(probed.value("format").toObject().value("format_name").toString(), QStringLiteral("asf"));
        QCOMPARE(probed.value("streams").toArray().size(), 2);
        QCOMPARE(probed.value("chapters").toArray().size(), first ? 2 : 0);
        if (first) {
            QCOMPARE(probed.value("chapters").toArray().at(1).toObject().value("tags").toObject().value("title")
                         .toString(),
                     QStringLiteral("Part 2"));
        }
    }
    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvPodcastOnScreen)
#include "tst_OvPodcastOnScreen.moc"
