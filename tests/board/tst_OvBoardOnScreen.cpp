#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"

// The built program on a real X server, used as a teacher uses it: a stroke
// with the mouse on a new document, quit; with a second, blank page added to
// that document, a new start, Page Down, another stroke, quit; both pages are
// stored with their thumbnails, and a new start shows both strokes again.
class tst_OvBoardOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void strokesOfTwoPagesSurviveARestart();

private:
    // Starts the program and waits for its window.
    bool start(QProcess &program);
    bool quit(QProcess &program);
    void drag(const QList<QPoint> &path);
    void key(const QString &name);
    static QString run(const QString &tool, const QStringList &arguments, bool *ok = nullptr);
    static QImage screen();
    // Whether ink lies along the whole segment on the screen.
    static bool inkAlong(const QImage &shot, const QLineF &segment);
    static bool blankAlong(const QImage &shot, const QLineF &segment);
    // The page files and thumbnails of the documents the program stored.
    static QStringList storedPages();

    QString mWindow;
};

void tst_OvBoardOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

QString tst_OvBoardOnScreen::run(const QString &tool, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    const bool finished = process.waitForFinished(30000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool tst_OvBoardOnScreen::start(QProcess &program)
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), QStringList());
    if (!program.waitForStarted())
        return false;
    for (int i = 0; i < 600; ++i) {
        QTest::qWait(100);
        if (program.state() != QProcess::Running)
            return false;
        bool ok = false;
        mWindow = run("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"}, &ok);
        if (ok && !mWindow.isEmpty()) {
            // The board lays itself out and paints before it is used.
            QTest::qWait(1500);
            run("xdotool", {"windowfocus", mWindow});
            return true;
        }
    }
    return false;
}

bool tst_OvBoardOnScreen::quit(QProcess &program)
{
    key("alt+F4");
    if (program.state() != QProcess::NotRunning)
        program.waitForFinished(30000);
    return program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::NormalExit
        && program.exitCode() == 0;
}

void tst_OvBoardOnScreen::drag(const QList<QPoint> &path)
{
    OvProgramOnScreen::drag(path);
}

void tst_OvBoardOnScreen::key(const QString &name)
{
    run("xdotool", {"key", name});
    QTest::qWait(1000);
}

QImage tst_OvBoardOnScreen::screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

bool tst_OvBoardOnScreen::inkAlong(const QImage &shot, const QLineF &segment)
{
    for (int step = 1; step < 10; ++step) {
        const QPoint point = segment.pointAt(step / 10.0).toPoint();
        bool dark = false;
        for (int dy = -3; dy <= 3 && !dark; ++dy) {
            for (int dx = -3; dx <= 3 && !dark; ++dx)
                dark = qGray(shot.pixel(point + QPoint(dx, dy))) < 100;
        }
        if (!dark)
            return false;
    }
    return true;
}

bool tst_OvBoardOnScreen::blankAlong(const QImage &shot, const QLineF &segment)
{
    for (int step = 1; step < 10; ++step) {
        if (qGray(shot.pixel(segment.pointAt(step / 10.0).toPoint())) < 200)
            return false;
    }
    return true;
}

QStringList tst_OvBoardOnScreen::storedPages()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QStringList pages;
    QDirIterator it(data, {"page*.svg", "page*.thumbnail.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    pages.sort();
    return pages;
}

void tst_OvBoardOnScreen::strokesOfTwoPagesSurviveARestart()
{
    const QLineF first(400, 400, 600, 500);
    const QLineF second(300, 700, 500, 800);
    const auto path = [](const QLineF &line) {
        QList<QPoint> points;
        for (int step = 0; step <= 8; ++step)
            points << line.pointAt(step / 8.0).toPoint();
        return points;
    };

    QProcess program;
    QVERIFY2(start(program), "no visible main window");
    QVERIFY(blankAlong(screen(), first));
    drag(path(first));
    QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("board-first-stroke.png")));
    QVERIFY2(inkAlong(shot, first), "the first stroke is not on the screen");
    // Page Down on the only page stays there.
    key("Next");
    QVERIFY2(inkAlong(screen(), first), "Page Down left the only page");
    QVERIFY(quit(program));

    // The document the program made gets a blank second page, written by the
    // program's own page writer.
    QStringList pages = storedPages();
    QCOMPARE(pages.size(), 2);
    {
        OvTestEnvironment environment;
        OvDocumentProxy document(QFileInfo(pages.first()).absolutePath());
        OvGraphicsScene blank(&document, false);
        QVERIFY(OvSvgSubsetAdaptor::persistScene(&document, &blank, 1));
    }

    QVERIFY2(start(program), "no visible main window after the second page was added");
    QVERIFY2(inkAlong(screen(), first), "the first stroke is not shown again");
    key("Next");
    shot = screen();
    QVERIFY2(blankAlong(shot, first), "Page Down still shows the first page");
    drag(path(second));
    shot = screen();
    QVERIFY2(inkAlong(shot, second), "the second stroke is not on the screen");
    QVERIFY(quit(program));

    pages = storedPages();
    QCOMPARE(pages.size(), 4);
    QVERIFY(pages.at(0).endsWith("page000.svg"));
    QVERIFY(pages.at(1).endsWith("page000.thumbnail.jpg"));
    QVERIFY(pages.at(2).endsWith("page001.svg"));
    QVERIFY(pages.at(3).endsWith("page001.thumbnail.jpg"));
    for (int page : {0, 2}) {
        bool ok = false;
        const QString polygons =
            run("xmllint", {"--xpath", "count(//*[local-name()='polygon'])", pages.at(page)}, &ok);
        QVERIFY2(ok, qPrintable(pages.at(page)));
        QVERIFY2(polygons.toInt() > 0, qPrintable(pages.at(page) + ": " + polygons));
        QImage thumbnail(pages.at(page + 1));
        QVERIFY2(!thumbnail.isNull(), qPrintable(pages.at(page + 1)));
        // Ink on a light page: the thumbnail holds dark pixels.
        bool dark = false;
        for (int y = 0; y < thumbnail.height() && !dark; ++y) {
            for (int x = 0; x < thumbnail.width() && !dark; ++x)
                dark = qGray(thumbnail.pixel(x, y)) < 100;
        }
        QVERIFY2(dark, qPrintable(pages.at(page + 1)));
    }

    // A new start goes on with that document, at its first page.
    QProcess again;
    QVERIFY2(start(again), "no visible main window after the restart");
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("board-after-restart.png")));
    QVERIFY2(inkAlong(shot, first), "the first stroke is not shown after the restart");
    QVERIFY(blankAlong(shot, second));
    key("Next");
    shot = screen();
    QVERIFY2(inkAlong(shot, second), "the second stroke is not shown after the restart");
    QVERIFY(blankAlong(shot, first));
    QVERIFY(quit(again));
    QCOMPARE(storedPages(), pages);
}

QTEST_MAIN(tst_OvBoardOnScreen)
#include "tst_OvBoardOnScreen.moc"
