/*
 * Sends hand-made hover and press events to thumbnail items in a bare graphics scene and checks
 * what they draw and what they make the board do. Before each test a fresh board is built and the
 * title page setting is turned on. The button tests then show a document, put an item for one page
 * index into the shared scene and hover over it before they press or query a button. A press
 * changes the board only later, from the event loop, so results are awaited with QTRY_COMPARE.
 * After each test the scene is emptied before the board goes.
 */
#include "../board/BoardFixture.h"
#include "../OvModalAnswerer.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentController.h"
#include "documents/OvSceneThumbnailNavigPixmap.h"
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvSceneThumbnailProxyWidget.h"
#include "documents/OvThumbnailButtonIcons.h"
#include "documents/OvThumbnailTextItem.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QStandardPaths>
#include <QTextDocument>
#include <QtTest>

namespace {

QPixmap picture(int width, int height, const QColor &colour = Qt::darkCyan)
{
    // A new QPixmap has undefined pixels; the fill makes the picture uniform, so a test can tell a
    // drawn button from the page behind it.
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

// The event goes straight to the item, past the scene's own tracking of the mouse, and is handled
// before this returns. The item must already be in the scene, or the scene refuses to deliver it.
void hover(QGraphicsScene *scene, QGraphicsItem *item, QEvent::Type type)
{
    QGraphicsSceneHoverEvent event(type);
    scene->sendEvent(item, &event);
}

// The position is in the item's own coordinates, so neither the item's place nor another item
// lying over it matters. No release follows: the press alone has to trigger a button.
void press(QGraphicsScene *scene, QGraphicsItem *item, const QPointF &at)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    event.setPos(at);
    scene->sendEvent(item, &event);
}

// White stands for "nothing drawn here". With a source as large as the image, as the callers use
// it, one scene unit is one pixel and pixels can be looked up by item coordinates.
QImage render(QGraphicsScene *scene, const QRectF &source, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene->render(&painter, QRectF(QPointF(0, 0), size), source);
    return image;
}

} // namespace

// The items of the thumbnail views: the frame and label of every page
// picture, the page rules of documents mode, and the buttons of the board's
// page strip acting on the board.
class tst_OvThumbnailItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameFollowsPlaceAndSelection();
    void frameWaitsForTheFirstChange();
    void labelIsBlueWhileSelected();
    void labelElidesAndSizes();
    // Qt Test calls the slot with the _data suffix to fill a table, then runs the slot without it
    // once for each row, with init() and cleanup() around every run.
    void pagePredicates_data();
    void pagePredicates();
    void hoverShowsTheButtonsThatApply_data();
    void hoverShowsTheButtonsThatApply();
    void buttonSquares_data();
    void buttonSquares();
    void buttonsAreDrawnWithTheirState();
    void duplicateButtonDuplicatesOnTheBoard();
    void deleteButtonAsksAboutTheBoardsDocument_data();
    void deleteButtonAsksAboutTheBoardsDocument();
    void moveButtonsMoveOnTheBoard();
    void liveViewHasTheSameButtons();

private:
    std::unique_ptr<BoardFixture> mBoard;
    // One scene serves all tests, so whatever a test leaves in it would be seen by the next one if
    // cleanup() did not clear it.
    QGraphicsScene mScene;
};

void tst_OvThumbnailItems::initTestCase()
{
    // Has to come before the settings are initialised: from here on QStandardPaths answers with
    // test folders instead of the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvThumbnailItems::init()
{
    // Set again for every test because pagePredicates() turns it off in some rows. With it on,
    // page numbers start at 0 and so equal the scene indexes the items are given.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    mBoard = std::make_unique<BoardFixture>();
}

void tst_OvThumbnailItems::cleanup()
{
    // The items were given pointers to the board's documents, so they are deleted while the board
    // still stands.
    mScene.clear();
    mBoard.reset();
}

void tst_OvThumbnailItems::frameFollowsPlaceAndSelection()
{
    auto *item = new OvSceneThumbnailPixmap(picture(200, 150), nullptr, 1);
    // Without this flag setSelected() below would have no effect, and the picture's bounds would
    // lack the extra half pixel that the expected frame counts on.
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    auto *label = new OvThumbnailTextItem(QStringLiteral("Page 1"));
    label->setWidth(100);
    item->setLabel(label);
    mScene.addItem(label);
    mScene.addItem(item);
    item->setZValue(3);
    item->setPos(40, 30);
    item->setTransform(QTransform::fromScale(0.5, 0.5));

    // The expected rectangle: the bounds (-0.5, -0.5, 201 x 151) are halved by the transform to
    // (-0.25, -0.25, 100.5 x 75.5), moved by (40, 30) to (39.75, 29.75), then grown by 5 on each
    // side to (34.75, 24.75, 110.5 x 85.5).
    QGraphicsRectItem *frame = item->selectionFrame();
    QCOMPARE(frame->scene(), &mScene);
    // One below the item's own 3, so the frame lies behind its picture.
    QCOMPARE(frame->zValue(), 2.0);
    // Grown by 5 around the picture, whose bounds a selectable pixmap item
    // widens by half a pixel.
    QCOMPARE(frame->rect(), QRectF(34.75, 24.75, 110.5, 85.5));
    QCOMPARE(frame->pen().color(), QColor(204, 202, 202));
    QCOMPARE(frame->pen().widthF(), 2.0);
    QCOMPARE(frame->pen().capStyle(), Qt::RoundCap);
    QCOMPARE(frame->pen().joinStyle(), Qt::RoundJoin);
    QVERIFY(frame->isVisible());

    item->setSelected(true);
    QCOMPARE(frame->pen().widthF(), 7.0);
    QVERIFY(label->isHighlighted());
    item->setSelected(false);
    QCOMPARE(frame->pen().widthF(), 2.0);
    QVERIFY(!label->isHighlighted());
    QCOMPARE(label->toPlainText(), QStringLiteral("Page 1"));
}

void tst_OvThumbnailItems::frameWaitsForTheFirstChange()
{
    auto *item = new OvThumbnailPixmap(picture(80, 60));
    mScene.addItem(item);
    // Placed once in the scene it has no frame yet; the first move brings it.
    QCOMPARE(item->selectionFrame()->scene(), nullptr);
    item->setPos(10, 10);
    QCOMPARE(item->selectionFrame()->scene(), &mScene);
    // The scene takes the frame along when it goes first.
    mScene.clear();
    // This item is moved and deleted without ever being in a scene, so no scene takes part in
    // removing its frame. There is nothing to compare; the test only has to get through it.
    auto *loose = new OvThumbnailPixmap(picture(10, 10));
    loose->setPos(5, 5);
    delete loose;
}

void tst_OvThumbnailItems::labelIsBlueWhileSelected()
{
    // The angle brackets check the escaping: the label builds HTML for its colour, and an
    // unescaped "<one>" would be taken for a tag and vanish from the plain text.
    OvThumbnailTextItem label(QStringLiteral("Lesson <one>"));
    label.setWidth(400);
    // A label starts out highlighted; whoever wants a plain one has to switch it off.
    QVERIFY(label.isHighlighted());
    QVERIFY(label.toHtml().contains(QStringLiteral("color:#6682b5")));
    QCOMPARE(label.toPlainText(), QStringLiteral("Lesson <one>"));
    label.setHighlighted(false);
    QVERIFY(!label.toHtml().contains(QStringLiteral("#6682b5")));
    QCOMPARE(label.toPlainText(), QStringLiteral("Lesson <one>"));
}

void tst_OvThumbnailItems::labelElidesAndSizes()
{
    OvThumbnailTextItem label(QStringLiteral("A caption far too long for the width it is given here"));
    label.setHighlighted(false);
    // The fraction shows the rounding: the bounding rectangle below is 80 wide, cut down from
    // 80.7, and its height is the whole part of the line spacing plus 5.
    label.setWidth(80.7);
    const QString shown = label.toPlainText();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // Within the width less the text's margins.
    QVERIFY(QFontMetricsF(label.font()).horizontalAdvance(shown) <= 81.7 - 2 * label.document()->documentMargin());
    QCOMPARE(label.boundingRect(), QRectF(0, 0, 80, int(QFontMetricsF(label.font()).lineSpacing()) + 5));
    // The full text is kept apart from the shortened one on show, so eliding loses nothing.
    QCOMPARE(label.unelidedText(), QStringLiteral("A caption far too long for the width it is given here"));
}

void tst_OvThumbnailItems::pagePredicates_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<bool>("canUp");
    QTest::addColumn<bool>("canDown");
    // Pages 0 to 3 with the title page: 0 stays, 1 does not go above it.
    QTest::newRow("title page") << true << 0 << 4 << false << false << false;
    QTest::newRow("first page after the title") << true << 1 << 4 << true << false << true;
    QTest::newRow("middle page") << true << 2 << 4 << true << true << true;
    QTest::newRow("last page") << true << 3 << 4 << true << true << false;
    // Pages 1 to 4 without: the first never goes up, the last never down.
    QTest::newRow("first page") << false << 1 << 4 << true << false << true;
    // Page 3 of 4 may go down here but not in the row "last page" above. With a title page the
    // numbers run from 0 to 3 and 3 is the last; without one they run from 1 to 4.
    QTest::newRow("next to last page") << false << 3 << 4 << true << true << true;
    QTest::newRow("last page, no title") << false << 4 << 4 << true << true << false;
    QTest::newRow("a page alone") << false << 1 << 1 << true << false << false;
}

void tst_OvThumbnailItems::pagePredicates()
{
    QFETCH(bool, titlePage);
    QFETCH(int, page);
    QFETCH(int, pageCount);
    QFETCH(bool, canDelete);
    QFETCH(bool, canUp);
    QFETCH(bool, canDown);
    // The static predicates get just numbers, so the title page rule reaches them through this
    // setting, which must be in place before the first call.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(titlePage);
    QCOMPARE(OvDocumentController::canDeletePage(page), canDelete);
    // Duplicating follows the same rule as deleting, so the table has one column for both.
    QCOMPARE(OvDocumentController::canDuplicatePage(page), canDelete);
    QCOMPARE(OvDocumentController::canMovePageUp(page), canUp);
    QCOMPARE(OvDocumentController::canMovePageDown(page, pageCount), canDown);

    // The controller judges against its own document.
    OvDocumentProxy *document = mBoard->showNewDocument(pageCount);
    // The overload without a page count has to take it from the document set here, which was made
    // with pageCount pages, and must give the same answer as the static one.
    OvDocumentController controller(&mBoard->window);
    controller.setDocumentWithoutReload(document);
    QCOMPARE(controller.canMovePageDown(page), canDown);
}

void tst_OvThumbnailItems::hoverShowsTheButtonsThatApply_data()
{
    QTest::addColumn<int>("sceneIndex");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<bool>("canUp");
    QTest::addColumn<bool>("canDown");
    // With the title page on, index 0 of the three scenes is the title page, where no button
    // applies and the row stays hidden. Indexes 1 and 2 are then the first and last movable pages.
    QTest::newRow("title page") << 0 << false << false << false << false;
    QTest::newRow("page 1 of 3") << 1 << true << true << false << true;
    QTest::newRow("page 2 of 3") << 2 << true << true << true << false;
}

void tst_OvThumbnailItems::hoverShowsTheButtonsThatApply()
{
    QFETCH(int, sceneIndex);
    QFETCH(bool, visible);
    QFETCH(bool, canDelete);
    QFETCH(bool, canUp);
    QFETCH(bool, canDown);
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    auto *item = new OvSceneThumbnailNavigPixmap(picture(400, 300), document, sceneIndex);
    mScene.addItem(item);
    // Checked on its own because hover() delivers events even to an item that does not accept
    // them, while real mouse movement would not reach such an item.
    QVERIFY(item->acceptHoverEvents());
    QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);

    hover(&mScene, item, QEvent::GraphicsSceneHoverEnter);
    // A reference, so the checks after the leave event see the changed state and not a copy taken
    // here.
    const OvThumbnailPageButtons &buttons = item->buttons();
    QCOMPARE(buttons.isVisible(), visible);
    QCOMPARE(buttons.isEnabled(OvThumbnailPageButtons::Delete), canDelete);
    QCOMPARE(buttons.isEnabled(OvThumbnailPageButtons::Duplicate), canDelete);
    QCOMPARE(buttons.isEnabled(OvThumbnailPageButtons::MoveUp), canUp);
    QCOMPARE(buttons.isEnabled(OvThumbnailPageButtons::MoveDown), canDown);

    // Leaving hides them; what applies stays known.
    hover(&mScene, item, QEvent::GraphicsSceneHoverLeave);
    QVERIFY(!buttons.isVisible());
    QCOMPARE(buttons.isEnabled(OvThumbnailPageButtons::Delete), canDelete);
}

void tst_OvThumbnailItems::buttonSquares_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("button");
    // The value one past the last button is the answer for "no button here".
    const int none = OvThumbnailPageButtons::ButtonCount;
    // The squares are 72 wide and start every 77: 0 to 72, 77 to 149, 154 to 226 and 231 to 303,
    // with both edges belonging to the square. So 73 and 76 fall in a gap, and 304 is past the
    // end.
    QTest::newRow("delete, corner") << QPointF(0, 0) << int(OvThumbnailPageButtons::Delete);
    QTest::newRow("delete, far edge") << QPointF(72, 72) << int(OvThumbnailPageButtons::Delete);
    QTest::newRow("gap 73") << QPointF(73, 10) << none;
    QTest::newRow("gap 76") << QPointF(76, 10) << none;
    QTest::newRow("duplicate, edge") << QPointF(77, 10) << int(OvThumbnailPageButtons::Duplicate);
    QTest::newRow("duplicate, far edge") << QPointF(149, 10) << int(OvThumbnailPageButtons::Duplicate);
    // Move up is not enabled on page 1: its square does nothing.
    QTest::newRow("move up, disabled") << QPointF(160, 10) << none;
    QTest::newRow("move down") << QPointF(231, 40) << int(OvThumbnailPageButtons::MoveDown);
    QTest::newRow("move down, far edge") << QPointF(303, 72) << int(OvThumbnailPageButtons::MoveDown);
    QTest::newRow("past the last") << QPointF(304, 10) << none;
    QTest::newRow("below the row") << QPointF(10, 73) << none;
}

void tst_OvThumbnailItems::buttonSquares()
{
    QFETCH(QPointF, at);
    QFETCH(int, button);
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    auto *item = new OvSceneThumbnailNavigPixmap(picture(400, 300), document, 1);
    mScene.addItem(item);
    hover(&mScene, item, QEvent::GraphicsSceneHoverEnter);
    QCOMPARE(int(item->buttons().buttonAt(at)), button);
}

void tst_OvThumbnailItems::buttonsAreDrawnWithTheirState()
{
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    auto *item = new OvSceneThumbnailNavigPixmap(picture(400, 300, Qt::white), document, 1);
    mScene.addItem(item);
    const QRectF page(0, 0, 400, 300);
    const QImage plain = render(&mScene, page, QSize(400, 300));
    hover(&mScene, item, QEvent::GraphicsSceneHoverEnter);
    const QImage hovered = render(&mScene, page, QSize(400, 300));

    // Each square shows its own picture: the enabled or the disabled one.
    OvThumbnailButtonIcons &icons = OvThumbnailButtonIcons::shared();
    // Gives the pictures the size of the squares drawn on the item, so that a pixel of the icon
    // can be compared with the same pixel of the rendering.
    icons.setButtonSize(QSize(72, 72));
    const QImage duplicate = icons.picture(OvThumbnailButtonIcons::Duplicate, true);
    const QImage upDisabled = icons.picture(OvThumbnailButtonIcons::MoveUp, false);
    QCOMPARE(duplicate.size(), QSize(72, 72));
    // On the disc beside the drawing: green for duplicate, grey when disabled.
    const QPoint disc(60, 36);
    // The pixel must be opaque, or the rendering would show a blend with the white page and could
    // not equal the icon's own colour.
    QCOMPARE(duplicate.pixelColor(disc).alpha(), 255);
    // The second square starts at 77, so its disc is at (137, 36); the third starts at 154, which
    // puts its disc at (214, 36).
    QCOMPARE(hovered.pixelColor(disc + QPoint(77, 0)), duplicate.pixelColor(disc));
    QCOMPARE(hovered.pixelColor(disc + QPoint(154, 0)), upDisabled.pixelColor(disc));
    QVERIFY(duplicate.pixelColor(disc) != upDisabled.pixelColor(disc));
    QCOMPARE(plain.pixelColor(disc + QPoint(77, 0)), QColor(Qt::white));
    // Nothing is drawn below the row of buttons.
    QCOMPARE(hovered.pixelColor(200, 200), QColor(Qt::white));
}

void tst_OvThumbnailItems::duplicateButtonDuplicatesOnTheBoard()
{
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    const QUuid second = mBoard->pageUuid(1);
    auto *item = new OvSceneThumbnailNavigPixmap(picture(400, 300), document, 1);
    mScene.addItem(item);
    hover(&mScene, item, QEvent::GraphicsSceneHoverEnter);

    press(&mScene, item, QPointF(100, 30));
    // The board acts once the press is over: what it does rebuilds the strip.
    QCOMPARE(document->pageCount(), 3);
    QTRY_COMPARE(document->pageCount(), 4);
    // The copy is put right behind page 1 and becomes the active page, while the original keeps
    // its index and its identifier.
    QCOMPARE(mBoard->board.activeSceneIndex(), 2);
    QCOMPARE(mBoard->pageUuid(1), second);
    QVERIFY(QFile::exists(BoardFixture::pagePath(document, 3)));

    // A press between the squares does nothing.
    press(&mScene, item, QPointF(75, 30));
    // Gives a deferred action time to run; without the wait the count would still be 4 even if the
    // press had started a duplication.
    QTest::qWait(50);
    QCOMPARE(document->pageCount(), 4);
}

void tst_OvThumbnailItems::deleteButtonAsksAboutTheBoardsDocument_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_OvThumbnailItems::deleteButtonAsksAboutTheBoardsDocument()
{
    QFETCH(bool, yes);
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    document->setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Rivers of Europe"));
    // The identifier of the last page shows what was removed: after a "yes" it has moved up from
    // index 2 to 1, after a "no" it is still at 2.
    const QUuid last = mBoard->pageUuid(2);
    // Documents mode last showed another document: the question names the
    // board's.
    OvDocumentProxy *other = OvPersistenceManager::instance()->createNewDocument(QString(), QStringLiteral("Other"),
                                                                                 true, QString(), 0, false);
    OvDocumentController controller(&mBoard->window);
    controller.setDocumentWithoutReload(other);
    OvApplication::documentController = &controller;

    auto *item = new OvSceneThumbnailNavigPixmap(picture(400, 300), document, 1);
    mScene.addItem(item);
    hover(&mScene, item, QEvent::GraphicsSceneHoverEnter);
    QString title;
    QString text;
    // Set up before the press, since the question box is modal and has to be answered while it is
    // open. The texts are copied out here because the box is gone when they are compared.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        box->buttons().at(yes ? 0 : 1)->click();
    });
    press(&mScene, item, QPointF(36, 36));
    QTRY_COMPARE(title, QStringLiteral("Remove Page"));
    // The global must not go on pointing at a controller that lives only in this test.
    OvApplication::documentController = nullptr;
    QCOMPARE(text,
             QStringLiteral("Are you sure you want to remove 1 page from the selected document 'Rivers of Europe'?"));
    QTRY_COMPARE(document->pageCount(), yes ? 2 : 3);
    QCOMPARE(mBoard->pageUuid(yes ? 1 : 2), last);
}

void tst_OvThumbnailItems::moveButtonsMoveOnTheBoard()
{
    OvDocumentProxy *document = mBoard->showNewDocument(4);
    const QUuid second = mBoard->pageUuid(2);
    auto *item = new OvSceneThumbnailNavigPixmap(picture(400, 300), document, 2);
    mScene.addItem(item);
    hover(&mScene, item, QEvent::GraphicsSceneHoverEnter);
    press(&mScene, item, QPointF(190, 30));
    QTRY_COMPARE(mBoard->pageUuid(1), second);
    QCOMPARE(mBoard->board.activeSceneIndex(), 1);

    // The page now sits at index 1, but the first item still stands for index 2, so a new item is
    // needed to move the page back down.
    auto *last = new OvSceneThumbnailNavigPixmap(picture(400, 300), document, 1);
    mScene.addItem(last);
    hover(&mScene, last, QEvent::GraphicsSceneHoverEnter);
    press(&mScene, last, QPointF(260, 30));
    QTRY_COMPARE(mBoard->pageUuid(2), second);
}

void tst_OvThumbnailItems::liveViewHasTheSameButtons()
{
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    mBoard->board.activateScene(2);
    auto *proxy = new OvSceneThumbnailProxyWidget(document, 2);
    proxy->setWidget(new QWidget());
    proxy->widget()->resize(400, 300);
    mScene.addItem(proxy);
    QVERIFY(proxy->flags() & QGraphicsItem::ItemIsSelectable);
    // As with the pictures, it is a move inside the scene that brings the frame into it.
    proxy->setPos(20, 20);
    QCOMPARE(proxy->selectionFrame()->scene(), &mScene);
    hover(&mScene, proxy, QEvent::GraphicsSceneHoverEnter);
    QVERIFY(proxy->buttons().isVisible());
    QVERIFY(!proxy->buttons().isEnabled(OvThumbnailPageButtons::MoveDown));
    // It acts on the page shown on the board.
    press(&mScene, proxy, QPointF(100, 30));
    QTRY_COMPARE(document->pageCount(), 4);
    QCOMPARE(mBoard->board.activeSceneIndex(), 3);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_OvThumbnailItems)
#include "tst_OvThumbnailItems.moc"
