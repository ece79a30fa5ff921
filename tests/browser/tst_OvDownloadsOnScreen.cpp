#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "OvFixtureServer.h"
#include "OvProgramOnScreen.h"


// The built program on a real X server: the address of a picture on a slow
// web server, pasted on the board, shows in the board's list of downloads
// while it comes in, and the picture is on the page when it has come.
class tst_OvDownloadsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastedAddressShowsInTheDownloadListUntilPlaced();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    // The share of the pixels of the screen's right sixth that differ between
    // the two screens. The open right dock covers that strip; a picture pasted
    // near the board's right edge can reach into the right quarter, which must
    // not count as the list still being there.
    static double dockChange(const QImage &a, const QImage &b);

    QTemporaryDir mStatic;
};

void tst_OvDownloadsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY(mStatic.isValid());
}

double tst_OvDownloadsOnScreen::dockChange(const QImage &a, const QImage &b)
{
    qint64 changed = 0;
    qint64 seen = 0;
    for (int y = 0; y < a.height(); y += 2) {
        for (int x = a.width() * 5 / 6; x < a.width(); x += 2) {
            ++seen;
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
        }
    }
    return double(changed) / seen;
}

void tst_OvDownloadsOnScreen::pastedAddressShowsInTheDownloadListUntilPlaced()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));
    QFile file(mStatic.filePath("blue.png"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    OvFixtureServer::Options options;
    options.staticDir = mStatic.path();
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    ProgramRun program;
    // The right dock is open, as it starts, for the list to show in.
    OvProgramOnScreen::collapseLeftDock(false);
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    const QImage before = screen();
    QVERIFY(OvProgramOnScreen::colourShare(before, Qt::blue) < 0.001);

    // Twenty parts, 300 ms apart: six seconds for the whole picture.
    QGuiApplication::clipboard()->setText(server.url("/paced/300/blue.png").toString());
    // The download is watched as it runs: the key waits for no rest.
    OvProgramOnScreen::key("ctrl+v", window, OvProgramOnScreen::Rest::Events);

    // While it comes in, the board's dock shows its list of downloads at the
    // right, and the picture is not there yet.
    double change = 0;
    QImage during;
    OvProgramOnScreen::waitFor([&] { return (change = dockChange(before, during = screen())) >= 0.02; });
    QVERIFY(during.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("downloads-on-screen-running.png")));
    QVERIFY2(change >= 0.02, qPrintable(QString("%1 of the dock changed").arg(change)));
    QVERIFY(OvProgramOnScreen::colourShare(during, Qt::blue) < 0.01);

    // Then the picture is placed and the list goes, a moment after it.
    double blueShare = 0;
    QImage after;
    OvProgramOnScreen::waitFor(
        [&] { return (blueShare = OvProgramOnScreen::colourShare(after = screen(), Qt::blue)) >= 0.03; });
    QVERIFY2(blueShare >= 0.03, qPrintable(QString("blue covers %1 of the screen").arg(blueShare)));
    double left = dockChange(before, after);
    OvProgramOnScreen::waitFor([&] { return (left = dockChange(before, after = screen())) < change / 2; });
    QVERIFY(after.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("downloads-on-screen-done.png")));
    QVERIFY2(left < change / 2, qPrintable(QString("%1 of the dock still changed").arg(left)));

    QVERIFY(OvProgramOnScreen::quit(program));
    QGuiApplication::clipboard()->clear();
}

QTEST_MAIN(tst_OvDownloadsOnScreen)
#include "tst_OvDownloadsOnScreen.moc"
