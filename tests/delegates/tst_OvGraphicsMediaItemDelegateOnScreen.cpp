#include "OvProgramOnScreen.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::runTool;

// The built program on a real X server, used as a teacher uses it: a video
// file copied in a file manager is pasted onto the board, which keeps a copy
// of it in the document and shows it with its tool bar; the tool bar's play
// button plays it (the picture moves, the button shows pause) and a second
// press pauses it (the picture holds still, the button shows play again).
class tst_OvGraphicsMediaItemDelegateOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastedVideoPlaysAndPausesFromItsToolBar();

private:
    static QImage screen();
    // The selected item inside its grey frame, looked for around its picture.
    static QRect itemBounds(const QImage &shot, const QRect &picture);
    // Where the screen shows black between the window's tool bars.
    static QRect blackBounds(const QImage &shot);
    // The middle of the picture, where the video plays.
    static QImage videoArea(const QImage &shot, const QRect &item);
    static bool isToolBarGrey(QRgb pixel);
    static bool isInk(QRgb pixel);
};

namespace {

// The selection frame and the media tool bar share their grey.
const QColor frameGrey(204, 202, 202);
// The frame lies this far outside the item on the screen at every zoom.
const int frameWidth = 20;
const QColor buttonInk(0x26, 0x32, 0x38);

bool near(QRgb pixel, const QColor &colour, int tolerance = 12)
{
    return qAbs(qRed(pixel) - colour.red()) < tolerance && qAbs(qGreen(pixel) - colour.green()) < tolerance
        && qAbs(qBlue(pixel) - colour.blue()) < tolerance;
}

} // namespace

void tst_OvGraphicsMediaItemDelegateOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xclip", "ffmpeg"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

QImage tst_OvGraphicsMediaItemDelegateOnScreen::screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool tst_OvGraphicsMediaItemDelegateOnScreen::isToolBarGrey(QRgb pixel)
{
    return near(pixel, frameGrey, 3);
}

bool tst_OvGraphicsMediaItemDelegateOnScreen::isInk(QRgb pixel)
{
    return near(pixel, buttonInk, 40);
}

QRect tst_OvGraphicsMediaItemDelegateOnScreen::itemBounds(const QImage &shot, const QRect &picture)
{
    // A paste puts the video at a random point near the page's middle, so
    // its frame can reach far down the screen: the frame is looked for
    // around the picture, wherever it lies, with room below for the tool bar
    // and the frame under it. That keeps out the collapsed left dock's tab,
    // which has the grey too.
    const QRect around =
        picture.adjusted(-2 * frameWidth, -2 * frameWidth, 2 * frameWidth, 4 * frameWidth).intersected(shot.rect());
    QRect frame;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            if (shot.pixel(x, y) == frameGrey.rgb())
                frame |= QRect(x, y, 1, 1);
        }
    }
    return frame.isEmpty() ? QRect() : frame.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
}

QRect tst_OvGraphicsMediaItemDelegateOnScreen::blackBounds(const QImage &shot)
{
    QRect bounds;
    for (int y = 100; y < shot.height() - 150; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 0))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QImage tst_OvGraphicsMediaItemDelegateOnScreen::videoArea(const QImage &shot, const QRect &item)
{
    return shot.copy(item.adjusted(item.width() / 4, item.height() / 4, -item.width() / 4, -item.height() / 4));
}

void tst_OvGraphicsMediaItemDelegateOnScreen::pastedVideoPlaysAndPausesFromItsToolBar()
{
    // Twenty seconds of a moving test picture without sound.
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("lesson.avi"));
    bool made = false;
    runTool("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=20", "-c:v",
                       "mpeg4", "-q:v", "5", video},
            &made);
    QVERIFY2(made && QFileInfo::exists(video), "ffmpeg made no test video");

    ProgramRun program;
    QVERIFY2(!OvProgramOnScreen::startProgram(program, {}).isEmpty(), "no visible main window");

    // The file manager's copy: the file's address on the clipboard, which
    // xclip serves until the program takes it.
    QProcess xclip;
    xclip.start(QStandardPaths::findExecutable("xclip"), {"-selection", "clipboard", "-t", "text/uri-list", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write(QUrl::fromLocalFile(video).toEncoded() + "\r\n");
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished());
    OvProgramOnScreen::key("ctrl+v");

    // The video shows black until it plays; a click selects it, which shows
    // its tool bar.
    QRect picture;
    OvProgramOnScreen::waitFor([&picture] { return (picture = blackBounds(screen())).width() >= 200; });
    QVERIFY2(picture.width() >= 200, "the pasted video does not show on the board");
    click(picture.center());

    QRect item;
    OvProgramOnScreen::waitFor([&] { return (item = itemBounds(screen(), picture)).width() >= 200; });
    QVERIFY2(item.width() >= 200, "the video shows no selection frame");
    // The board keeps its own copy of the file.
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QStringList copies;
    QDirIterator it(data, {"*.avi"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        copies << it.next();
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies.first().contains(QStringLiteral("/videos/")));

    // The tool bar runs along the item's bottom edge, the play button first;
    // the button's middle is ink for the play triangle and tool-bar grey
    // between the two bars of pause.
    const QPoint playButton(item.left() + 13, item.bottom() - 13);
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return isInk(screen().pixel(playButton)); }),
             "the tool bar does not start with a play button");

    click(playButton);
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return isToolBarGrey(screen().pixel(playButton)); }),
             "the play button does not show pause while the video plays");
    QImage before = videoArea(screen(), item);
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return videoArea(screen(), item) != before; }),
             "the video's picture does not move");

    click(playButton);
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return isInk(screen().pixel(playButton)); }),
             "the play button does not show play once paused");
    // Paused, the picture comes to rest and holds still for a while.
    QVERIFY(OvProgramOnScreen::settle());
    before = videoArea(screen(), item);
    QTest::qWait(1000);
    QCOMPARE(videoArea(screen(), item), before);

    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvGraphicsMediaItemDelegateOnScreen)
#include "tst_OvGraphicsMediaItemDelegateOnScreen.moc"
