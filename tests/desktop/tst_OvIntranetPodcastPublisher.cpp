/*
 * Checks the publisher from the metadata it builds to the message the user reads. The posting
 * tests first store an address in the shared settings, then create a publisher, give it its
 * details, post, and wait until the object is gone. Only then do they read the board's message.
 * Settings, board and video file are shared by all tests and the address stays set between them,
 * so a test that posts must set its own.
 */
#include "../board/BoardFixture.h"

#include "OvFixtureServer.h"
#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "desktop/podcast/OvIntranetPodcastPublisher.h"
#include "browser/OvNetworkAccessManager.h"
#include "desktop/podcast/OvIntranetPodcastPublishingDialog.h"
#include "palettes/OvMessageWindow.h"

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The intranet publisher with the installed metadata template, against the
// fixture server on 127.0.0.1, its messages in the board's bubble.
class tst_OvIntranetPodcastPublisher : public QObject
{
    Q_OBJECT

private slots:
    // Test mode comes before the settings are initialised, so that the standard paths they may use
    // are the test ones and not the user's. The video is just the three bytes "abc"; its QFile
    // closes when this method ends, so the later tests find the full size on disk.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
        mBoard = std::make_unique<BoardFixture>();
        QVERIFY(mFolder.isValid());
        mVideo = mFolder.filePath(QStringLiteral("Tremando Cast.wmv"));
        QFile video(mVideo);
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("abc");
    }

    // The expected value is the whole seconds plus one: 999 ms gives 0 + 1 = 1, 1000 ms gives 1 +
    // 1 = 2, and 59999 ms gives 59 + 1 = 60. The rows sit on both sides of a full second and of a
    // full minute to pin that step.
    void duration_data()
    {
        QTest::addColumn<long>("ms");
        QTest::addColumn<QString>("seconds");
        const QList<QPair<long, QString>> rows{{0, "1"}, {999, "1"}, {1000, "2"}, {59999, "60"}, {60000, "61"}};
        for (const auto &row : rows)
            QTest::addRow("%ld ms", row.first) << row.first << row.second;
    }
    void duration()
    {
        // The type must be exactly the one given to addColumn(), as QFETCH does not convert
        // between integer types.
        QFETCH(long, ms);
        QFETCH(QString, seconds);
        OvIntranetPodcastPublisher publisher;
        publisher.setDetails(mVideo, ms, "t", "d", "a");
        QVERIFY(publisher.videoMetadata().contains(QStringLiteral("<duration unit=\"s\">%1</duration>").arg(seconds)));
    }

    // Values are escaped, and text they bring is never taken for a placeholder.
    void valuesStayValuesInValidXml()
    {
        OvIntranetPodcastPublisher publisher;
        // The title carries both XML special characters and the text of a placeholder. If
        // placeholders were replaced one after another over the whole text, "{author}" in the
        // title would turn into the author's name.
        publisher.setDetails(mVideo, 1500, QStringLiteral("<a&b> {author}"), QStringLiteral("line \"1\"\nline 2"),
                             QStringLiteral("Ann O'Neil"));
        // A fixed time makes the publication text comparable, and Qt::UTC is what gives it the
        // trailing Z.
        const QString xml = publisher.videoMetadata(QDateTime(QDate(2012, 3, 5), QTime(14, 7, 9), Qt::UTC));
        QVERIFY2(xml.contains(QLatin1String("<title>&lt;a&amp;b&gt; {author}</title>")), qPrintable(xml));
        QVERIFY(xml.contains(QLatin1String("<publication>2012-03-05T14:07:09Z</publication>")));
        // The size in bytes of the "abc" written in initTestCase().
        QVERIFY(xml.contains(QLatin1String("size=\"3\"")));
        QVERIFY(xml.contains(QStringLiteral("computer=\"%1\"").arg(OvPlatformUtils::computerName().toHtmlEscaped())));
        QVERIFY(xml.contains(QStringLiteral(">%1</file>").arg(mVideo.toHtmlEscaped())));
        // A placeholder left in the text would mean that the template was not filled in.
        QVERIFY(!xml.contains(QLatin1String("{title}")) && !xml.contains(QLatin1String("{filePath}")));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("metadata.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        // Closing flushes the buffered text; xmllint is another process and would otherwise read
        // an incomplete file.
        file.close();
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {"--noout", file.fileName()});
        // This also fails when xmllint is not installed, as a process that did not start never
        // finishes. Without a schema, exit code 0 says that the text is well-formed, not that its
        // elements are the right ones.
        QVERIFY(xmllint.waitForFinished());
        QCOMPARE(xmllint.exitCode(), 0);
    }

    void postsTheMetadata()
    {
        OvFixtureServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        OvSettings::settings()->intranetPodcastPublishingUrl->set(server.url("/echo/podcasts").toString());
        // The publisher deletes itself when it is done, so the test never does. QPointer turns
        // null at that moment, which serves as the sign that the request is over.
        QPointer<OvIntranetPodcastPublisher> publisher = new OvIntranetPodcastPublisher;
        publisher->setDetails(mVideo, 61000, QStringLiteral("Lesson"), QStringLiteral("About <b>"),
                              QStringLiteral("Ann"));
        // Taken before posting, since the publisher may no longer exist afterwards.
        const QString expected = publisher->videoMetadata();
        publisher->postVideoPublishingRequest();
        QTRY_VERIFY_WITH_TIMEOUT(publisher.isNull(), 20000);
        QCOMPARE(mBoard->message(), QStringLiteral("The video has been published to the intranet"));
        const QJsonArray requests = server.requestsWithBodies();
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests.first().toObject();
        QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(request.value("path").toString(), QStringLiteral("/echo/podcasts"));
        QCOMPARE(OvFixtureServer::headers(request).value("content-type"), QStringLiteral("application/xml"));
        // Generated a moment apart, the two may differ in the publication time only.
        const QString body = QString::fromUtf8(QByteArray::fromBase64(request.value("body_base64").toString().toLatin1()));
        // section() cuts at the tags: from "a<publication>T</publication>b" this line compares "a"
        // and the next one "b", so that T is left out.
        QCOMPARE(body.section("<publication>", 0, 0), expected.section("<publication>", 0, 0));
        QCOMPARE(body.section("</publication>", 1), expected.section("</publication>", 1));
    }

    void failureIsReported()
    {
        OvFixtureServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        OvSettings::settings()->intranetPodcastPublishingUrl->set(server.url("/status/500").toString());
        QPointer<OvIntranetPodcastPublisher> publisher = new OvIntranetPodcastPublisher;
        publisher->setDetails(mVideo, 1000, "t", "d", "a");
        // Must be announced before the warning is logged. It also makes the test fail if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error publishing video to intranet"));
        publisher->postVideoPublishingRequest();
        QTRY_VERIFY_WITH_TIMEOUT(publisher.isNull(), 20000);
        // Only the start is compared, because the reason in the brackets depends on the kind of
        // failure.
        QVERIFY2(mBoard->message().startsWith(QLatin1String("Error while publishing video to intranet (")),
                 qPrintable(mBoard->message()));
        // A failed upload must leave the recorded video in place.
        QVERIFY(QFileInfo::exists(mVideo));
    }

    // The server never answers: the message says the time ran out.
    void timeOutNamesItself()
    {
        OvFixtureServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        OvSettings::settings()->intranetPodcastPublishingUrl->set(server.url("/silent").toString());
        OvNetworkAccessManager *network = OvNetworkAccessManager::defaultAccessManager();
        // The access manager is shared, so this limit holds for its later requests too. 1500 ms is
        // what the message below spells as 1.5 seconds.
        network->setTransferTimeout(1500);
        QPointer<OvIntranetPodcastPublisher> publisher = new OvIntranetPodcastPublisher;
        publisher->setDetails(mVideo, 1000, "t", "d", "a");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error publishing video to intranet"));
        publisher->postVideoPublishingRequest();
        QTRY_VERIFY_WITH_TIMEOUT(publisher.isNull(), 20000);
        // Put back before the message is compared: a failing QCOMPARE returns at once and would
        // leave the short limit to the tests that follow.
        network->setTransferTimeout(OvNetworkAccessManager::defaultTransferTimeout);
        QCOMPARE(mBoard->message(),
                 QStringLiteral("Error while publishing video to intranet (no answer from the server for 1.5 seconds)"));
    }

    // The answer comes while the user fills in another dialog (the video
    // site's): it is shown once that dialog is gone, not faded under it.
    void resultWaitsForTheDialogOverIt()
    {
        OvFixtureServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        OvSettings::settings()->intranetPodcastPublishingUrl->set(server.url("/echo/podcasts").toString());
        // Clears the bubble's text, so that a success message from an earlier test is not taken
        // for this one's.
        OvApplication::showMessage(QString());
        QDialog other(&mBoard->window);
        QPointer<OvIntranetPodcastPublisher> publisher = new OvIntranetPodcastPublisher;
        publisher->setDetails(mVideo, 1000, "t", "d", "a");
        bool answeredUnder = false;
        // exec() below blocks, so the work is queued to run inside the dialog's own event loop.
        // The captured locals stay valid because this method does not return before exec() does.
        QTimer::singleShot(0, &other, [&] {
            publisher->postVideoPublishingRequest();
            QTRY_VERIFY_WITH_TIMEOUT(publisher.isNull(), 20000);
            // Long enough for a bubble shown at once to have faded.
            QTest::qWait(6000);
            // True when the result is not on show while the dialog is open: either the text has
            // not arrived or the bubble is hidden.
            answeredUnder = mBoard->message() != QLatin1String("The video has been published to the intranet")
                            || !bubble()->isVisible();
            other.reject();
        });
        other.exec();
        QVERIFY(answeredUnder);
        // Waits, as the message may need another turn of the event loop after the dialog has
        // closed.
        QTRY_COMPARE(mBoard->message(), QStringLiteral("The video has been published to the intranet"));
        QVERIFY(bubble()->isVisible());
    }

    // With an empty address the publisher still has to delete itself and name the missing setting.
    // No details are set and no server runs, because neither is needed to get that far.
    void noAddressNoRequest()
    {
        OvSettings::settings()->intranetPodcastPublishingUrl->set(QString());
        QPointer<OvIntranetPodcastPublisher> publisher = new OvIntranetPodcastPublisher;
        publisher->postVideoPublishingRequest();
        QTRY_VERIFY(publisher.isNull());
        QCOMPARE(mBoard->message(), QStringLiteral("Publishing video to the intranet failed, the target URL is not "
                                                   "set ( IntranetPodcast/PublishingUrl )"));
    }

    // The dialog is never shown; setting the texts is enough to update the button. The title keeps
    // 60 of the 61 characters, and Publish stays disabled until title, description and author are
    // all filled.
    void dialogOffersPublishWhenAllIsFilled()
    {
        OvIntranetPodcastPublishingDialog dialog;
        QPushButton *publish = dialog.dialogButtons->button(QDialogButtonBox::Ok);
        QCOMPARE(publish->text(), QStringLiteral("Publish"));
        QVERIFY(!publish->isEnabled());
        dialog.title->setText(QString(61, QLatin1Char('x')));
        QCOMPARE(dialog.title->text().size(), 60);
        dialog.description->setPlainText(QStringLiteral("d"));
        QVERIFY(!publish->isEnabled());
        dialog.author->setText(QStringLiteral("a"));
        QVERIFY(publish->isEnabled());
    }

private:
    // Looked up in the control view at each call, so no pointer to the bubble is kept between
    // tests.
    OvMessageWindow *bubble() const { return mBoard->board.controlView()->findChild<OvMessageWindow *>(); }

    std::unique_ptr<BoardFixture> mBoard;
    // Removes itself and the video in it when the test object is destroyed.
    QTemporaryDir mFolder;
    QString mVideo;
};

QTEST_MAIN(tst_OvIntranetPodcastPublisher)
#include "tst_OvIntranetPodcastPublisher.moc"
