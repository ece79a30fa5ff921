/*
 * Checks how the board view answers drops, which cursor its viewport takes for a tool, and whether
 * the active shelf lets a user draw. Most tests build a board with makeBoard once their settings
 * are in place, feed events to the viewport through drop or drag, and then look at the page, the
 * drop action or the view's answer. The settings object outlives the board, so init puts the shelf
 * and split settings back before a test or data row, and cleanup destroys the board after it.
 */
#include "BoardViewInput.h"

#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvStylusTool.h"
#include "library/OvFeaturesMimeData.h"
#include "palettes/OvSplitModePalette.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace BoardViewInput;

namespace {

// A drag from another program (no source widget here) entering the board,
// moving and dropped, as the window system delivers it.
bool drop(OvBoardView *view, QMimeData *data, const QPoint &at, Qt::DropAction *action)
{
    // The events live on the stack and sendEvent delivers them at once, so nothing of them
    // outlasts this function; the mime data stays the caller's to delete. Copy and move are both
    // offered, which leaves the choice to the view.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // The event starts as a Move, so a Copy read back afterwards was put there by the receiver and
    // is not a default.
    event.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(view->viewport(), &event);
    *action = event.dropAction();
    // The result speaks for the drop alone; what became of the enter and move events is not looked
    // at.
    return event.isAccepted();
}

// Its own Q_OBJECT gives it a class name other than QListView while it still inherits from it.
// That tells a check by inheritance from a check by exact class name.
class ListOfTheProgram : public QListView
{
    Q_OBJECT
};

} // namespace

// What the board view does with drops, which cursor each tool shows, and
// the active shelf's word on who may draw.
class tst_OvBoardViewDrop : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once, and init and cleanup around each test function and each data
    // row.
    void initTestCase();
    void init();
    void cleanup();

    void fileFromAnotherProgramIsTakenAsACopy();
    void droppedPictureLandsAtTheDropPoint();
    void dropOnAWidgetIsTheWidgets();
    void dragSourcesOfTheProgram();
    void libraryPicturesGoIntoASelectedText();
    // A slot ending in _data fills the table for the slot it is named after, which then runs once
    // per row.
    void toolCursors_data();
    void toolCursors();
    void activeShelf_data();
    void activeShelf();
    void desktopViewIsNeverRefused();

private:
    // Kept out of init, because activeShelf and desktopViewIsNeverRefused must set the shelf
    // before the board exists. view and page dereference mBoard, so they need this call first.
    void makeBoard();
    OvBoardView *view() const { return mBoard->board.controlView(); }
    OvGraphicsScene *page() const { return mBoard->board.activeScene(); }

    std::unique_ptr<BoardFixture> mBoard;
    // One folder for the whole run, removed with the test object. Files of earlier tests still lie
    // in it, so the tests use different file names.
    QTemporaryDir mFiles;
};

void tst_OvBoardViewDrop::initTestCase()
{
    // Test mode comes first, so that standard paths asked for from here on lead to test folders
    // and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QVERIFY(mFiles.isValid());
}

void tst_OvBoardViewDrop::makeBoard()
{
    mBoard = std::make_unique<BoardFixture>();
    QVERIFY(showOnScreen(*mBoard, 1));
}

void tst_OvBoardViewDrop::init()
{
    OvSettings *settings = OvSettings::settings();
    // A row of activeShelf can leave this on, and a new board would then start with the shelf
    // active.
    settings->appActiveShelf->set(false);
    settings->appAutomaticSplitMode->set(false);
}

void tst_OvBoardViewDrop::cleanup()
{
    // Resetting an empty pointer does nothing, which suits dragSourcesOfTheProgram: it makes no
    // board.
    mBoard.reset();
}

void tst_OvBoardViewDrop::fileFromAnotherProgramIsTakenAsACopy()
{
    makeBoard();
    auto *data = new QMimeData;
    // No test writes a file of this name; what counts here is the answer to the drop, not a
    // picture on the page.
    data->setUrls({QUrl::fromLocalFile(mFiles.filePath(QStringLiteral("picture.png")))});
    Qt::DropAction action = Qt::IgnoreAction;
    QVERIFY(drop(view(), data, QPoint(200, 200), &action));
    // Copy leaves the file with the program it came from, whereas Move would let that program
    // remove its own.
    QCOMPARE(action, Qt::CopyAction);
    delete data;
}

void tst_OvBoardViewDrop::droppedPictureLandsAtTheDropPoint()
{
    makeBoard();
    // Zoomed and scrolled, so that view and page points differ.
    mBoard->board.zoom(2, QPointF(0, 0));
    mBoard->board.handScroll(-150, 80);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = mFiles.filePath(QStringLiteral("blue.png"));
    QVERIFY(picture.save(path));

    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(420, 260);
    // Mapped before the drop, while zoom and scroll are as they were when the pointer was aimed.
    const QPointF onPage = view()->mapToScene(at);
    Qt::DropAction action = Qt::IgnoreAction;
    QVERIFY(drop(view(), data, at, &action));
    delete data;

    QList<QGraphicsItem *> placed;
    for (QGraphicsItem *item : page()->items()) {
        if (item->type() == OvGraphicsItemType::PixmapItemType)
            placed << item;
    }
    // Also guards the first() below, which must not be called on an empty list.
    QCOMPARE(placed.size(), 1);
    const QRectF bounds = placed.first()->sceneBoundingRect();
    // The picture need not be centred, it has to cover the drop point. Mixed-up view and page
    // points would show, since at zoom 2 a distance of 40 pixels in the view is 20 on the page.
    QVERIFY2(bounds.contains(onPage), qPrintable(QStringLiteral("(%1, %2) not in (%3, %4, %5 x %6)")
                                                     .arg(onPage.x()).arg(onPage.y()).arg(bounds.x())
                                                     .arg(bounds.y()).arg(bounds.width()).arg(bounds.height())));
}

void tst_OvBoardViewDrop::dropOnAWidgetIsTheWidgets()
{
    makeBoard();
    const QString package = mFiles.filePath(QStringLiteral("note.wgt"));
    // The widget's package is a folder whose config.xml names index.html as the content. Both
    // files are closed before the widget is added, so that no text is still waiting in a buffer
    // when they are read.
    QVERIFY(QDir().mkpath(package));
    QFile config(package + QStringLiteral("/config.xml"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<widget xmlns=\"http://www.w3.org/ns/widgets\"><content src=\"index.html\"/></widget>");
    config.close();
    QFile index(package + QStringLiteral("/index.html"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("<html><body>note</body></html>");
    index.close();
    OvGraphicsW3CWidgetItem *widget =
        page()->addW3CWidget(QUrl::fromLocalFile(package), view()->mapToScene(QPoint(300, 300)));
    QVERIFY(widget);
    widget->resize(200, 150);
    // Until its first layout the widget's centre shows "Loading ...".
    QTRY_VERIFY(widget->isLoaded());
    const QPoint onWidget = view()->mapFromScene(widget->sceneBoundingRect().center());
    // The test means nothing unless the widget itself is the topmost item at the drop point.
    QCOMPARE(view()->itemAt(onWidget), static_cast<QGraphicsItem *>(widget));

    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = mFiles.filePath(QStringLiteral("green.png"));
    QVERIFY(picture.save(path));
    const auto pictures = [this]() {
        int count = 0;
        for (const QGraphicsItem *item : page()->items())
            count += item->type() == OvGraphicsItemType::PixmapItemType;
        return count;
    };

    // Not one of the library's own widgets: the widget has the drop, the
    // board places nothing.
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    Qt::DropAction action = Qt::IgnoreAction;
    drop(view(), data, onWidget, &action);
    QCOMPARE(pictures(), 0);
    // Copy and Ignore both pass. Move, with which drop sends the event, must not be left standing.
    QVERIFY(action != Qt::MoveAction);

    // The same data dropped away from the widget does place a picture, so the zero above was the
    // widget's doing and not that of unusable data.
    drop(view(), data, QPoint(100, 500), &action);
    QCOMPARE(pictures(), 1);
    delete data;
}

void tst_OvBoardViewDrop::dragSourcesOfTheProgram()
{
    QListView list;
    ListOfTheProgram derived;
    QPushButton button;
    // A null source stands for a drag from another program. Lists and classes derived from them
    // are accepted as well, while some other widget, here a button, is not.
    QVERIFY(OvBoardView::isAcceptedDragSource(nullptr));
    QVERIFY(OvBoardView::isAcceptedDragSource(&list));
    QVERIFY(OvBoardView::isAcceptedDragSource(&derived));
    QVERIFY(!OvBoardView::isAcceptedDragSource(&button));
}

void tst_OvBoardViewDrop::libraryPicturesGoIntoASelectedText()
{
    makeBoard();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = mFiles.filePath(QStringLiteral("red.png"));
    QVERIFY(picture.save(path));

    OvGraphicsTextItem *text = page()->addHtmlText(QStringLiteral("words"), view()->mapToScene(QPoint(200, 200)));
    text->setSelected(true);
    const QPoint onText = view()->mapFromScene(text->sceneBoundingRect().center());
    Qt::DropAction action = Qt::IgnoreAction;

    // Addresses that do not come from the library are not put into the text.
    auto *plain = new QMimeData;
    // The plain data goes first: once an image is in the text, its absence could no longer be
    // checked.
    plain->setUrls({QUrl::fromLocalFile(path)});
    drop(view(), plain, onText, &action);
    QVERIFY(!text->toHtml().contains(QStringLiteral("<img")));
    delete plain;

    auto *library = new OvFeaturesMimeData;
    // The address is the same as before, so the kind of mime data alone decides.
    library->setUrls({QUrl::fromLocalFile(path)});
    drop(view(), library, onText, &action);
    QVERIFY2(text->toHtml().contains(QStringLiteral("<img")), qPrintable(text->toHtml()));
    delete library;
}

void tst_OvBoardViewDrop::toolCursors_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("shape");
    // Hot spot and size stay empty for the system's cursor shapes, since toolCursors compares them
    // for bitmap cursors only. The eraser's (21, 21) is the middle of its 42 by 42 picture.
    QTest::addColumn<QPoint>("hotSpot");
    QTest::addColumn<QSize>("size");
    QTest::newRow("pen") << int(OvStylusTool::Pen) << int(Qt::CrossCursor) << QPoint() << QSize();
    QTest::newRow("eraser") << int(OvStylusTool::Eraser) << int(Qt::BitmapCursor) << QPoint(21, 21) << QSize(42, 42);
    QTest::newRow("marker") << int(OvStylusTool::Marker) << int(Qt::BitmapCursor) << QPoint(3, 30) << QSize(32, 32);
    QTest::newRow("selector") << int(OvStylusTool::Selector) << int(Qt::ArrowCursor) << QPoint() << QSize();
    QTest::newRow("play") << int(OvStylusTool::Play) << int(Qt::BitmapCursor) << QPoint(6, 1) << QSize(32, 32);
    QTest::newRow("hand") << int(OvStylusTool::Hand) << int(Qt::OpenHandCursor) << QPoint() << QSize();
    QTest::newRow("zoom in") << int(OvStylusTool::ZoomIn) << int(Qt::BitmapCursor) << QPoint(9, 9) << QSize(32, 32);
    QTest::newRow("zoom out") << int(OvStylusTool::ZoomOut) << int(Qt::BitmapCursor) << QPoint(9, 9) << QSize(32, 32);
    QTest::newRow("pointer") << int(OvStylusTool::Pointer) << int(Qt::BitmapCursor) << QPoint(2, 1) << QSize(32, 32);
    QTest::newRow("line") << int(OvStylusTool::Line) << int(Qt::CrossCursor) << QPoint() << QSize();
    QTest::newRow("text") << int(OvStylusTool::Text) << int(Qt::ArrowCursor) << QPoint() << QSize();
    QTest::newRow("capture") << int(OvStylusTool::Capture) << int(Qt::CrossCursor) << QPoint() << QSize();
    QTest::newRow("rich text") << int(OvStylusTool::RichText) << int(Qt::ArrowCursor) << QPoint() << QSize();
    QTest::newRow("shape") << int(OvStylusTool::ShapeDrawing) << int(Qt::CrossCursor) << QPoint() << QSize();
}

void tst_OvBoardViewDrop::toolCursors()
{
    QFETCH(int, tool);
    QFETCH(int, shape);
    QFETCH(QPoint, hotSpot);
    QFETCH(QSize, size);
    makeBoard();
    view()->setToolCursor(tool);
    // The cursor is read from the viewport, the widget under the pointer, not from the view around
    // it.
    const QCursor cursor = view()->viewport()->cursor();
    QCOMPARE(int(cursor.shape()), shape);
    if (shape == Qt::BitmapCursor) {
        QCOMPARE(cursor.hotSpot(), hotSpot);
        QCOMPARE(cursor.pixmap().size(), size);
    }
}

void tst_OvBoardViewDrop::activeShelf_data()
{
    QTest::addColumn<bool>("shelfOn");
    QTest::addColumn<int>("splitMode");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("draws");
    QTest::addColumn<int>("toolAfter");

    // Flags: the eraser's place on the shelf, then users 1 to 4 ("1" lifted).
    QTest::newRow("shelf off") << false << 1 << "00100" << int(OvStylusTool::Pen) << true << int(OvStylusTool::Pen);
    QTest::newRow("pen on the shelf") << true << 1 << "01000" << int(OvStylusTool::Pen) << false
                                      << int(OvStylusTool::Pen);
    QTest::newRow("eraser lifted") << true << 1 << "11000" << int(OvStylusTool::Pen) << true
                                   << int(OvStylusTool::Eraser);
    QTest::newRow("one user") << true << 0 << "00000" << int(OvStylusTool::Pen) << true << int(OvStylusTool::Pen);
    QTest::newRow("active with the eraser") << true << 1 << "01100" << int(OvStylusTool::Eraser) << true
                                            << int(OvStylusTool::Pen);
}

void tst_OvBoardViewDrop::activeShelf()
{
    QFETCH(bool, shelfOn);
    QFETCH(int, splitMode);
    QFETCH(QString, flags);
    QFETCH(int, tool);
    QFETCH(bool, draws);
    QFETCH(int, toolAfter);

    // The shelf is read when its palette is made.
    OvSettings::settings()->appActiveShelf->set(shelfOn);
    makeBoard();
    OvApplicationController::splitMode = splitMode;
    // Users count from 0, so the split mode is also the number of the last user: 1 with two users,
    // 0 with one.
    const int user = splitMode;
    setTool(user, tool);
    OvSplitModePalette *shelf = mBoard->board.paletteManager()->splitModePalette();
    QList<QChar> state;
    for (const QChar flag : flags)
        state << flag;
    shelf->applyUsersState(state);

    // The last user's column: the right half with two users.
    const QPoint at = splitMode ? QPoint(600, 200) : QPoint(200, 200);
    QCOMPARE(view()->isUserAllowedToDraw(user, tool), draws);
    QCOMPARE(OvDrawingController::drawingController(user)->stylusTool(), toolAfter);

    // The checks above may have seen the tool switched, so tool and shelf state are set again
    // before the same case is played with real mouse input.
    setTool(user, tool);
    shelf->applyUsersState(state);
    drag(view(), {at, at + QPoint(40, 10)});
    const bool drew = !strokesOf(page()).isEmpty();
    // An eraser leaves no stroke on an empty page. "eraser lifted" may draw but ends with the
    // eraser, so no stroke is expected.
    QCOMPARE(drew, draws && toolAfter != OvStylusTool::Eraser);
    // Expected from the setting and the tool alone; whether the user was allowed to draw has no
    // part in it.
    QCOMPARE(shelf->drawingStarted, shelfOn && OvDrawingController::isDrawingTool(tool));
}

void tst_OvBoardViewDrop::desktopViewIsNeverRefused()
{
    OvSettings::settings()->appActiveShelf->set(true);
    makeBoard();
    OvApplicationController::splitMode = 1;
    setTool(1, OvStylusTool::Pen);
    // The flags of the row "pen on the shelf": user 1, in the third place, has lifted nothing.
    mBoard->board.paletteManager()->splitModePalette()->applyUsersState({'0', '1', '0', '0', '0'});
    OvBoardView desktop(&mBoard->board, nullptr, false, true);
    QVERIFY(desktop.isDesktopView());
    QVERIFY(desktop.isUserAllowedToDraw(1, OvStylusTool::Pen));
    // The control view refuses under the same state, so the desktop view's yes comes from its
    // being the desktop.
    QVERIFY(!view()->isUserAllowedToDraw(1, OvStylusTool::Pen));
}

// Widgets need the QApplication that this macro creates. The moc include after it is needed
// because classes with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(tst_OvBoardViewDrop)
#include "tst_OvBoardViewDrop.moc"
