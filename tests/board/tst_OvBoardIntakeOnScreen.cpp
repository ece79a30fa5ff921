#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ContentFiles.h"
#include "OvFixtureServer.h"
#include "OvProgramOnScreen.h"

using namespace ContentFiles;
using OvProgramOnScreen::runTool;

// The built program on a real X server: a picture copied in another program
// and the address of a picture on a web server, each pasted on the board
// with Ctrl+V, are shown on the page and kept in the document when the
// program ends.
class tst_OvBoardIntakeOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastedPictureAndAddressArePlacedAndKept();

private:
    // The pictures the program stored in its documents.
    static QList<QImage> storedPictures();
    void pasteInto(const QString &window);

    QTemporaryDir mStatic;
};

void tst_OvBoardIntakeOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY(mStatic.isValid());
}

QList<QImage> tst_OvBoardIntakeOnScreen::storedPictures()
{
    QList<QImage> pictures;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"*.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).absolutePath().endsWith("/images"))
            pictures << QImage(path);
    }
    return pictures;
}

void tst_OvBoardIntakeOnScreen::pasteInto(const QString &window)
{
    // The clipboard is this test's: it answers the program while it waits.
    QTest::qWait(200);
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"key", "ctrl+v"});
}

void tst_OvBoardIntakeOnScreen::pastedPictureAndAddressArePlacedAndKept()
{
    QVERIFY(writeFile(mStatic.filePath("blue.png"), png(QSize(400, 300), Qt::blue)));
    OvFixtureServer::Options options;
    options.staticDir = mStatic.path();
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(OvProgramOnScreen::colourShare(before, Qt::red) < 0.001);
    QVERIFY(OvProgramOnScreen::colourShare(before, Qt::blue) < 0.001);

    // A picture copied elsewhere.
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(red);
    pasteInto(window);
    double redShare = 0;
    for (int i = 0; i < 50 && redShare < 0.02; ++i) {
        QTest::qWait(100);
        redShare = OvProgramOnScreen::colourShare(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), Qt::red);
    }
    QVERIFY2(redShare >= 0.02, qPrintable(QString("red covers %1 of the screen").arg(redShare)));

    // The address of a picture, fetched from the web server.
    QGuiApplication::clipboard()->setText(server.url("/static/blue.png").toString());
    pasteInto(window);
    double blueShare = 0;
    QImage shot;
    for (int i = 0; i < 100 && blueShare < 0.03; ++i) {
        QTest::qWait(100);
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        blueShare = OvProgramOnScreen::colourShare(shot, Qt::blue);
    }
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("intake-on-screen.png")));
    QVERIFY2(blueShare >= 0.03, qPrintable(QString("blue covers %1 of the screen").arg(blueShare)));

    QVERIFY(OvProgramOnScreen::quit(program));
    QGuiApplication::clipboard()->clear();

    // Both pictures are in the document, at their own size (the second may
    // cover the first on the screen).
    QList<QSize> sizes;
    for (const QImage &picture : storedPictures())
        sizes << picture.size();
    QVERIFY2(sizes.contains(QSize(300, 200)) && sizes.contains(QSize(400, 300)),
             qPrintable(QString::number(sizes.size()) + " pictures stored"));
}

QTEST_MAIN(tst_OvBoardIntakeOnScreen)
#include "tst_OvBoardIntakeOnScreen.moc"
