#include "OvProgramOnScreen.h"
#include "OvStoredDocumentFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::click;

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
    void soundOfAnInputFasterThanSpokenLastsTheRecording();

private:
    // Starts the program and shows the recording palette; the record
    // button's centre, null when either did not show.
    static QPoint startWithThePalette(QProcess &program, QString *window);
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

QPoint tst_OvPodcastOnScreen::startWithThePalette(QProcess &program, QString *window)
{
    *window = OvProgramOnScreen::startProgram(program, {});
    if (window->isEmpty())
        return QPoint();
    return OvProgramOnScreen::openPodcastPalette();
}

void tst_OvPodcastOnScreen::recordsTheBoardIntoAVideo()
{
    ProgramRun program;
    QString window;
    const QPoint record = startWithThePalette(program, &window);
    QVERIFY2(!record.isNull(), "no main window or no recording palette");

    for (const QString &name : {QStringLiteral("Tremando Cast.wmv"), QStringLiteral("Tremando Cast 1.wmv")}) {
        const bool first = name.endsWith(QLatin1String("Cast.wmv"));
        const QImage before = paletteClock(record);
        click(record);
        OvProgramOnScreen::drag({{300, 400}, {360, 420}, {420, 440}, {480, 460}});
        if (first) {
            OvProgramOnScreen::key("Next", window);
            OvProgramOnScreen::drag({{300, 500}, {360, 520}, {420, 540}, {480, 560}});
            OvProgramOnScreen::key("Next", window);
        }
        QVERIFY2(OvProgramOnScreen::waitFor([&] { return paletteClock(record) != before; }),
                 "the palette's clock did not run");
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

// The sound input "null" of the list hands silence over as fast as it is
// read: the recording is still as long as the teacher recorded, in sound and
// picture.
void tst_OvPodcastOnScreen::soundOfAnInputFasterThanSpokenLastsTheRecording()
{
    OvProgramOnScreen::presetUserSetting(QStringLiteral("Podcast/AudioRecordingDevice"), QStringLiteral("null"));
    const QString name = QStringLiteral("Tremando Cast.wmv");
    QFile::remove(desktopFile(name));
    ProgramRun program;
    QString window;
    const QPoint record = startWithThePalette(program, &window);
    QVERIFY2(!record.isNull(), "no main window or no recording palette");

    // Timed from when the program has taken each click, without waiting for
    // the screen, where the palette's clock runs meanwhile.
    QElapsedTimer recorded;
    click(record, OvProgramOnScreen::Rest::Events);
    recorded.start();
    OvProgramOnScreen::drag({{300, 400}, {360, 420}, {420, 440}, {480, 460}});
    QTest::qWait(3000);
    click(record, OvProgramOnScreen::Rest::Events);
    const double seconds = recorded.elapsed() / 1000.0;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(desktopFile(name)), OvProgramOnScreen::deadline(20000));
    QVERIFY(OvProgramOnScreen::quit(program));

    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-show_format", "-show_streams", "-of",
                                              "json", desktopFile(name)});
    QVERIFY(ffprobe.waitForFinished(60000));
    QCOMPARE(ffprobe.exitCode(), 0);
    const QJsonObject probed = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    double soundSeconds = -1;
    for (const QJsonValue stream : probed.value("streams").toArray()) {
        if (stream.toObject().value("codec_type").toString() == QLatin1String("audio"))
            soundSeconds = stream.toObject().value("nb_read_frames").toString().toDouble() * 2048 / 44100.0;
    }
    const double duration = probed.value("format").toObject().value("duration").toString().toDouble();
    const QString facts = QStringLiteral("recorded %1 s, file %2 s, sound %3 s").arg(seconds).arg(duration).arg(soundSeconds);
    QVERIFY2(duration > seconds - 1.5 && duration < seconds + 0.5, qPrintable(facts));
    QVERIFY2(qAbs(soundSeconds - duration) < 0.5, qPrintable(facts));
}

QTEST_MAIN(tst_OvPodcastOnScreen)
#include "tst_OvPodcastOnScreen.moc"
