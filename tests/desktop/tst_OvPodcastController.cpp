/*
 * Drives the one podcast controller through real recordings and checks the files, messages, menu
 * entries and palette that result. record() switches pages while recording and finds the new file
 * by comparing folder listings; probe() turns what ffprobe says about a file into JSON. Board,
 * document, controller and folder are shared, and Qt Test runs the slots in the order declared.
 * That order matters: initTestCase() needs a controller that does not exist yet, and recordings
 * left in the folder affect the names of later ones.
 */
#include "../board/BoardFixture.h"

#include "../OvModalAnswerer.h"
#include "OvFakeAudioInput.h"
#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSettings.h"
#include "desktop/podcast/OvIntranetPodcastPublishingDialog.h"
#include "desktop/podcast/OvPodcastController.h"
#include "desktop/podcast/OvPodcastRecordingPalette.h"
#include "desktop/podcast/OvVuMeter.h"
#include "desktop/podcast/OvYouTubePublisher.h"
#include "desktop/podcast/OvYouTubePublishingDialog.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The podcast controller on the board as the application makes it, with a
// sound input that cannot open (as on a machine without one): recordings go
// into the test's own desktop folder.
class tst_OvPodcastController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paletteFollowsThePodcastEntry();
    void videoSize_data();
    void videoSize();
    void recordsPagesAsChapters();
    void soundThatCannotBeRecordedIsSaid();
    void pauseLeavesItsTimeOut();
    void stateMachineAndPaletteActions();
    void fileNames();
    void publishersFollowEachOther();
    void timeText_data();
    void timeText();
    void vuMeter();

private:
    // Records: the page changes given, each after a short while; returns the
    // file recorded.
    QString record(int pageChanges);
    static QJsonObject probe(const QString &file);

    std::unique_ptr<BoardFixture> mBoard;
    // Set once in initTestCase(); the recording tests switch between its scenes 0 to 2.
    OvDocumentProxy *mDocument = nullptr;
    // The folder the controller records into. It is listed before and after a recording to find
    // the new file.
    QString mFolder;
};

void tst_OvPodcastController::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    auto feed = std::make_shared<OvFakeAudioInput::Feed>();
    // Makes each attempt to open the sound input fail, so the tests give the same result on
    // machines with and without one.
    feed->failOpen = true;
    // Installed before the board and the controller are made, so that neither can meet a real
    // input first.
    OvFakeAudioInput::install(feed);
    mBoard = std::make_unique<BoardFixture>();
    mDocument = mBoard->showNewDocument(4);
    mBoard->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
    mFolder = OvSettings::userPodcastRecordingDirectory();
    QVERIFY(QDir(mFolder).exists());
    // Must start empty: a file from an earlier run could take a name that the tests expect for
    // their own recordings.
    QVERIFY(QDir(mFolder).entryList(QDir::Files).isEmpty());

    // The menu's Podcast entry: checked by something else before podcasts
    // were ever used, it makes nothing; chosen, it shows the palette.
    QAction *podcast = mBoard->window.actionPodcast;
    podcast->setChecked(true);
    podcast->setChecked(false);
    QVERIFY(!OvPodcastController::exists());
    // setChecked() emits toggled() alone, while trigger() emits triggered() as well. That
    // difference is how the entry can tell a user's choice from a change made by code.
    podcast->trigger();
    QVERIFY(OvPodcastController::exists());
    QVERIFY(OvPodcastController::instance()->recordingPalette()->isVisible());
}

// After that the palette follows the entry's check, however it changes.
void tst_OvPodcastController::paletteFollowsThePodcastEntry()
{
    QAction *podcast = mBoard->window.actionPodcast;
    QWidget *palette = OvPodcastController::instance()->recordingPalette();
    // Left checked by the trigger() in initTestCase(). The steps below end with the palette
    // visible again, as they found it.
    QVERIFY(podcast->isChecked());
    podcast->setChecked(false);
    QVERIFY(!palette->isVisible());
    podcast->setChecked(true);
    QVERIFY(palette->isVisible());
    podcast->trigger();
    QVERIFY(!palette->isVisible());
    podcast->trigger();
    QVERIFY(palette->isVisible());
}

void tst_OvPodcastController::cleanupTestCase()
{
    // The factory belongs to the class, not to this object, so the fake input would otherwise stay
    // installed.
    OvAudioInput::setFactory({});
}

// The view is scaled to fit the requested size with its proportions kept, then each side is cut
// down to a multiple of 4. For 1366x768 into 1024x768 the height is 1024 * 768 / 1366 = 575, cut
// to 572; for a width of 640 it is 359, cut to 356. At full size only the width changes, from 1366
// to 1364.
void tst_OvPodcastController::videoSize_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("video");
    QTest::newRow("medium") << QSize(1366, 768) << QSize(1024, 768) << QSize(1024, 572);
    QTest::newRow("small") << QSize(1366, 768) << QSize(640, 480) << QSize(640, 356);
    QTest::newRow("full") << QSize(1366, 768) << QSize(1366, 768) << QSize(1364, 768);
}

void tst_OvPodcastController::videoSize()
{
    QFETCH(QSize, view);
    QFETCH(QSize, requested);
    QFETCH(QSize, video);
    QCOMPARE(OvPodcastController::videoSizeFor(view, requested), video);
}

// Begins on scene 0, so that each later switch is a real page change. An empty string means that
// recording did not start or that there was not exactly one new file.
QString tst_OvPodcastController::record(int pageChanges)
{
    OvPodcastController *controller = OvPodcastController::instance();
    OvBoardController &board = mBoard->board;
    board.activateDocumentScene(mDocument, 0, false, false);
    controller->start();
    if (controller->recordingState() != OvPodcastController::Recording)
        return QString();
    for (int i = 1; i <= pageChanges; ++i) {
        // Gives each page some time of its own, so that the page changes lie apart in the
        // recording.
        QTest::qWait(300);
        board.activateDocumentScene(mDocument, i, false, false);
    }
    QTest::qWait(300);
    QDir folder(mFolder);
    // Listed while still recording, so the method relies on the file getting its place in this
    // folder only after stop().
    const QStringList before = folder.entryList(QDir::Files);
    controller->stop();
    // Stopping may take several turns of the event loop, so this waits up to 100 * 100 ms = 10 s.
    // The QTRY macros cannot be used here, as they return without a value on failure. Dialogs
    // opened for a finished recording are also answered during this wait.
    for (int i = 0; i < 100 && controller->recordingState() != OvPodcastController::Stopped; ++i)
        QTest::qWait(100);
    QStringList after = folder.entryList(QDir::Files);
    for (const QString &name : before)
        after.removeOne(name);
    return after.size() == 1 ? folder.filePath(after.first()) : QString();
}

QJsonObject tst_OvPodcastController::probe(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_format", "-show_streams", "-show_chapters", "-of", "json", file});
    // Also covers a missing ffprobe, since waitForFinished() is false when the process did not
    // start. Callers then get an empty object, and their comparisons fail on the absent values.
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

void tst_OvPodcastController::recordsPagesAsChapters()
{
    OvPodcastController *controller = OvPodcastController::instance();
    // Two page changes, from scene 0 to 1 and from 1 to 2. The page the recording starts on gets
    // no chapter, which is why two are expected below and not three.
    const QString file = record(2);
    QVERIFY(!file.isEmpty());
    // The expected size is computed from the view's current size, as the window's size depends on
    // the screen.
    QCOMPARE(controller->videoSize(), OvPodcastController::videoSizeFor(mBoard->board.controlView()->size(),
                                                                         QSize(1024, 768)));
    QCOMPARE(controller->videoBitsPerSecond(), 850000);
    QCOMPARE(mBoard->message(), QStringLiteral("Podcast created on your desktop ..."));
    const QJsonObject probed = probe(file);
    QCOMPARE(probed.value("format").toObject().value("format_name").toString(), QStringLiteral("asf"));
    const QJsonArray streams = probed.value("streams").toArray();
    // Two streams are expected although the sound input cannot open: the file keeps the same
    // layout without sound.
    QCOMPARE(streams.size(), 2);
    const QJsonArray chapters = probed.value("chapters").toArray();
    QCOMPARE(chapters.size(), 2);
    QCOMPARE(chapters.at(0).toObject().value("tags").toObject().value("title").toString(), QStringLiteral("Part 1"));
    QCOMPARE(chapters.at(1).toObject().value("tags").toObject().value("title").toString(), QStringLiteral("Part 2"));
    // The first frame is the empty white page.
    QProcess ffmpeg;
    // Writes one decoded frame to standard output as raw gray, one byte per pixel, so its length
    // must be width times height.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", file, "-frames:v", "1", "-f", "rawvideo",
                                            "-pix_fmt", "gray", "-"});
    QVERIFY(ffmpeg.waitForFinished(60000));
    const QByteArray gray = ffmpeg.readAllStandardOutput();
    QCOMPARE(gray.size(), controller->videoSize().width() * controller->videoSize().height());
    // The height is a multiple of 4, so half the size is the first pixel of the middle row. The
    // cast is needed where char is signed, as 255 would read as -1. The limit leaves room for what
    // compression does to pure white.
    QVERIFY(uchar(gray.at(gray.size() / 2)) > 240);
}

// The input cannot open: the user is told when recording starts, with the
// input's reason; with no sound chosen there is nothing to tell.
void tst_OvPodcastController::soundThatCannotBeRecordedIsSaid()
{
    OvPodcastController *controller = OvPodcastController::instance();
    // Kept so that the end of the test deletes its own recordings only.
    const QStringList before = QDir(mFolder).entryList(QDir::Files);
    // Entry 0 stands for no sound and entry 1 for the default input; the test relies on that
    // order.
    const QList<QAction *> inputs = controller->audioInputMenuActions();
    QCOMPARE(inputs.at(1)->text(), QStringLiteral("Default Audio Input"));
    QVERIFY(inputs.at(1)->isChecked());
    // Empties the bubble, so that the text compared next can only come from this start().
    OvApplication::showMessage(QString());
    controller->start();
    QCOMPARE(controller->recordingState(), OvPodcastController::Recording);
    QCOMPARE(mBoard->message(), QStringLiteral("The podcast is recorded without sound: "
                                               "Cannot open wave in device default (No such device)"));
    controller->stop();
    QTRY_COMPARE(controller->recordingState(), OvPodcastController::Stopped);

    inputs.at(0)->setChecked(true);
    OvApplication::showMessage(QString());
    controller->start();
    // Still the empty text set above: a recording without sound by choice says nothing.
    QCOMPARE(mBoard->message(), QString());
    controller->stop();
    QTRY_COMPARE(controller->recordingState(), OvPodcastController::Stopped);
    // Puts the choice back for the tests that follow.
    inputs.at(1)->setChecked(true);
    // The files the names of the next recordings do not count on.
    for (const QString &name : QDir(mFolder).entryList(QDir::Files))
        if (!before.contains(name))
            QVERIFY(QDir(mFolder).remove(name));
}

// Recording, paused a while with the palette's pause and resumed: the page
// change after it is marked where the recording got to, the pause left out,
// and the video is as long as what was recorded.
void tst_OvPodcastController::pauseLeavesItsTimeOut()
{
    OvPodcastController *controller = OvPodcastController::instance();
    QAction *pause = mBoard->window.actionPodcastPause;
    OvBoardController &board = mBoard->board;
    board.activateDocumentScene(mDocument, 0, false, false);
    const QStringList before = QDir(mFolder).entryList(QDir::Files);
    controller->start();
    QCOMPARE(controller->recordingState(), OvPodcastController::Recording);
    QTest::qWait(600);
    // The same action pauses and resumes, so it is triggered again after the wait.
    pause->trigger();
    QCOMPARE(controller->recordingState(), OvPodcastController::Paused);
    // Longer than the slack in the limits below, so a pause that was counted could not go
    // unnoticed.
    QTest::qWait(2000);
    pause->trigger();
    QCOMPARE(controller->recordingState(), OvPodcastController::Recording);
    QTest::qWait(300);
    board.activateDocumentScene(mDocument, 1, false, false);
    QTest::qWait(300);
    controller->stop();
    QTRY_COMPARE_WITH_TIMEOUT(controller->recordingState(), OvPodcastController::Stopped, 10000);
    QStringList after = QDir(mFolder).entryList(QDir::Files);
    for (const QString &name : before)
        after.removeOne(name);
    QCOMPARE(after.size(), 1);

    const QJsonObject probed = probe(QDir(mFolder).filePath(after.first()));
    const QJsonArray chapters = probed.value("chapters").toArray();
    QCOMPARE(chapters.size(), 1);
    const double chapter = chapters.at(0).toObject().value("start_time").toString().toDouble();
    // 600 ms before the pause and 300 ms after it put the page change near 0.9 s. With the pause
    // counted it would be near 2.9 s, well above the upper limit.
    QVERIFY2(chapter > 0.8 && chapter < 1.5, qPrintable(QString::number(chapter)));
    const double duration = probed.value("format").toObject().value("duration").toString().toDouble();
    // 600 + 300 + 300 ms make about 1.2 s; with the pause it would be about 3.2 s.
    QVERIFY2(duration > 1.1 && duration < 2.0, qPrintable(QString::number(duration)));
    // Frees the name again, since a file left here would shift the numbers that fileNames()
    // expects.
    QVERIFY(QDir(mFolder).remove(after.first()));
}

void tst_OvPodcastController::stateMachineAndPaletteActions()
{
    OvPodcastController *controller = OvPodcastController::instance();
    OvMainWindow &window = mBoard->window;
    QSignalSpy states(controller, &OvPodcastController::recordingStateChanged);
    // Packs the buttons into one string, a capital letter meaning yes: record checked and enabled,
    // pause checked and enabled, then config enabled. "cE ce E" is the stopped state, where only
    // record and config can be used.
    const auto actions = [&window]() {
        return QStringLiteral("%1%2 %3%4 %5")
            .arg(window.actionPodcastRecord->isChecked() ? "C" : "c")
            .arg(window.actionPodcastRecord->isEnabled() ? "E" : "e")
            .arg(window.actionPodcastPause->isChecked() ? "C" : "c")
            .arg(window.actionPodcastPause->isEnabled() ? "E" : "e")
            .arg(window.actionPodcastConfig->isEnabled() ? "E" : "e");
    };
    QCOMPARE(actions(), QStringLiteral("cE ce E"));
    // Neither call may do anything while stopped; a change would also show up in the list of
    // states at the end.
    controller->unpause();
    controller->pause();
    QCOMPARE(controller->recordingState(), OvPodcastController::Stopped);

    // The user presses record.
    window.actionPodcastRecord->trigger();
    QCOMPARE(controller->recordingState(), OvPodcastController::Recording);
    QCOMPARE(actions(), QStringLiteral("CE cE e"));
    // Starting again or resuming while already recording is ignored, without a signal.
    controller->start();
    controller->unpause();
    QCOMPARE(controller->recordingState(), OvPodcastController::Recording);
    window.actionPodcastPause->trigger();
    QCOMPARE(controller->recordingState(), OvPodcastController::Paused);
    QCOMPARE(actions(), QStringLiteral("CE CE e"));
    controller->pause();
    window.actionPodcastPause->trigger();
    QCOMPARE(controller->recordingState(), OvPodcastController::Recording);
    // Paused by the method this time and not by the button, which must still end up checked.
    controller->pause();
    QCOMPARE(controller->recordingState(), OvPodcastController::Paused);
    QCOMPARE(actions(), QStringLiteral("CE CE e"));
    // Record unchecked while paused stops the recording.
    window.actionPodcastRecord->trigger();
    // Compared without waiting, so the stop has to be complete when trigger() returns.
    QCOMPARE(controller->recordingState(), OvPodcastController::Stopped);
    QCOMPARE(actions(), QStringLiteral("cE ce E"));
    QList<int> seen;
    for (const QList<QVariant> &state : qAsConst(states))
        seen << state.first().toInt();
    // Record, pause, resume, pause, then the stop, which passes through 3 before it reaches 0. The
    // ignored calls in between have added no entry.
    QCOMPARE(seen, (QList<int>{1, 2, 1, 2, 3, 0}));
    QTest::qWait(50);
}

void tst_OvPodcastController::fileNames()
{
    const QString cast = QDir(mFolder).filePath(QStringLiteral("Tremando Cast.wmv"));
    // Earlier tests leave recordings behind. Both names must be free, or the first recording here
    // would already get a number.
    QFile::remove(cast);
    QFile::remove(QDir(mFolder).filePath(QStringLiteral("Tremando Cast 1.wmv")));
    QCOMPARE(record(0), cast);
    // The plain name is now taken, so a number is added, and it counts up with each further
    // recording.
    QCOMPARE(QFileInfo(record(0)).fileName(), QStringLiteral("Tremando Cast 1.wmv"));
    QCOMPARE(QFileInfo(record(0)).fileName(), QStringLiteral("Tremando Cast 2.wmv"));

    QAction *intranet = OvPodcastController::instance()->publishMenuActions().first();
    QCOMPARE(intranet->text(), QStringLiteral("Publish to Intranet"));
    intranet->setChecked(true);
    // The finished file goes to the intranet publisher, whose dialog the
    // user cancels here.
    QString offeredTitle;
    // Must exist before record() is called, as the dialog is modal and opens while record() waits
    // for the stop.
    OvModalAnswerer<OvIntranetPodcastPublishingDialog> answerer([&offeredTitle](OvIntranetPodcastPublishingDialog *dialog) {
        offeredTitle = dialog->title->text();
        dialog->reject();
    });
    const QString dated = QFileInfo(record(0)).fileName();
    // Switched off before anything is compared: a failed check returns at once, and later
    // recordings would then open a dialog that nobody answers.
    intranet->setChecked(false);
    // The title offered is the file's name without its last suffix, so dots in the computer's name
    // stay in it.
    QCOMPARE(offeredTitle, QFileInfo(dated).completeBaseName());
    // With publishing on, the name changes from "Tremando Cast" to one with 14 digits and the
    // computer's name. That name is escaped because a dot in it would otherwise match any
    // character.
    const QRegularExpression name(QStringLiteral("^Podcast-\\d{14}-%1\\.wmv$")
                                      .arg(QRegularExpression::escape(OvPlatformUtils::computerName())));
    QVERIFY2(name.match(dated).hasMatch(), qPrintable(dated));
}

// With both publishing entries on, the intranet's dialog and then the video
// site's are offered the new file; here the user cancels both.
void tst_OvPodcastController::publishersFollowEachOther()
{
    OvSettings::settings()->setValue(OvYouTubePublisher::developerKeyKey, QStringLiteral("test-key"));
    const QList<QAction *> publishing = OvPodcastController::instance()->publishMenuActions();
    QCOMPARE(publishing.at(1)->text(), QStringLiteral("Publish to Youtube"));
    for (QAction *action : publishing)
        action->setChecked(true);
    QStringList offered;
    // Both answerers live through the whole recording and write into one list, so the list shows
    // the order of the dialogs as well as their titles.
    OvModalAnswerer<OvIntranetPodcastPublishingDialog> intranet([&offered](OvIntranetPodcastPublishingDialog *dialog) {
        offered << "intranet " + dialog->title->text();
        dialog->reject();
    });
    OvModalAnswerer<OvYouTubePublishingDialog> site([&offered](OvYouTubePublishingDialog *dialog) {
        offered << "site " + dialog->title->text();
        dialog->reject();
    });
    const QString title = QFileInfo(record(0)).completeBaseName();
    for (QAction *action : publishing)
        action->setChecked(false);
    // The same title twice means that both publishers got the same file; a dialog opened twice or
    // in the wrong order would change the list.
    QCOMPARE(offered, (QStringList{"intranet " + title, "site " + title}));
}

// Minutes are padded with spaces to three places and grow beyond that without being cut. 61500 ms
// is 61 whole seconds, shown as "  1:01" with the half second dropped. The qint64 casts are
// needed, as the data must have exactly the column's type.
void tst_OvPodcastController::timeText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << QStringLiteral("  0:00");
    QTest::newRow("a minute and a second") << qint64(61500) << QStringLiteral("  1:01");
    QTest::newRow("100 minutes") << qint64(6000000) << QStringLiteral("100:00");
    QTest::newRow("1000 minutes") << qint64(60000000) << QStringLiteral("1000:00");
}

void tst_OvPodcastController::timeText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    OvPodcastRecordingPalette *palette = OvPodcastController::instance()->recordingPalette();
    // Called directly, so the text can be checked for 1000 minutes without recording anything.
    palette->recordingProgressChanged(ms);
    QCOMPARE(palette->timeText(), text);
}

void tst_OvPodcastController::vuMeter()
{
    OvVuMeter meter;
    meter.resize(6, 32);
    // The two ends of the range: everything lit and nothing lit.
    for (const int level : {255, 0}) {
        meter.setLevel(quint8(level));
        QImage shot(meter.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled before the meter is drawn into it.
        shot.fill(Qt::black);
        meter.render(&shot);
        for (int y = 0; y < shot.height(); ++y) {
            // At full level a bar of 24 rows is white, 4 to 27, with 4 rows free above and below
            // it in the height of 32. At level 0 no row may be white.
            const bool lit = level == 255 && y >= 4 && y < 28;
            // Asks only whether the pixel in the middle column is white, so the colour of the
            // unlit part is left open.
            QCOMPARE(shot.pixelColor(3, y) == QColor(Qt::white), lit);
        }
    }
}

// Supplies main() with the application object that the widgets need. The .moc include that follows
// is required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_OvPodcastController)
#include "tst_OvPodcastController.moc"
