/*
 * Records short films with the encoder and has ffprobe and ffmpeg measure the files: frame counts,
 * sound length, chapters, key frames and volume. A usual test configures the encoder, starts it
 * and the test's own clock, hands over frames and fake sound at the clock's pace, stops, and then
 * probes the file. Other tests check a target that cannot be written, a profile that lacks a
 * stream, and the sound level. A message handler collects the log for the whole run, because some
 * results show only there.
 */
#include "desktop/podcast/OvRecordingClock.h"
#include "desktop/podcast/OvWindowsMediaFile.h"
#include "desktop/podcast/OvWindowsMediaVideoEncoder.h"

#include "OvFakeAudioInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 572;
// 100 ms of sound, one recorder buffer.
constexpr int kBufferFrames = 4410;

// Filled by keepMessage and emptied before each test, so the filters below see the messages of one
// test only.
QStringList gMessages;
QtMessageHandler gPreviousHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The type becomes a prefix, as in "warning:Cannot open ...", so that a filter can pick
    // messages by kind and by text at once.
    gMessages << QStringLiteral("%1:%2").arg(type == QtDebugMsg ? "debug" : type == QtWarningMsg ? "warning" : "other", message);
    // Passing the message on keeps the test library's own handler at work, which
    // QTest::ignoreMessage depends on.
    gPreviousHandler(type, context, message);
}

// A board-like picture that changes from frame to frame.
QImage frameAt(int index)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1f, 0x4e, 0x3d));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    // Frame n holds n + 1 strokes, so it differs from the one before by a single line. From i = 33
    // on a stroke starts at x = 1030, to the right of the 1024 wide picture, so higher indexes
    // look the same as 32.
    for (int i = 0; i <= index; ++i)
        painter.drawLine(40 + 30 * i, 60, 60 + 30 * i, 500 - 10 * (i % 7));
    return image;
}

QJsonObject probe(const QString &file)
{
    QProcess ffprobe;
    // With -count_frames ffprobe decodes the streams and reports nb_read_frames, which the tests
    // compare; without it that value would be absent.
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-show_format", "-show_streams",
                                              "-show_chapters", "-of", "json", file});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0) {
        qWarning() << "ffprobe:" << ffprobe.errorString() << ffprobe.readAllStandardError();
        // On failure the caller gets an empty object, whose missing values then fail the
        // comparisons that follow.
        return QJsonObject();
    }
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

QJsonObject streamOf(const QJsonObject &probed, const QString &type)
{
    // The first stream of the type wins; when there is none the result is an empty object, and
    // number gives 0 for its values.
    for (const QJsonValue stream : probed.value("streams").toArray()) {
        if (stream.toObject().value("codec_type").toString() == type)
            return stream.toObject();
    }
    return QJsonObject();
}

double number(const QJsonObject &object, const char *key)
{
    // ffprobe writes times and frame counts as JSON strings, so they are converted from text.
    // Width, height and channels are true JSON numbers and are read with toInt instead.
    return object.value(QLatin1String(key)).toString().toDouble();
}

// The mean volume ffmpeg measures over the file's sound, in dB.
double meanVolume(const QString &file)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-i", file, "-map", "0:a", "-af",
                                            "volumedetect", "-f", "null", "-"});
    ffmpeg.waitForFinished(60000);
    const QRegularExpression mean(QStringLiteral("mean_volume: (-?[0-9.]+|-inf) dB"));
    // The volumedetect filter reports through ffmpeg's log, which goes to standard error; the null
    // output produces no file. Without a reading the result is 0, which lies outside the ranges
    // that the tests accept, and "-inf" becomes -1000 so that it still compares as very quiet.
    const QRegularExpressionMatch match = mean.match(QString::fromLocal8Bit(ffmpeg.readAllStandardError()));
    if (!match.hasMatch())
        return 0;
    return match.captured(1) == QLatin1String("-inf") ? -1000 : match.captured(1).toDouble();
}

} // namespace

class tst_OvWindowsMediaVideoEncoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed once for the whole run. The handler that was there before is kept, since
        // keepMessage calls it for each message.
        gPreviousHandler = qInstallMessageHandler(keepMessage);
        QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe (Debian package ffmpeg) is needed");
    }
    void init()
    {
        gMessages.clear();
        mFeed = std::make_shared<OvFakeAudioInput::Feed>();
        OvFakeAudioInput::install(mFeed);
        // The folder is shared by all tests, and rows of one test write to the same name, so a
        // later row has to replace the earlier row's file.
        QVERIFY(mFolder.isValid());
    }
    void cleanup() { OvAudioInput::setFactory({}); }

    void recordsPictureSoundAndChapters()
    {
        const QString file = mFolder.filePath(QStringLiteral("lesson.wmv"));
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        QSignalSpy finished(&encoder, &OvAbstractVideoEncoder::encodingFinished);
        QVERIFY2(encoder.start(), qPrintable(encoder.lastErrorMessage()));
        mClock.start();
        // The target name must not exist yet just after start; the finished film is looked for
        // there only after stop.
        QVERIFY(!QFile::exists(file));

        // Frames fall at 0, 100, ... 3000 ms, which makes 31. A sound buffer is delivered once its
        // 100 ms have passed, as from a real input, so there are 30 buffers, and the last argument
        // of tone moves on by one buffer each time.
        for (int i = 0; i <= 30; ++i) {
            playUntil(i * 100);
            if (i > 0)
                mFeed->deliver(OvFakeAudioInput::tone(kBufferFrames, 440, qint64(i - 1) * kBufferFrames));
            feed(encoder, i, i * 100);
            if (i == 10)
                encoder.newChapter(QStringLiteral("Part 1"), 1000);
            if (i == 20)
                encoder.newChapter(QStringLiteral("Part 2"), 2000);
        }
        QVERIFY(mFeed->waitUntilTaken());
        QVERIFY2(encoder.stop(), qPrintable(encoder.lastErrorMessage()));
        QCOMPARE(finished.count(), 1);
        // The signal must come exactly once for a recording, and its first argument tells whether
        // it succeeded.
        QCOMPARE(finished.first().first().toBool(), true);

        // The profile filled in for this recording went to the debug output.
        const QStringList profiles = gMessages.filter(QStringLiteral("debug:<profile"));
        QCOMPARE(profiles.size(), 1);
        QVERIFY(!profiles.first().contains(QLatin1String("{in.")));
        // The frame time counts in units of 100 ns: at 10 frames a second a frame lasts 0.1 s,
        // which is 1000000. The other values come from configure, and the check above makes sure
        // that no placeholder was left unfilled.
        for (const char *value : {"avgtimeperframe=\"1000000\"", "biwidth=\"1024\"", "biheight=\"572\"",
                                  "bitrate=\"850000\"", "right=\"1024\" bottom=\"572\""})
            QVERIFY2(profiles.first().contains(QLatin1String(value)), value);

        const QJsonObject probed = probe(file);
        QCOMPARE(probed.value("format").toObject().value("format_name").toString(), QStringLiteral("asf"));
        const QJsonObject video = streamOf(probed, "video");
        QCOMPARE(video.value("codec_name").toString(), QStringLiteral("wmv2"));
        QCOMPARE(video.value("width").toInt(), kWidth);
        QCOMPARE(video.value("height").toInt(), kHeight);
        QCOMPARE(video.value("nb_read_frames").toString(), QStringLiteral("31"));
        const QJsonObject audio = streamOf(probed, "audio");
        QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("wmav2"));
        QCOMPARE(audio.value("sample_rate").toString(), QStringLiteral("44100"));
        QCOMPARE(audio.value("channels").toInt(), 2);
        const QJsonArray chapters = probed.value("chapters").toArray();
        QCOMPARE(chapters.size(), 2);
        QCOMPARE(chapters.at(0).toObject().value("tags").toObject().value("title").toString(), QStringLiteral("Part 1"));
        QCOMPARE(chapters.at(1).toObject().value("tags").toObject().value("title").toString(), QStringLiteral("Part 2"));
        QVERIFY2(qAbs(number(chapters.at(0).toObject(), "start_time") - 1.0) < 0.15,
                 qPrintable(chapters.at(0).toObject().value("start_time").toString()));
        QVERIFY2(qAbs(number(chapters.at(1).toObject(), "start_time") - 2.0) < 0.15,
                 qPrintable(chapters.at(1).toObject().value("start_time").toString()));
        const double duration = number(probed.value("format").toObject(), "duration");
        QVERIFY2(qAbs(duration - 3.0) <= 0.3, qPrintable(QString::number(duration)));
        // The tone is in the file: a sine at half scale is about -9 dB.
        const double volume = meanVolume(file);
        QVERIFY2(volume > -15 && volume < -5, qPrintable(QString::number(volume)));
    }

    void pauseDropsFramesAndKeepsSoundInStep()
    {
        const QString file = mFolder.filePath(QStringLiteral("paused.wmv"));
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        QVERIFY(encoder.canPause());
        // Unpausing is harmless both before start and while running: it returns true and changes
        // nothing that the counts below would show. A second pause is accepted in the same way.
        QVERIFY(encoder.unpause());
        QVERIFY2(encoder.start(), qPrintable(encoder.lastErrorMessage()));
        mClock.start();
        QVERIFY(encoder.unpause());

        for (int i = 0; i <= 10; ++i) {
            playUntil(i * 100);
            if (i > 0)
                mFeed->deliver(OvFakeAudioInput::tone(kBufferFrames, 440, qint64(i - 1) * kBufferFrames));
            feed(encoder, i, i * 100);
        }
        // The sound of the first second has to be taken before the pause, or the pause could catch
        // some of it still waiting in the feed.
        QVERIFY(mFeed->waitUntilTaken());
        QVERIFY(encoder.pause());
        mClock.pause();
        QVERIFY(encoder.pause());
        // Frames given while paused stay out of the file.
        for (int i = 0; i < 5; ++i)
            encoder.newPixmap(frameAt(50 + i), 1000 + i * 10);
        // This time passes while the clock is paused, so playUntil does not count it and the next
        // frame is still due at 1100 ms.
        QTest::qWait(200);
        QVERIFY(encoder.unpause());
        mClock.resume();
        for (int i = 11; i <= 20; ++i) {
            playUntil(i * 100);
            mFeed->deliver(OvFakeAudioInput::tone(kBufferFrames, 440, qint64(i - 1) * kBufferFrames));
            feed(encoder, i, i * 100);
        }
        QVERIFY(mFeed->waitUntilTaken());
        QVERIFY2(encoder.stop(), qPrintable(encoder.lastErrorMessage()));

        const QJsonObject probed = probe(file);
        const QJsonObject video = streamOf(probed, "video");
        // Eleven frames before the pause and ten after it; the five given in between are not
        // counted.
        QCOMPARE(video.value("nb_read_frames").toString(), QStringLiteral("21"));
        const QJsonObject audio = streamOf(probed, "audio");
        // A frame of this codec holds 2048 samples, so 45 frames make about 2.09 s. The expected
        // 2.1 s is the last frame's stamp, 2.0 s, plus the 0.1 s for which it is shown.
        const double soundSeconds = number(audio, "nb_read_frames") * 2048 / 44100.0;
        QVERIFY2(qAbs(soundSeconds - 2.1) < 0.15, qPrintable(QString::number(soundSeconds)));
        const double duration = number(probed.value("format").toObject(), "duration");
        QVERIFY2(qAbs(duration - 2.1) <= 0.2, qPrintable(QString::number(duration)));
    }

    // An input that hands its sound over faster than it is spoken (as the
    // system's "null" input does) or slower: the sound keeps to the
    // recording's clock, and lasts as long as the picture.
    void soundKeepsToTheClock_data()
    {
        QTest::addColumn<int>("buffersAtOnce");
        QTest::addColumn<int>("msPerBuffer");
        // A hundred buffers are 10 s of sound handed over before the first frame, for a film of
        // 2.1 s.
        QTest::newRow("faster than spoken") << 100 << 0;
        // One buffer of 100 ms in every 200 ms gives ten buffers, so only 1 s of sound arrives for
        // a film of 2.1 s.
        QTest::newRow("slower than spoken") << 0 << 200;
    }
    void soundKeepsToTheClock()
    {
        QFETCH(int, buffersAtOnce);
        QFETCH(int, msPerBuffer);
        const QString file = mFolder.filePath(QStringLiteral("paced.wmv"));
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        QVERIFY2(encoder.start(), qPrintable(encoder.lastErrorMessage()));
        mClock.start();
        qint64 sent = 0;
        const auto sendBuffer = [&] {
            mFeed->deliver(OvFakeAudioInput::tone(kBufferFrames, 440, sent));
            // The count of frames sent so far is the start of the next tone, so the buffers follow
            // on from each other.
            sent += kBufferFrames;
        };
        for (int i = 0; i < buffersAtOnce; ++i)
            sendBuffer();
        for (int i = 0; i <= 20; ++i) {
            playUntil(i * 100);
            // The test for msPerBuffer > 0 must come first, because the row with 0 would otherwise
            // divide by zero.
            if (msPerBuffer > 0 && i > 0 && i * 100 % msPerBuffer == 0)
                sendBuffer();
            feed(encoder, i, i * 100);
        }
        QVERIFY(mFeed->waitUntilTaken());
        QVERIFY2(encoder.stop(), qPrintable(encoder.lastErrorMessage()));

        const QJsonObject probed = probe(file);
        QCOMPARE(streamOf(probed, "video").value("nb_read_frames").toString(), QStringLiteral("21"));
        const double soundSeconds = number(streamOf(probed, "audio"), "nb_read_frames") * 2048 / 44100.0;
        QVERIFY2(qAbs(soundSeconds - 2.1) < 0.2, qPrintable(QString::number(soundSeconds)));
        const double duration = number(probed.value("format").toObject(), "duration");
        QVERIFY2(qAbs(duration - 2.1) <= 0.2, qPrintable(QString::number(duration)));
    }

    // The profile lets key frames be 4 s apart at most: a board that stands
    // still between two strokes still gets them, so that a player can start
    // anywhere.
    void keyFramesAtMostFourSecondsApart()
    {
        const QString file = mFolder.filePath(QStringLiteral("still.wmv"));
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        encoder.setRecordAudio(false);
        QVERIFY2(encoder.start(), qPrintable(encoder.lastErrorMessage()));
        mClock.start();
        // A stroke drawn at the start, one at the end, and the stop.
        for (const int ms : {0, 100, 200, 300, 9500, 9600, 9700, 9900}) {
            playUntil(ms);
            feed(encoder, ms / 100, ms);
        }
        QVERIFY2(encoder.stop(), qPrintable(encoder.lastErrorMessage()));

        QProcess ffprobe;
        ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v", "-show_entries",
                                                  "packet=pts_time,flags", "-of", "csv=p=0", file});
        QVERIFY(ffprobe.waitForFinished(60000));
        QCOMPARE(ffprobe.exitCode(), 0);
        QList<double> keys;
        double last = 0;
        // Each line is one packet, its time and then its flags, as in "4.000,K__"; a leading K
        // marks a key frame.
        for (const QString &line : QString::fromLatin1(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const double time = line.section(QLatin1Char(','), 0, 0).toDouble();
            last = qMax(last, time);
            if (line.section(QLatin1Char(','), 1, 1).startsWith(QLatin1Char('K')))
                keys << time;
        }
        QVERIFY2(keys.size() >= 3, qPrintable(QString::number(keys.size())));
        QCOMPARE(keys.first(), 0.0);
        // The last packet's time is added as an end mark, so that a film that runs on too long
        // after its last key frame fails as well. The limit allows 50 ms over the 4 s.
        keys << last;
        for (int i = 1; i < keys.size(); ++i)
            QVERIFY2(keys.at(i) - keys.at(i - 1) <= 4.05,
                     qPrintable(QStringLiteral("key frames at %1 s and %2 s").arg(keys.at(i - 1)).arg(keys.at(i))));
    }

    // With no sound input the recording goes on, with a silent sound track;
    // with no sound chosen the sound track stays empty.
    void withoutSound_data()
    {
        QTest::addColumn<bool>("soundChosen");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<double>("soundSeconds");
        QTest::newRow("no sound input") << true
                                        << QStringList{"warning:Cannot open wave in device default (No such device)"}
                                        << 2.1;
        QTest::newRow("no sound chosen") << false << QStringList() << 0.0;
    }
    void withoutSound()
    {
        QFETCH(bool, soundChosen);
        QFETCH(QStringList, warnings);
        QFETCH(double, soundSeconds);
        mFeed->failOpen = true;
        const QString file = mFolder.filePath(QStringLiteral("silent.wmv"));
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        encoder.setRecordAudio(soundChosen);
        QVERIFY2(encoder.start(), qPrintable(encoder.lastErrorMessage()));
        // The test's clock is not used here: the frames go in as soon as there is room, and their
        // stamps alone give the film its 2.1 s.
        for (int i = 0; i <= 20; ++i)
            feed(encoder, i, i * 100);
        QVERIFY(encoder.stop());
        // The whole list is compared, so an unexpected warning fails the test just as a missing
        // one does.
        QCOMPARE(gMessages.filter(QRegularExpression("^warning:")), warnings);

        const QJsonObject probed = probe(file);
        QCOMPARE(streamOf(probed, "video").value("nb_read_frames").toString(), QStringLiteral("21"));
        const QJsonObject audio = streamOf(probed, "audio");
        QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("wmav2"));
        const double seconds = number(audio, "nb_read_frames") * 2048 / 44100.0;
        QVERIFY2(qAbs(seconds - soundSeconds) < 0.15, qPrintable(QString::number(seconds)));
        // With no sound chosen the track is empty and there is nothing to measure. Since
        // meanVolume gives 0 without a reading, a missing track cannot pass as silence.
        if (soundChosen)
            QVERIFY(meanVolume(file) < -90);
    }

    // Frames that come faster than the encoder takes them are dropped, not
    // queued without end, and the log says how many.
    void slowEncoderDropsFrames()
    {
        const QString file = mFolder.filePath(QStringLiteral("hurried.wmv"));
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        encoder.setRecordAudio(false);
        QVector<QImage> frames;
        // The pictures are drawn before the start, so that the loop below only hands them over;
        // drawing between the calls would give the encoder time to keep up.
        for (int i = 0; i < 40; ++i)
            frames << frameAt(i);
        QVERIFY2(encoder.start(), qPrintable(encoder.lastErrorMessage()));
        // The frames go straight to newPixmap, since feed would wait for room and nothing would be
        // dropped.
        for (int i = 0; i < frames.size(); ++i)
            encoder.newPixmap(frames.at(i), i * 100);
        QVERIFY(encoder.pendingVideoFrames() <= OvWindowsMediaFile::kMaxPendingFrames);
        QVERIFY(encoder.stop());
        const QStringList dropped = gMessages.filter(QRegularExpression("^warning:\\d+ video frames were dropped"));
        QCOMPARE(dropped.size(), 1);
        // The first 8 characters are the prefix "warning:", and the word after them is the number:
        // "warning:12 video frames ..." gives 12. Frames in the file and frames dropped must then
        // add up to the 40 given.
        const int count = dropped.first().mid(8).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY(count > 0);
        QCOMPARE(streamOf(probe(file), "video").value("nb_read_frames").toString(), QString::number(40 - count));
    }

    void unwritableTargetFailsStart_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing folder") << QStringLiteral("no such folder/cast.wmv");
        QTest::newRow("folder is a file") << QStringLiteral("plain file/cast.wmv");
    }
    void unwritableTargetFailsStart()
    {
        QFETCH(QString, relativePath);
        // A folder of its own, so that the listing below can demand that the plain file is the
        // only one in it, with no hidden or partly written file left behind.
        QTemporaryDir folder;
        QFile plain(folder.filePath(QStringLiteral("plain file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString file = folder.filePath(relativePath);
        OvWindowsMediaVideoEncoder encoder;
        configure(encoder, file);
        QSignalSpy finished(&encoder, &OvAbstractVideoEncoder::encodingFinished);
        QVERIFY(!encoder.start());
        QVERIFY2(encoder.lastErrorMessage().startsWith(QLatin1String("Unable to set the output filename")),
                 qPrintable(encoder.lastErrorMessage()));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain file"});
        encoder.stop();
        // The failed start and the stop after it give one signal between them, not one each.
        QCOMPARE(finished.count(), 1);
    }

    void profileWithoutAStream_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no video") << QStringLiteral("73646976") << QStringLiteral("Profile does not accept video input");
        QTest::newRow("no audio") << QStringLiteral("73647561") << QStringLiteral("Profile does not accept audio input");
    }
    void profileWithoutAStream()
    {
        QFETCH(QString, removed);
        QFETCH(QString, message);
        QFile resource(QStringLiteral(":/podcast/olvane.prx"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QString profile = QString::fromLatin1(resource.readAll());
        // The pattern below steps from one carriage return to the next, so it relies on the
        // profile having no line feeds.
        QVERIFY(profile.contains(QLatin1Char('\r')) && !profile.contains(QLatin1Char('\n')));
        // The lazy repeats end the match at the first closing tag after the opening one; greedy
        // ones would run on to the last and take the other stream along.
        const QRegularExpression stream(QStringLiteral("<streamconfig majortype=\"\\{%1[^\\r]*\\r(.*?\\r)*?\\s*</streamconfig>\\r").arg(removed));
        // Checked before the removal, because a pattern that matches nothing would leave the
        // profile whole and the test without its subject.
        QVERIFY(profile.contains(stream));
        profile.remove(stream);
        const QString file = mFolder.filePath(QStringLiteral("never.wmv"));
        OvWindowsMediaFile media;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        QVERIFY(!media.initialize(file, profile, 10, kWidth, kHeight, 32));
        QCOMPARE(media.lastErrorMessage(), message);
        QVERIFY(!QFileInfo::exists(file));
    }

    // The level is the peak of |sample / 128|, a full negative sample too.
    void audioLevel()
    {
        OvWindowsMediaVideoEncoder encoder;
        QSignalSpy levels(&encoder, &OvAbstractVideoEncoder::audioLevelChanged);
        // Divided by 128 the peaks give 0, 255, 1, 1, 256 and 1, where 256 is held to 255. A
        // signal comes only when the level changes: the first 0 and the repeated 1 are silent, so
        // six buffers give four signals.
        for (qint16 peak : {qint16(127), qint16(32767), qint16(255), qint16(255), qint16(-32768), qint16(-129)}) {
            QVector<qint16> samples(8820, 0);
            samples[100] = peak;
            samples[101] = qint16(peak / 3);
            OvWaveBuffer buffer;
            buffer.data = reinterpret_cast<char *>(samples.data());
            // The lengths count bytes, two for each sample: 8820 samples make 17640, the size of a
            // full recorder buffer.
            buffer.bufferLength = buffer.bytesRecorded = quint32(samples.size() * 2);
            encoder.processAudioBuffer(&buffer, 0);
        }
        QList<int> emitted;
        for (const QList<QVariant> &signal : levels)
            emitted << signal.first().toInt();
        QCOMPARE(emitted, (QList<int>{255, 1, 255, 1}));
    }

private:
    void configure(OvWindowsMediaVideoEncoder &encoder, const QString &file)
    {
        encoder.setVideoFileName(file);
        encoder.setVideoSize(QSize(kWidth, kHeight));
        encoder.setVideoBitsPerSecond(850000);
        // Ten frames a second matches the 100 ms steps in which the tests hand over their frames.
        encoder.setFramesPerSecond(10);
    }
    // Waits until the recording has run that long, its pauses left out.
    void playUntil(qint64 ms)
    {
        while (mClock.elapsed() < ms)
            QTest::qWait(int(qMin<qint64>(10, ms - mClock.elapsed())));
    }
    // A frame, given when the encoder has room for it, as the board's
    // frames come at a tenth of a second.
    void feed(OvWindowsMediaVideoEncoder &encoder, int index, long ms)
    {
        // Strictly less leaves room for the frame that follows, so that it is not dropped and the
        // frame counts stay exact. A timeout ends only this call; the test that called it goes on,
        // already marked as failed.
        QTRY_VERIFY_WITH_TIMEOUT(encoder.pendingVideoFrames() < OvWindowsMediaFile::kMaxPendingFrames, 20000);
        encoder.newPixmap(frameAt(index), ms);
    }

    QTemporaryDir mFolder;
    std::shared_ptr<OvFakeAudioInput::Feed> mFeed;
    // The test's own pace of the recording.
    OvRecordingClock mClock;
};

QTEST_MAIN(tst_OvWindowsMediaVideoEncoder)
#include "tst_OvWindowsMediaVideoEncoder.moc"
