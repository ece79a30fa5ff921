/*
 * Steers the separately running program with xdotool and judges it by three things: the requests
 * the local server recorded, the files on the desktop and the pixels of the screen. Test and
 * program share no memory, so settings are written before the program starts, and fields and
 * bubble are found by colour in screenshots. The rows must run in order: the first leaves its
 * video on the desktop, which gives the second its file name, and stores the bubble width that the
 * second is compared with.
 */
#include "OvFixtureServer.h"
#include "OvProgramOnScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::runTool;

// The built program on a real X server, publishing a recording to the video
// site as a teacher does it, with the site's addresses on the fixture
// server: record a stroke, stop; the program asks for the video's details
// and the account; the user writes a description, the account's address
// and password and presses Return; the program signs in and uploads the file. When the site
// refuses the upload, the program tells the user the site's reason.
class tst_OvYouTubePublishingOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void publishes_data();
    void publishes();

private:
    // Records a stroke on the board through the recording palette.
    void recordAPodcast(const QString &window);
    // The white fields of the dialog's field column, from the top.
    static QList<QRect> whiteFields(const QImage &shot, const QRect &dialog);
    static QString desktopFile(const QString &name);

    OvFixtureServer mServer;
    // Width of the bubble after the successful upload. It is still 0 when the refused row is run
    // alone, and the comparison then asks only for more than 50 pixels.
    int mSuccessWidth = 0;
};

void tst_OvYouTubePublishingOnScreen::initTestCase()
{
    // xdotool and the screenshots need an X display, so another Qt platform ends the test here
    // instead of failing later in a less obvious way.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
    OvProgramOnScreen::presetUserSetting(QStringLiteral("Podcast/PublishToYouTube"), true);
    OvProgramOnScreen::presetUserSetting(QStringLiteral("YouTube/DeveloperKey"), QStringLiteral("on-screen-key"));
    // The same for both rows: the login always succeeds with "screen-token", and only the upload
    // address, set in each row, decides the outcome.
    OvProgramOnScreen::presetUserSetting(
        QStringLiteral("YouTube/LoginAddress"),
        mServer.url(QStringLiteral("/reply/200/SID%3Dx%0AAuth%3Dscreen-token%0A")).toString(QUrl::FullyEncoded));
}

QString tst_OvYouTubePublishingOnScreen::desktopFile(const QString &name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).filePath(name);
}

void tst_OvYouTubePublishingOnScreen::recordAPodcast(const QString &window)
{
    const QPoint record = OvProgramOnScreen::openPodcastPalette();
    // This leaves only the helper when it fails, which is why the caller asks currentTestFailed()
    // afterwards.
    QVERIFY2(!record.isNull(), "no recording palette");
    click(record);
    OvProgramOnScreen::settle();
    // The stroke starts at y 400, below the strip that is later searched for the bubble, so its
    // ink cannot be taken for it.
    OvProgramOnScreen::drag({{300, 400}, {360, 420}, {420, 440}, {480, 460}});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"windowfocus", "--sync", window});
    // The same button that started the recording stops it.
    click(record);
}

// Reads a single pixel column, so the rectangle passed in has to lie inside the screenshot. Text
// crossing that column would split a field in two, which is why the picture is taken before
// anything is typed.
QList<QRect> tst_OvYouTubePublishingOnScreen::whiteFields(const QImage &shot, const QRect &dialog)
{
    // Down the middle of the field column; the labels keep to its left.
    const int x = dialog.left() + dialog.width() * 3 / 4;
    QList<QRect> fields;
    int start = -1;
    // Goes one row past the bottom, where white is false without reading a pixel, so that a run
    // touching the lower edge is closed as well.
    for (int y = dialog.top(); y <= dialog.bottom() + 1; ++y) {
        const bool white = y <= dialog.bottom() && shot.pixel(x, y) == qRgb(255, 255, 255);
        if (white && start < 0)
            start = y;
        if (!white && start >= 0) {
            // Drops thin white runs: one from row 100 up to row 110 is 10 high and ignored, one up
            // to row 112 is kept. The rectangle spans the whole dialog, so a click on its centre
            // lands in the dialog's middle and not in the scanned column.
            if (y - start >= 12)
                fields << QRect(dialog.left(), start, dialog.width(), y - start);
            start = -1;
        }
    }
    return fields;
}

void tst_OvYouTubePublishingOnScreen::publishes_data()
{
    QTest::addColumn<QString>("upload");
    QTest::addColumn<QString>("video");
    QTest::addColumn<bool>("refused");
    QTest::newRow("uploaded") << "/echo/site" << "Tremando Cast.wmv" << false;
    // The first row's video is still on the desktop, so this recording gets a number in its name.
    QTest::newRow("refused by the site") << "/reply/403/Quota%20exceeded%20for%20this%20account" << "Tremando Cast 1.wmv"
                                         << true;
}

void tst_OvYouTubePublishingOnScreen::publishes()
{
    QFETCH(QString, upload);
    QFETCH(QString, video);
    QFETCH(bool, refused);
    // Written before the start, so that the program finds this row's address.
    OvProgramOnScreen::presetUserSetting(QStringLiteral("YouTube/UploadAddress"),
                                         mServer.url(upload).toString(QUrl::FullyEncoded));
    mServer.requests(true);
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    recordAPodcast(window);
    if (QTest::currentTestFailed())
        return;

    // The dialog comes once the video is written.
    QString dialog;
    // The search prints one window id per line; the first is taken. The assignment inside the
    // condition repeats the search until there is one.
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = runTool("xdotool", {"search", "--onlyvisible", "--name",
                                                            "^Publish Podcast to YouTube$"})
                                            .section('\n', 0, 0))
                                  .isEmpty(), OvProgramOnScreen::deadline(30000));
    QVERIFY(QFileInfo::exists(desktopFile(video)));
    QTest::qWait(800);
    const QString geometry = runTool("xdotool", {"getwindowgeometry", "--shell", dialog});
    QMap<QString, int> values;
    // The tool prints lines such as X=100, which become the map's names and numbers.
    for (const QString &line : geometry.split('\n'))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    const QRect area(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
    const QImage shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("youtube-dialog-%1.png").arg(QTest::currentDataTag()));
    // Title, description, keywords, e-mail and password, in that order.
    const QList<QRect> fields = whiteFields(shot, area & shot.rect());
    QVERIFY2(fields.size() >= 5, qPrintable(QStringLiteral("%1 white fields in %2,%3 %4x%5")
                                                .arg(fields.size())
                                                .arg(area.x())
                                                .arg(area.y())
                                                .arg(area.width())
                                                .arg(area.height())));
    // The description is the one tall field, so its height confirms that index 1 really is the
    // description.
    QVERIFY2(fields.at(1).height() > 100, "no description field below the title");
    click(fields.at(1).center());
    runTool("xdotool", {"type", "--delay", "30", "About fractions"});
    // Counted from the end, as the password is, so that an additional white run further up does
    // not shift them.
    click(fields.at(fields.size() - 2).center());
    runTool("xdotool", {"type", "--delay", "30", "ann@example.org"});
    click(fields.last().center());
    runTool("xdotool", {"type", "--delay", "30", "s3cret&pass"});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"key", "Return"});

    QJsonArray requests;
    QTRY_VERIFY_WITH_TIMEOUT((requests = mServer.requestsWithBodies()).size() == 2, OvProgramOnScreen::deadline(20000));
    const QJsonObject login = requests.at(0).toObject();
    QCOMPARE(QByteArray::fromBase64(login.value("body_base64").toString().toLatin1()),
             QByteArray("Email=ann%40example.org&Passwd=s3cret%26pass&service=youtube&source=Tremando"));
    const QJsonObject sent = requests.at(1).toObject();
    QCOMPARE(OvFixtureServer::headers(sent).value("authorization"), QStringLiteral("GoogleLogin auth=screen-token"));
    QCOMPARE(OvFixtureServer::headers(sent).value("slug"), video);
    const QByteArray body = QByteArray::fromBase64(sent.value("body_base64").toString().toLatin1());
    QVERIFY(body.contains(">About fractions</media:description>"));
    QFile file(desktopFile(video));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    // Makes sure that something was recorded; an empty file would satisfy the comparison below too
    // easily.
    QVERIFY(recorded.size() > 1000);
    QVERIFY2(body.endsWith("Content-Transfer-Encoding: binary\n\n" + recorded + "\n-----------------------------f93dcbA3--\n"),
             "the upload does not end with the recorded file");

    // The outcome in the board's bubble, one line above the stroke (the
    // refusal's, with the site's reason, longer than the success's); the
    // video stays.
    QTest::qWait(500);
    const QRect upper(100, 150, 1080, 220);
    QRect bubble;
    // Looks for the bubble by its grey and repeats until the area found is wide enough, so that
    // smaller grey spots do not count.
    QTRY_VERIFY_WITH_TIMEOUT(
        (bubble = OvProgramOnScreen::colourBounds(OvProgramOnScreen::grabScreen().copy(upper), QColor(127, 127, 127)))
                .width() > 250, OvProgramOnScreen::deadline(5000));
    OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(),
                                QStringLiteral("youtube-outcome-%1.png").arg(QTest::currentDataTag()));
    // Keeps the bubble to one line, and without that the widths of the two rows could not be
    // compared.
    QVERIFY2(bubble.height() < 60, qPrintable(QStringLiteral("%1 x %2").arg(bubble.width()).arg(bubble.height())));
    if (!refused)
        mSuccessWidth = bubble.width();
    else
        QVERIFY2(bubble.width() > mSuccessWidth + 50, qPrintable(QStringLiteral("%1 after %2").arg(bubble.width()).arg(mSuccessWidth)));
    runTool("xdotool", {"windowfocus", "--sync", window});
    QVERIFY(OvProgramOnScreen::quit(program));
    // Checked again after the program has quit, so that a video deleted on the way out is noticed
    // too.
    QVERIFY(QFileInfo::exists(desktopFile(video)));
}

QTEST_MAIN(tst_OvYouTubePublishingOnScreen)
#include "tst_OvYouTubePublishingOnScreen.moc"
