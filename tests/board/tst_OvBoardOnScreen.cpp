#include "ProgramOnScreen.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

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
    void aPageCutOffShowsWhatItHoldsAndSaysSo();
    void aReadStrokeErasedAndUndoneIsStoredWhole();
    void aReadStrokeIsSelectedWhereverItsInkIsPressed();

private:
    // The polygons of a page file, each as the text of its attributes but its
    // uuid (new whenever the page is read), sorted.
    static QStringList polygonsOf(const QString &pageFile);
    // The page files and thumbnails of the documents the program stored.
    static QStringList storedPages();
    // The share of the board's middle band that shows the message bubble's grey.
    static double messageShare(const QImage &shot);

    ProgramOnScreen mProgram;
};

void tst_OvBoardOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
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
    const auto path = ProgramOnScreen::path;
    const auto screen = ProgramOnScreen::screen;
    const auto inkAlong = ProgramOnScreen::inkAlong;
    const auto blankAlong = ProgramOnScreen::blankAlong;

    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    QVERIFY(blankAlong(screen(), first));
    mProgram.drag(path(first));
    QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("board-first-stroke.png")));
    QVERIFY2(inkAlong(shot, first), "the first stroke is not on the screen");
    // Page Down on the only page stays there.
    mProgram.key("Next");
    QVERIFY2(inkAlong(screen(), first), "Page Down left the only page");
    QVERIFY(mProgram.quit(program));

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

    QVERIFY2(mProgram.start(program), "no visible main window after the second page was added");
    QVERIFY2(inkAlong(screen(), first), "the first stroke is not shown again");
    mProgram.key("Next");
    shot = screen();
    QVERIFY2(blankAlong(shot, first), "Page Down still shows the first page");
    mProgram.drag(path(second));
    shot = screen();
    QVERIFY2(inkAlong(shot, second), "the second stroke is not on the screen");
    QVERIFY(mProgram.quit(program));

    pages = storedPages();
    QCOMPARE(pages.size(), 4);
    QVERIFY(pages.at(0).endsWith("page000.svg"));
    QVERIFY(pages.at(1).endsWith("page000.thumbnail.jpg"));
    QVERIFY(pages.at(2).endsWith("page001.svg"));
    QVERIFY(pages.at(3).endsWith("page001.thumbnail.jpg"));
    for (int page : {0, 2}) {
        bool ok = false;
        const QString polygons =
            ProgramOnScreen::run("xmllint", {"--xpath", "count(//*[local-name()='polygon'])", pages.at(page)}, &ok);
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
    QVERIFY2(mProgram.start(again), "no visible main window after the restart");
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("board-after-restart.png")));
    QVERIFY2(inkAlong(shot, first), "the first stroke is not shown after the restart");
    QVERIFY(blankAlong(shot, second));
    mProgram.key("Next");
    shot = screen();
    QVERIFY2(inkAlong(shot, second), "the second stroke is not shown after the restart");
    QVERIFY(blankAlong(shot, first));
    QVERIFY(mProgram.quit(again));
    QCOMPARE(storedPages(), pages);
}

double tst_OvBoardOnScreen::messageShare(const QImage &shot)
{
    // Below the tool bar and above the stylus palette, clear of the docks.
    const QRect band(100, 100, shot.width() - 200, shot.height() - 300);
    int grey = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor pixel(shot.pixel(x, y));
            grey += qAbs(pixel.red() - 127) <= 2 && qAbs(pixel.green() - 127) <= 2 && qAbs(pixel.blue() - 127) <= 2;
        }
    }
    return double(grey) / (band.width() * band.height());
}

// A page file cut off in the middle: the page shows what was read, the user
// is told that the page could not be read completely, and leaving the page
// untouched leaves the file as it was.
void tst_OvBoardOnScreen::aPageCutOffShowsWhatItHoldsAndSaysSo()
{
    const QLineF stroke(300, 300, 900, 360);
    const auto screen = ProgramOnScreen::screen;
    // The documents of earlier cases go: the program starts on a new one.
    for (const QString &page : storedPages())
        QDir(QFileInfo(page).absolutePath()).removeRecursively();
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    QVERIFY(ProgramOnScreen::blankAlong(screen(), stroke));
    mProgram.drag(ProgramOnScreen::path(stroke));
    QImage shot = screen();
    QVERIFY2(ProgramOnScreen::inkAlong(shot, stroke), "the stroke is not on the screen");
    QVERIFY2(messageShare(shot) < 0.001, "a message shows on an intact page");
    QVERIFY(mProgram.quit(program));

    // The page file loses its second half.
    const QStringList pages = storedPages().filter(QRegularExpression("page000\\.svg$"));
    QCOMPARE(pages.size(), 1);
    QFile file(pages.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    QVERIFY2(whole.count("<polygon") > 4, whole.constData());
    const QByteArray cut = whole.left(whole.size() / 2);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(cut), qint64(cut.size()));
    file.close();

    QVERIFY2(mProgram.start(program), "no visible main window with a damaged page");
    shot = screen();
    ProgramOnScreen::keep(shot, "board-page-cut-off.png");
    QVERIFY2(messageShare(shot) > 0.003, "no message that the page could not be read completely");
    // The start of the stroke was read; its end was in the lost half.
    QVERIFY2(ProgramOnScreen::inkAlong(shot, QLineF(stroke.pointAt(0.05), stroke.pointAt(0.2))),
             "the readable start of the stroke is not shown");
    QVERIFY2(ProgramOnScreen::blankAlong(shot, QLineF(stroke.pointAt(0.85), stroke.p2())),
             "more than the readable part of the page is shown");
    QVERIFY(mProgram.quit(program));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), cut);
}

QStringList tst_OvBoardOnScreen::polygonsOf(const QString &pageFile)
{
    QFile file(pageFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QStringList polygons;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("polygon"))
            continue;
        QStringList attributes;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (attribute.name() != QLatin1String("uuid"))
                attributes << attribute.qualifiedName() + "=" + attribute.value();
        }
        polygons << attributes.join(' ');
    }
    polygons.sort();
    return polygons;
}

// Two strokes drawn and stored; after a new start the eraser cuts across
// the first, as read from its page, and undo brings it back: the screen
// shows it whole again, and the page stores the same ink as before.
void tst_OvBoardOnScreen::aReadStrokeErasedAndUndoneIsStoredWhole()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QVERIFY(!data.isEmpty() && QDir(data).removeRecursively());
    const QLineF stroke(300, 450, 700, 450);
    const QLineF other(300, 650, 700, 650);
    const QLineF across(500, 350, 500, 550);
    const auto path = ProgramOnScreen::path;
    const auto screen = ProgramOnScreen::screen;
    const auto inkAlong = ProgramOnScreen::inkAlong;
    const auto blankAlong = ProgramOnScreen::blankAlong;

    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mProgram.drag(path(stroke));
    mProgram.drag(path(other));
    QVERIFY2(inkAlong(screen(), stroke) && inkAlong(screen(), other), "the strokes are not on the screen");
    QVERIFY(mProgram.quit(program));
    const QStringList pages = storedPages();
    QCOMPARE(pages.size(), 2);
    const QString page = pages.first();
    const QStringList drawn = polygonsOf(page);
    QVERIFY(drawn.size() > 2);
    bool ok = false;
    const QString count =
        ProgramOnScreen::run("xmllint", {"--xpath", "count(//*[local-name()='polygon'])", page}, &ok);
    QVERIFY(ok);
    QCOMPARE(count.trimmed().toInt(), drawn.size());

    QProcess again;
    QVERIFY2(mProgram.start(again), "no visible main window after the restart");
    QImage shot = screen();
    QVERIFY2(inkAlong(shot, stroke) && inkAlong(shot, other), "the stored strokes are not shown");
    // The program's eraser, down across the first stroke only.
    mProgram.key("ctrl+e");
    mProgram.drag(path(across));
    shot = screen();
    ProgramOnScreen::keep(shot, "board-read-stroke-erased.png");
    QVERIFY2(blankAlong(shot, QLineF(495, 450, 505, 450)), "the eraser left the read stroke whole");
    QVERIFY2(inkAlong(shot, QLineF(300, 450, 450, 450)) && inkAlong(shot, QLineF(550, 450, 700, 450)),
             "the eraser took more of the stroke than it crossed");
    QVERIFY2(inkAlong(shot, other), "the eraser took the other stroke");
    mProgram.key("ctrl+z");
    shot = screen();
    ProgramOnScreen::keep(shot, "board-read-stroke-undone.png");
    QVERIFY2(inkAlong(shot, stroke), "undo did not bring the erased ink back");
    QVERIFY2(inkAlong(shot, other), "undo took the other stroke");
    QVERIFY(mProgram.quit(again));

    QCOMPARE(storedPages(), pages);
    QCOMPARE(polygonsOf(page), drawn);
    const QString stored =
        ProgramOnScreen::run("xmllint", {"--xpath", "count(//*[local-name()='polygon'])", page}, &ok);
    QVERIFY(ok);
    QCOMPARE(stored.trimmed().toInt(), drawn.size());
}

void tst_OvBoardOnScreen::aReadStrokeIsSelectedWhereverItsInkIsPressed()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QVERIFY(!data.isEmpty() && QDir(data).removeRecursively());
    // Slanting, so that the rectangles of its polygons overlap round every
    // point the drag went through.
    const QLineF stroke(300, 300, 700, 600);
    const QList<QPoint> drawn = ProgramOnScreen::path(stroke);
    const auto screen = ProgramOnScreen::screen;

    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    mProgram.drag(drawn);
    QVERIFY2(ProgramOnScreen::inkAlong(screen(), stroke), "the stroke is not on the screen");
    QVERIFY(mProgram.quit(program));

    QProcess again;
    QVERIFY2(mProgram.start(again), "no visible main window after the restart");
    mProgram.key("ctrl+f");
    const QImage unselected = screen();
    QVERIFY2(ProgramOnScreen::inkAlong(unselected, stroke), "the stored stroke is not shown");
    // The pixels round the stroke, away from its ink, that differ from the
    // unselected board: the selection's frame and buttons.
    const QRect around = QRectF(stroke.p1(), stroke.p2()).normalized().toAlignedRect().adjusted(-40, -40, 40, 40);
    const auto frameShown = [&](const QImage &shot) {
        int changed = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const QPointF point(x, y);
                const QLineF toStart(stroke.p1(), point);
                const qreal along = QPointF::dotProduct(toStart.p2() - toStart.p1(), stroke.p2() - stroke.p1())
                                    / (stroke.length() * stroke.length());
                const QPointF nearest = stroke.pointAt(qBound(0.0, along, 1.0));
                if (QLineF(nearest, point).length() > 8 && shot.pixel(x, y) != unselected.pixel(x, y))
                    ++changed;
            }
        }
        return changed > 300;
    };
    // A press on each point the drag went through, then one beside the stroke.
    for (int i = 1; i < drawn.size() - 1; ++i) {
        OvProgramOnScreen::click(drawn.at(i));
        OvProgramOnScreen::settle();
        const QImage shot = screen();
        if (!frameShown(shot)) {
            ProgramOnScreen::keep(shot, "board-read-stroke-not-selected.png");
            QFAIL(qPrintable(QString("a press at %1,%2 on the read stroke did not select it")
                                 .arg(drawn.at(i).x())
                                 .arg(drawn.at(i).y())));
        }
        OvProgramOnScreen::click(QPoint(850, 250));
        OvProgramOnScreen::settle();
        QVERIFY2(!frameShown(screen()), "a press beside the stroke left it selected");
    }
    QVERIFY(mProgram.quit(again));
}

QTEST_MAIN(tst_OvBoardOnScreen)
#include "tst_OvBoardOnScreen.moc"
