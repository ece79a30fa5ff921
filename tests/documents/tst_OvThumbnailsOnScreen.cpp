/*
 * Drives the strip and the grid through real X pointer events sent by the external xdotool
 * program, then checks the outcome in the widgets, the stored pages and the pixels of a screen
 * grab. Positions start as item coordinates, are mapped to global screen points, and serve both as
 * pointer targets and as pixel positions in the grab. One window, board and document live through
 * the whole run, so each test starts from the pages the previous one left. The strip gets its
 * entries without being filled here, while the grid shows only what it was last given and must be
 * refilled after page changes.
 */
#include "../board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentNavigator.h"
#include "documents/OvDocumentThumbnailWidget.h"
#include "documents/OvSceneThumbnailNavigPixmap.h"
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvSceneThumbnailProxyWidget.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include "OvProgramOnScreen.h"

#include <memory>

// The board's page strip and the page grid of documents mode on a real X
// server, used with the pointer as a user does: pages shown and duplicated
// from the strip, a page dragged to its new place in the grid. Screenshots
// stay in the build folder.
class tst_OvThumbnailsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order of their declaration, with initTestCase first and
    // cleanupTestCase last. The order matters: the strip test expects five pages, and the
    // duplication test turns them into six.
    void initTestCase();
    void cleanupTestCase();
    void stripShowsThePageOnTheBoardLive();
    void pageDuplicatedFromTheStrip();
    void pageDraggedToItsNewPlace();

private:
    void xdotool(const QStringList &arguments);
    void click(const QPoint &point);
    void drag(const QPoint &from, const QPoint &to);
    QImage shoot(const QString &name);
    void fillGrid();
    QPoint onScreen(QGraphicsView *view, const QGraphicsItem *item, const QPointF &at) const;
    QPoint stripEntry(int index, const QPointF &at) const;
    QPoint gridPage(int index, qreal fractionOfWidth) const;

    std::unique_ptr<BoardFixture> mBoard;
    std::unique_ptr<QWidget> mWindow;
    // Strip and grid are children of mWindow, which deletes them; these pointers must not be used
    // after mWindow is reset.
    OvDocumentNavigator *mStrip = nullptr;
    OvDocumentThumbnailWidget *mGrid = nullptr;
    OvDocumentProxy *mDocument = nullptr;
    // One {source, target} pair of page indexes for each drop the grid has reported.
    QList<QList<int>> mMoves;
};

// Runs one xdotool command line to its end. A failed check returns from this helper only, so the
// calling test goes on to its own next check.
void tst_OvThumbnailsOnScreen::xdotool(const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!program.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
    // A drag runs its own event loop until the release: the test waits with
    // its events flowing.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, OvProgramOnScreen::deadline(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // xdotool may exit before the application has handled the last events it sent; this wait lets
    // them arrive.
    QTest::qWait(200);
}

void tst_OvThumbnailsOnScreen::click(const QPoint &point)
{
    // Onto the spot in two steps, so that what lies there sees the pointer come.
    xdotool({QStringLiteral("mousemove"), QString::number(point.x() - 3), QString::number(point.y() - 3),
             QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousemove"), QString::number(point.x()),
             QString::number(point.y()), QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
             QStringLiteral("1")});
}

// Presses at the start, moves in six steps and releases at the end, all in a single xdotool call,
// so that the button stays down for at least 0.8 seconds.
void tst_OvThumbnailsOnScreen::drag(const QPoint &from, const QPoint &to)
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 6; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. For a
        // distance of 100 pixels, step 1 gives 100 / 6, rounded to 17, and step 6 gives 600 / 6 =
        // 100.
        const QPoint at = from + (to - from) * step / 6;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(arguments);
}

// Window id 0 grabs the whole screen, not just mWindow. As the screen starts at (0, 0), a global
// point from onScreen can be used directly as a pixel position in the returned image. A screenshot
// that cannot be saved does not fail the test.
QImage tst_OvThumbnailsOnScreen::shoot(const QString &name)
{
    mWindow->repaint();
    QTest::qWait(300);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    if (shot.save(file))
        qInfo("screenshot: %s", qPrintable(file));
    return shot;
}

// Builds one item per page of the board, in page order, so an index in the grid is also the page
// index in the document. Index 0 is labelled "Title page" and index 3 "Page 3".
void tst_OvThumbnailsOnScreen::fillGrid()
{
    QList<QGraphicsItem *> items;
    QStringList labels;
    for (int i = 0; i < mBoard->board.pageCount(); ++i) {
        items << new OvSceneThumbnailPixmap(*mBoard->board.pageAt(i), mDocument, i);
        labels << (i == 0 ? QStringLiteral("Title page") : QStringLiteral("Page %1").arg(i));
    }
    mGrid->setGraphicsItems(items, {}, labels);
}

// Goes from item to scene to viewport to screen. The last step must start from the viewport,
// because mapFromScene yields viewport coordinates, not those of the view.
QPoint tst_OvThumbnailsOnScreen::onScreen(QGraphicsView *view, const QGraphicsItem *item, const QPointF &at) const
{
    return view->viewport()->mapToGlobal(view->mapFromScene(item->mapToScene(at)));
}

QPoint tst_OvThumbnailsOnScreen::stripEntry(int index, const QPointF &at) const
{
    return onScreen(mStrip, mStrip->entries().at(index).thumbnail(), at);
}

// The fraction picks the side of the page: 0.5 is its middle, 0.8 lies in its right half. The
// height is always the middle.
QPoint tst_OvThumbnailsOnScreen::gridPage(int index, qreal fractionOfWidth) const
{
    const QGraphicsItem *page = mGrid->graphicsItems().at(index);
    const QRectF bounds = page->boundingRect();
    return onScreen(mGrid, page, QPointF(bounds.width() * fractionOfWidth, bounds.height() / 2));
}

void tst_OvThumbnailsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The frameless window below covers exactly this screen: the strip takes x 0 to 170, the grid
    // 180 to 180 + 844 = 1024.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    // Test mode has to be on before the settings are initialised, so that standard paths looked up
    // from then on point to the test locations.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    mBoard = std::make_unique<BoardFixture>();

    mWindow = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    mWindow->setGeometry(0, 0, 1024, 768);
    mStrip = new OvDocumentNavigator(mWindow.get());
    mStrip->setGeometry(0, 0, 170, 768);
    mGrid = new OvDocumentThumbnailWidget(mWindow.get());
    mGrid->setGeometry(180, 0, 844, 768);
    mGrid->setBackgroundBrush(QColor(220, 220, 220));

    // Five pages; page 2 is dark, and the board shows it.
    mDocument = mBoard->showNewDocument(5);
    mBoard->board.activateScene(2);
    mBoard->board.changeBackground(true, OvPageBackground::Plain);
    mBoard->board.activateScene(1);
    mBoard->board.activateScene(2);
    mBoard->board.reloadThumbnails();
    fillGrid();
    // The drop reaches the document through this handler, which calls moveScene itself; the checks
    // on stored pages after a drag depend on it.
    connect(mGrid, &OvDocumentThumbnailWidget::sceneDropped, this,
            [this](OvDocumentProxy *document, int source, int target) {
                QCOMPARE(document, mDocument);
                mMoves << QList<int>{source, target};
                mBoard->board.moveScene(source, target);
            });

    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    QTest::qWait(300);
}

void tst_OvThumbnailsOnScreen::cleanupTestCase()
{
    // The window goes first, taking the strip and grid with it while the board and its document
    // still exist.
    mWindow.reset();
    mBoard.reset();
}

void tst_OvThumbnailsOnScreen::stripShowsThePageOnTheBoardLive()
{
    QCOMPARE(mStrip->entries().size(), 5);
    auto *live = dynamic_cast<OvSceneThumbnailProxyWidget *>(mStrip->entries().at(2).thumbnail());
    QVERIFY(live);
    const QImage shot = shoot(QStringLiteral("thumbnails-strip.png"));
    // Page 2 was given a dark background and page 1 was not, so the grey values at their centres
    // tell whether each entry really shows its own page.
    const QPoint liveCentre = stripEntry(2, live->boundingRect().center());
    const QPoint lightCentre = stripEntry(1, mStrip->entries().at(1).thumbnail()->boundingRect().center());
    QVERIFY2(qGray(shot.pixel(liveCentre)) < 80, qPrintable(shot.pixelColor(liveCentre).name()));
    QVERIFY2(qGray(shot.pixel(lightCentre)) > 200, qPrintable(shot.pixelColor(lightCentre).name()));

    // A click on page 3 shows it; the live view goes along.
    click(stripEntry(3, mStrip->entries().at(3).thumbnail()->boundingRect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(mBoard->board.activeSceneIndex(), 3, OvProgramOnScreen::deadline(10000));
    QVERIFY(dynamic_cast<OvSceneThumbnailProxyWidget *>(mStrip->entries().at(3).thumbnail()));
}

void tst_OvThumbnailsOnScreen::pageDuplicatedFromTheStrip()
{
    click(stripEntry(1, mStrip->entries().at(1).thumbnail()->boundingRect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(mBoard->board.activeSceneIndex(), 1, OvProgramOnScreen::deadline(10000));
    // Read before duplicating, to prove afterwards that the original kept index 1 and the copy
    // went in behind it at index 2, where the board now stands.
    const QUuid first = BoardFixture::storedUuid(mDocument, 1);
    // Over the page its buttons show: duplicate in green.
    const QPoint duplicate = stripEntry(1, QPointF(77 + 60, 36));
    // Only hovers, without a click, so that the grab catches the buttons while they are visible.
    xdotool({QStringLiteral("mousemove"), QString::number(duplicate.x()), QString::number(duplicate.y())});
    const QImage shot = shoot(QStringLiteral("thumbnails-strip-buttons.png"));
    const QColor button = shot.pixelColor(duplicate);
    // Green must lead both other channels by more than 40: (60, 160, 60) passes, a grey of (200,
    // 200, 200) does not. A misplaced point thus fails here, before anything is clicked.
    QVERIFY2(button.green() > button.red() + 40 && button.green() > button.blue() + 40, qPrintable(button.name()));

    click(duplicate);
    QTRY_COMPARE_WITH_TIMEOUT(mDocument->pageCount(), 6, OvProgramOnScreen::deadline(10000));
    QCOMPARE(mStrip->entries().size(), 6);
    QCOMPARE(mBoard->board.activeSceneIndex(), 2);
    QCOMPARE(BoardFixture::storedUuid(mDocument, 1), first);
    QVERIFY(QFile::exists(BoardFixture::pagePath(mDocument, 5)));
}

void tst_OvThumbnailsOnScreen::pageDraggedToItsNewPlace()
{
    // The grid still holds the items made for five pages, and the document has since gained one.
    fillGrid();
    QTest::qWait(200);
    const QUuid moving = BoardFixture::storedUuid(mDocument, 1);
    const QUuid third = BoardFixture::storedUuid(mDocument, 3);
    mMoves.clear();
    // Page 1 by its middle to the right half of page 3.
    drag(gridPage(1, 0.5), gridPage(3, 0.8));
    // Dropping behind page 3 gives target 3, not 4, since the index counts after page 1 has left
    // its place: 0, 1, 2, 3 becomes 0, 2, 3, 1. The former page 3 therefore ends at index 2.
    QTRY_COMPARE_WITH_TIMEOUT(mMoves, (QList<QList<int>>{{1, 3}}), OvProgramOnScreen::deadline(10000));
    QCOMPARE(BoardFixture::storedUuid(mDocument, 3), moving);
    QCOMPARE(BoardFixture::storedUuid(mDocument, 2), third);
    QVERIFY(!mGrid->dropMarker());
    // The drop handler moves the page in the document but does not refill the grid, so it is
    // rebuilt to picture the new order.
    fillGrid();
    shoot(QStringLiteral("thumbnails-grid-after-drop.png"));
}

QTEST_MAIN(tst_OvThumbnailsOnScreen)
#include "tst_OvThumbnailsOnScreen.moc"
