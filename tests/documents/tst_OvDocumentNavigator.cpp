/*
 * Drives the page strip by board calls and by mouse events sent to its viewport, then checks the
 * strip's entries, the board's active page and the stored page files. init() gives each case a new
 * strip, board and five-page document, and cleanup() takes them down. The cases read the strip
 * through entries(), where the class of an entry's picture tells the live view from a stored
 * picture. A page turn can replace pictures, so the cases fetch entries again after one and use
 * older pointers only to compare addresses.
 */
#include "../OvModalAnswerer.h"
#include "../board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentNavigator.h"
#include "documents/OvSceneThumbnailNavigPixmap.h"
#include "documents/OvSceneThumbnailProxyWidget.h"
#include "documents/OvThumbnailTextItem.h"

#include <QGraphicsRectItem>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Takes the unelided text, so a caption that was shortened to fit its cell still compares by its
// whole words.
QStringList captionsOf(const OvDocumentNavigator &strip)
{
    QStringList captions;
    for (const OvThumbnailEntry &entry : strip.entries())
        captions << entry.caption()->unelidedText();
    return captions;
}

} // namespace

// The board's page strip over the board of a real document: its pages and
// captions, the live view of the page shown, its width rule, and its pages
// shown, duplicated, deleted and moved from it.
class tst_OvDocumentNavigator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void pageShownIsALiveView();
    void aTurnRemakesTwoEntries();
    void liveViewDrawsThePageOnlyWhenItChanges();
    void cellWidth_data();
    void cellWidth();
    void smallPicturesAreEnlarged();
    void clickShowsThePage();
    void clickOnTheShownPageKeepsTheStrip();
    void pressOnACaptionShowsItsPage();
    void pressOnAFrameShowsTheFirstPage();
    void buttonsShowAfterAClick();
    void duplicateFromTheStrip();
    void deleteFromTheStrip();
    void moveDownFromTheStrip();
    void oneThumbnailIsReplacedAlone();
    void selectionFollowsTheBoard();
    void deletingTheDocumentBreaksNothing();

private:
    // In viewport coordinates and read from the entry's present place, so it has to be asked again
    // once the strip has been laid out anew.
    QPoint centreOf(int entry) const;
    // The pointer moves there without a button down.
    void moveTo(const QPoint &point);
    // Moves the pointer over entry and presses at a point of the entry's
    // own coordinates, as a user does on its buttons.
    void pressOnEntry(int entry, const QPointF &at);

    // Declared before the strip, so that even without cleanup() the strip would be destroyed
    // first.
    std::unique_ptr<BoardFixture> mBoard;
    std::unique_ptr<OvDocumentNavigator> mStrip;
    // Not deleted here; init() sets it again for each case.
    OvDocumentProxy *mDocument = nullptr;
};

void tst_OvDocumentNavigator::initTestCase()
{
    // Has to come before the settings are set up: from here on QStandardPaths answers with test
    // locations instead of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDocumentNavigator::init()
{
    // captions() changes this setting and the settings outlive a case, so it is put back here.
    // With it on, entry 0 is the title page and entry n is captioned "Page n".
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    mBoard = std::make_unique<BoardFixture>();
    mStrip = std::make_unique<OvDocumentNavigator>();
    // A width of 150 gives a cell of 110, the first row of cellWidth_data().
    mStrip->resize(150, 700);
    mStrip->show();
    // The window has to be on screen before points are mapped and mouse events are sent to it. A
    // failure here skips the case.
    QVERIFY(QTest::qWaitForWindowExposed(mStrip.get()));
    mDocument = mBoard->showNewDocument(5);
    mBoard->board.reloadThumbnails();
}

void tst_OvDocumentNavigator::cleanup()
{
    // The live entry's view shows a scene that belongs to the board's side, so the strip goes
    // before the board.
    mStrip.reset();
    mBoard.reset();
}

void tst_OvDocumentNavigator::moveTo(const QPoint &point)
{
    // The scene finds the items under the pointer by its screen position.
    const QPoint global = mStrip->viewport()->mapToGlobal(point);
    // No button is down, so the scene takes the move as hovering and not as a drag. The event is
    // sent, not posted, so the hover has been handled when this returns.
    QMouseEvent move(QEvent::MouseMove, point, point, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mStrip->viewport(), &move);
}

QPoint tst_OvDocumentNavigator::centreOf(int entry) const
{
    return mStrip->mapFromScene(mStrip->entries().at(entry).thumbnail()->sceneBoundingRect().center());
}

void tst_OvDocumentNavigator::pressOnEntry(int entry, const QPointF &at)
{
    // The point is in the item's own units, before scaling, and mapToScene() applies the scale.
    // The same numbers therefore hit the same spot of the picture whatever the cell's width. The
    // item is not used after this mapping, since the click may replace it.
    QGraphicsItem *item = mStrip->entries().at(entry).thumbnail();
    const QPoint point = mStrip->mapFromScene(item->mapToScene(at));
    // Goes over the centre first, then to the point, so that the entry has been hovered before the
    // press arrives.
    moveTo(centreOf(entry));
    moveTo(point);
    QTest::mousePress(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

void tst_OvDocumentNavigator::captions_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<QStringList>("captions");
    // With a title page the numbers start at the second page, so five pages end at "Page 4";
    // without one they end at "Page 5".
    QTest::newRow("title page") << true
                                << QStringList{"Title page", "Page 1", "Page 2", "Page 3", "Page 4"};
    QTest::newRow("no title page") << false << QStringList{"Page 1", "Page 2", "Page 3", "Page 4", "Page 5"};
}

void tst_OvDocumentNavigator::captions()
{
    QFETCH(bool, titlePage);
    QFETCH(QStringList, captions);
    // Written before the rebuild, because that is where the captions compared below are made.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(titlePage);
    mStrip->generateThumbnails(&mBoard->board);
    QCOMPARE(captionsOf(*mStrip), captions);
    // Each has room in the cell: none is cut short.
    for (const OvThumbnailEntry &entry : mStrip->entries())
        QCOMPARE(entry.caption()->toPlainText(), entry.caption()->unelidedText());
    // Nothing in this case hands the strip to the board by name, yet the board has to know it as
    // its navigator.
    QCOMPARE(mBoard->board.navigator(), mStrip.get());
    QCOMPARE(mStrip->objectName(), QStringLiteral("documentNavigator"));
}

void tst_OvDocumentNavigator::pageShownIsALiveView()
{
    mBoard->board.activateScene(2);
    const QList<OvThumbnailEntry> entries = mStrip->entries();
    QCOMPARE(entries.size(), 5);
    for (int i = 0; i < 5; ++i) {
        auto *pixmap = dynamic_cast<OvSceneThumbnailNavigPixmap *>(entries.at(i).thumbnail());
        // The cast gives null for anything but a stored picture, so this demands four stored
        // pictures and leaves only entry 2 to be the live view.
        QCOMPARE(pixmap != nullptr, i != 2);
        if (pixmap) {
            QCOMPARE(pixmap->sceneIndex(), i);
            QCOMPARE(pixmap->documentProxy(), mDocument);
        }
    }
    auto *proxy = dynamic_cast<OvSceneThumbnailProxyWidget *>(entries.at(2).thumbnail());
    QVERIFY(proxy);
    QCOMPARE(proxy->sceneIndex(), 2);
    QCOMPARE(proxy->label(), entries.at(2).caption());
    auto *view = qobject_cast<QGraphicsView *>(proxy->widget());
    QVERIFY(view);
    // The view shows the board's own scene, not a copy, which is why changes to the page can
    // appear in the strip.
    QCOMPARE(view->scene(), mBoard->board.activeScene());
    // A view that is not interactive passes no mouse input to its scene, so pressing on the live
    // picture cannot edit the page.
    QVERIFY(!view->isInteractive());
    const QSize nominal = mBoard->board.activeScene()->nominalSize();
    // The view is 400 wide and its height follows the page's proportions, with the fraction cut
    // off: a page of 1600 x 800 would give 400 x 200. The strip scales this down to the cell.
    QCOMPARE(view->size(), QSize(400, int(400 / (qreal(nominal.width()) / nominal.height()))));
    QCOMPARE(view->styleSheet(), QStringLiteral("QGraphicsView { border-style: none; }"));
    // The page fills the view, and it is the page chosen, with its label blue.
    QVERIFY(view->sceneRect().contains(QRectF(-nominal.width() / 2, -nominal.height() / 2, nominal.width(),
                                              nominal.height())));
    QVERIFY(proxy->isSelected());
    QVERIFY(entries.at(2).caption()->isHighlighted());
    QVERIFY(!entries.at(1).caption()->isHighlighted());
    QVERIFY(!entries.at(1).thumbnail()->isSelected());
}

namespace {

// What the strip shows of each entry: the kind of its picture, where it is,
// its caption's text and place, and which is marked as the board's page.
QStringList layoutOf(const OvDocumentNavigator &strip)
{
    // Turns the layout into plain text, so that it can still be compared after the items it was
    // read from have been replaced.
    QStringList layout;
    for (const OvThumbnailEntry &entry : strip.entries()) {
        const QRectF rect = entry.thumbnail()->sceneBoundingRect();
        const bool live = dynamic_cast<OvSceneThumbnailProxyWidget *>(entry.thumbnail());
        // Each arg() fills the lowest marker left, so the calls have to stand in the order of the
        // markers, with %10 filled last.
        layout << QStringLiteral("%1 %2,%3 %4x%5 %6 at %7,%8 %9%10")
                      .arg(live ? "live" : "picture")
                      .arg(rect.x())
                      .arg(rect.y())
                      .arg(rect.width())
                      .arg(rect.height())
                      .arg(entry.caption()->toPlainText())
                      .arg(entry.caption()->pos().x())
                      .arg(entry.caption()->pos().y())
                      .arg(entry.thumbnail()->isSelected() ? " selected" : "")
                      .arg(entry.caption()->isHighlighted() ? " highlighted" : "");
    }
    return layout;
}

} // namespace

// A page turn changes the page left and the page shown, and nothing else of
// the strip; what it shows then is what a rebuild shows.
void tst_OvDocumentNavigator::aTurnRemakesTwoEntries()
{
    mBoard->board.activateScene(1);
    // A copy of the list. The pictures of entries 1 and 3 in it may be gone after the turn, so
    // below only addresses from it are compared and nothing is called through them.
    const QList<OvThumbnailEntry> before = mStrip->entries();
    mBoard->board.activateScene(3);
    const QList<OvThumbnailEntry> after = mStrip->entries();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        // The captions stay the same objects for all entries, even for the two whose pictures are
        // remade.
        QCOMPARE(after.at(i).caption(), before.at(i).caption());
        if (i != 1 && i != 3)
            QCOMPARE(after.at(i).thumbnail(), before.at(i).thumbnail());
    }
    auto *pixmap = dynamic_cast<OvSceneThumbnailNavigPixmap *>(after.at(1).thumbnail());
    QVERIFY(pixmap);
    QCOMPARE(pixmap->sceneIndex(), 1);
    // The new picture has to be tied to the old caption again, as the caption was kept.
    QCOMPARE(pixmap->label(), after.at(1).caption());
    auto *proxy = dynamic_cast<OvSceneThumbnailProxyWidget *>(after.at(3).thumbnail());
    QVERIFY(proxy);
    QCOMPARE(qobject_cast<QGraphicsView *>(proxy->widget())->scene(), mBoard->board.activeScene());
    QCOMPARE(proxy->label(), after.at(3).caption());
    // Taken before the rebuild, which then has to give the same places, texts and marks and the
    // same scene rectangle.
    const QStringList turned = layoutOf(*mStrip);
    const QRectF turnedBounds = mStrip->sceneRect();

    mStrip->generateThumbnails(&mBoard->board);
    QCOMPARE(turned, layoutOf(*mStrip));
    QCOMPARE(turnedBounds, mStrip->sceneRect());

    // A page added changes the count: the strip is made anew and stays right.
    mBoard->board.addScene();
    QCOMPARE(mStrip->entries().size(), 6);
    // The index is asked of the board, so the check holds wherever the new page was put.
    QVERIFY(dynamic_cast<OvSceneThumbnailProxyWidget *>(
        mStrip->entries().at(mBoard->board.activeSceneIndex()).thumbnail()));
}

namespace {

// Counts the paints of a widget.
struct PaintCounter : QObject
{
    // Only counts: the base class returns false, so the paint event goes on to the widget and the
    // drawing is not changed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

} // namespace

// The strip lies over the board and repaints with it: the live page is drawn
// again when the page changes, and otherwise shown as it was last drawn.
void tst_OvDocumentNavigator::liveViewDrawsThePageOnlyWhenItChanges()
{
    mBoard->board.activateScene(1);
    auto *proxy = dynamic_cast<OvSceneThumbnailProxyWidget *>(mStrip->entries().at(1).thumbnail());
    QVERIFY(proxy);
    auto *view = qobject_cast<QGraphicsView *>(proxy->widget());
    QVERIFY(view);
    // Lets paints left over from the page turn happen now; otherwise they would be counted below
    // as needless ones.
    QCoreApplication::processEvents();
    // Grabbing draws the strip, and the live page with it, before the counter is in place.
    const QImage before = mStrip->grab().toImage();

    PaintCounter counter;
    // A graphics view draws its contents on its viewport, so that is the widget whose paint events
    // count.
    view->viewport()->installEventFilter(&counter);
    // repaint() draws at once, without waiting for the event loop, so three paints of the strip
    // are over when the counter is read.
    for (int i = 0; i < 3; ++i)
        mStrip->viewport()->repaint();
    QCOMPARE(counter.paints, 0);
    QCOMPARE(mStrip->grab().toImage(), before);

    // Ink on the page shows in the strip.
    auto *mark = new QGraphicsRectItem(-300, -200, 600, 400);
    // The rectangle spans 600 x 400 around the origin, the middle of the page, and is filled black
    // so that it still shows at the strip's small size.
    mark->setBrush(Qt::black);
    mBoard->board.activeScene()->addItem(mark, true);
    // The redraw comes through the event loop, so both the paint and the changed picture are
    // waited for.
    QTRY_VERIFY(counter.paints > 0);
    QTRY_VERIFY(mStrip->grab().toImage() != before);
    view->viewport()->removeEventFilter(&counter);
}

void tst_OvDocumentNavigator::cellWidth_data()
{
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("cell");
    // Above 100 the cell is the strip's width less a border of 20 on each side: 150 - 40 = 110 and
    // 101 - 40 = 61. From 100 down the cell stays at 100. The rows 101 and 100 stand on either
    // side of that limit.
    QTest::newRow("150") << 150 << 110;
    QTest::newRow("120") << 120 << 80;
    QTest::newRow("101") << 101 << 61;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("60") << 60 << 100;
}

void tst_OvDocumentNavigator::cellWidth()
{
    QFETCH(int, stripWidth);
    QFETCH(int, cell);
    mStrip->resize(stripWidth, 700);
    QCOMPARE(mStrip->thumbnailWidth(), cell);
    QCOMPARE(mStrip->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Every page sits in its cell of that width under the one before.
    const QList<OvThumbnailEntry> entries = mStrip->entries();
    // A cell is 1.33 times as wide as it is high, so a cell of 110 is about 82.7 high.
    const qreal height = cell / 1.33;
    for (int i = 0; i < entries.size(); ++i) {
        const QRectF shown = entries.at(i).thumbnail()->sceneBoundingRect();
        QVERIFY2(shown.width() <= cell + 1 && shown.height() <= height + 1, qPrintable(QString::number(i)));
        // The centre is the left border plus half the cell: 20 + 55 = 75 for a strip of 150, its
        // middle. For a strip of 60 it is 20 + 50 = 70, past the right edge, with no horizontal
        // scroll bar shown.
        QVERIFY(qAbs(shown.center().x() - (20 + cell / 2.0)) < 1);
        if (i > 0)
            QVERIFY(shown.top() > entries.at(i - 1).caption()->sceneBoundingRect().top());
    }
}

void tst_OvDocumentNavigator::smallPicturesAreEnlarged()
{
    QPixmap small(50, 40);
    small.fill(Qt::red);
    // The entry is put together by hand, without a strip, so that the picture's size is known. The
    // local scene takes both items over and deletes them.
    auto *pixmap = new OvSceneThumbnailNavigPixmap(small, mDocument, 1);
    auto *caption = new OvThumbnailTextItem(QStringLiteral("Page 1"));
    QGraphicsScene scene;
    scene.addItem(pixmap);
    scene.addItem(caption);
    OvThumbnailEntry entry(pixmap, caption);
    entry.setBorder(20);
    entry.place(1, 0, 110, 110 / 1.33);
    // Selectable, the picture reaches half a pixel further each way: 51 x 41.
    const qreal scale = qMin(110.0 / 51, 110 / 1.33 / 41);
    QVERIFY(scale > 1);
    QCOMPARE(pixmap->transform(), QTransform::fromScale(scale, scale));
    // One row takes the cell's height, a border of 20 and this label space, which is a line of the
    // caption's font plus 20 more.
    const int labelSpacing = QFontMetrics(caption->font()).lineSpacing() + 20;
    // Across, the picture is centred: 51 * 2.02 is about 102.9, so x is 20 + 7.1 / 2, about 23.6.
    // Down, row 1 starts one row step below the border of 20, and nothing is added for centring
    // because the picture fills the height.
    QCOMPARE(pixmap->pos(), QPointF(20 + (110 - 51 * scale) / 2, 20 + (110 / 1.33 + 20 + labelSpacing)
                                                                    + (110 / 1.33 - 41 * scale) / 2));
    QCOMPARE(pixmap->row(), 1);
    // The caption follows the cell's height, not the picture's alone. Here both are about 82.7, so
    // it sits 87.7 below the picture's top.
    QCOMPARE(caption->y(), pixmap->y() + (41 * scale + 110 / 1.33) / 2 + 5);
}

void tst_OvDocumentNavigator::clickShowsThePage()
{
    QSignalSpy scenes(&mBoard->board, &OvBoardController::activeSceneChanged);
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
    QCOMPARE(mBoard->board.activeSceneIndex(), 3);
    QCOMPARE(mBoard->board.activeScene()->uuid(), mBoard->pageUuid(3));
    // Press and release together turn the page once, not once each.
    QCOMPARE(scenes.count(), 1);
    // The live view moved there.
    auto *proxy = dynamic_cast<OvSceneThumbnailProxyWidget *>(mStrip->entries().at(3).thumbnail());
    QVERIFY(proxy);
    QCOMPARE(qobject_cast<QGraphicsView *>(proxy->widget())->scene(), mBoard->board.activeScene());
    QVERIFY(dynamic_cast<OvSceneThumbnailNavigPixmap *>(mStrip->entries().at(0).thumbnail()));
}

void tst_OvDocumentNavigator::clickOnTheShownPageKeepsTheStrip()
{
    mBoard->board.activateScene(1);
    // The same addresses after the click show that neither the picture pressed nor another one was
    // remade.
    QGraphicsItem *shown = mStrip->entries().at(1).thumbnail();
    QGraphicsItem *other = mStrip->entries().at(4).thumbnail();
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(1));
    QCOMPARE(mStrip->entries().at(1).thumbnail(), shown);
    QCOMPARE(mStrip->entries().at(4).thumbnail(), other);
    QVERIFY(shown->isSelected());
}

void tst_OvDocumentNavigator::pressOnACaptionShowsItsPage()
{
    // Aims at the caption itself, which is an item apart from the picture and has to lead to the
    // same page.
    const QPoint caption = mStrip->mapFromScene(mStrip->entries().at(4).caption()->sceneBoundingRect().center());
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, caption);
    QCOMPARE(mBoard->board.activeSceneIndex(), 4);
}

void tst_OvDocumentNavigator::pressOnAFrameShowsTheFirstPage()
{
    // Starts on page 2 and presses at page 3, so that ending on page 0 can come from neither the
    // old page nor the entry pressed.
    mBoard->board.activateScene(2);
    QGraphicsItem *page = mStrip->entries().at(3).thumbnail();
    const QRectF bounds = page->sceneBoundingRect();
    // Inside the frame's margin, outside the picture.
    const QPoint onFrame = mStrip->mapFromScene(QPointF(bounds.center().x(), bounds.bottom() + 3));
    // The caption starts at least 5 below the picture, so 3 below it is still bare frame. This
    // makes sure of that before the click.
    QVERIFY(dynamic_cast<QGraphicsRectItem *>(mStrip->itemAt(onFrame)));
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, onFrame);
    QCOMPARE(mBoard->board.activeSceneIndex(), 0);
}

void tst_OvDocumentNavigator::buttonsShowAfterAClick()
{
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    QCOMPARE(mBoard->board.activeSceneIndex(), 2);
    // The page pressed let the mouse go: the next page under the pointer
    // shows its buttons.
    moveTo(centreOf(3));
    auto *next = dynamic_cast<OvSceneThumbnailNavigPixmap *>(mStrip->entries().at(3).thumbnail());
    QVERIFY(next);
    QVERIFY(next->buttons().isVisible());
    // Moving on to entry 4 leaves entry 3, whose buttons have to hide again. Hovering remakes no
    // entry, so the pointer is still good.
    moveTo(centreOf(4));
    QVERIFY(!next->buttons().isVisible());
}

void tst_OvDocumentNavigator::duplicateFromTheStrip()
{
    // The identifiers are read from the stored pages, so they tell which page ended up in which
    // file.
    const QUuid second = BoardFixture::storedUuid(mDocument, 2);
    const QUuid third = BoardFixture::storedUuid(mDocument, 3);
    // Page files count from 0, so five pages end at 4 and file 5 has to come from the duplication.
    QVERIFY(!QFile::exists(BoardFixture::pagePath(mDocument, 5)));
    // The first press shows the page, the press on its button duplicates it.
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    pressOnEntry(2, QPointF(100, 30));
    QTRY_COMPARE(mDocument->pageCount(), 6);
    QCOMPARE(mBoard->board.pageCount(), 6);
    QCOMPARE(mStrip->entries().size(), 6);
    // The copy of page 2 lands right behind it as page 3 and becomes the page shown; the old page
    // 3 becomes page 4.
    QCOMPARE(mBoard->board.activeSceneIndex(), 3);
    // The pages after the copy moved one file on, thumbnails with them.
    QVERIFY(QFile::exists(BoardFixture::pagePath(mDocument, 5)));
    QVERIFY(QFile::exists(BoardFixture::thumbnailPath(mDocument, 5)));
    QCOMPARE(BoardFixture::storedUuid(mDocument, 2), second);
    QCOMPARE(BoardFixture::storedUuid(mDocument, 4), third);
    QVERIFY(BoardFixture::storedUuid(mDocument, 3) != second);
    QVERIFY(dynamic_cast<OvSceneThumbnailProxyWidget *>(mStrip->entries().at(3).thumbnail()));
}

void tst_OvDocumentNavigator::deleteFromTheStrip()
{
    // The question names the document, so it is given a title that can be recognised in the text.
    mDocument->setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Volcanoes"));
    const QUuid fourth = BoardFixture::storedUuid(mDocument, 4);
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
    QString text;
    // Has to be in place before the press: the box is modal and would hold up the press until
    // somebody answers it.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        text = box->text();
        box->buttons().first()->click();
    });
    pressOnEntry(3, QPointF(30, 30));
    QTRY_COMPARE(mDocument->pageCount(), 4);
    QCOMPARE(text, QStringLiteral("Are you sure you want to remove 1 page from the selected document 'Volcanoes'?"));
    // With page 3 gone, the old page 4 takes its number, and file 4 no longer exists.
    QCOMPARE(BoardFixture::storedUuid(mDocument, 3), fourth);
    QVERIFY(!QFile::exists(BoardFixture::pagePath(mDocument, 4)));
    QCOMPARE(mStrip->entries().size(), 4);
    QCOMPARE(captionsOf(*mStrip).last(), QStringLiteral("Page 3"));
}

void tst_OvDocumentNavigator::moveDownFromTheStrip()
{
    const QUuid first = BoardFixture::storedUuid(mDocument, 1);
    QTest::mouseClick(mStrip->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(1));
    // After the click entry 1 is the live view, 400 units wide in its own coordinates, so 260 is
    // well inside it.
    pressOnEntry(1, QPointF(260, 30));
    QTRY_COMPARE(mBoard->pageUuid(2), first);
    // The page shown moves along with its page, from 1 to 2, and the live view with it.
    QCOMPARE(mBoard->board.activeSceneIndex(), 2);
    QVERIFY(dynamic_cast<OvSceneThumbnailProxyWidget *>(mStrip->entries().at(2).thumbnail()));
}

void tst_OvDocumentNavigator::oneThumbnailIsReplacedAlone()
{
    QGraphicsItem *before = mStrip->entries().at(3).thumbnail();
    QGraphicsItem *other = mStrip->entries().at(4).thumbnail();
    mStrip->updateSpecificThumbnail(3);
    auto *after = dynamic_cast<OvSceneThumbnailNavigPixmap *>(mStrip->entries().at(3).thumbnail());
    QVERIFY(after);
    // The old pointer is only compared, since the item behind it may be gone.
    QVERIFY(after != before);
    QCOMPARE(after->scene(), mStrip->scene());
    QCOMPARE(after->sceneIndex(), 3);
    QCOMPARE(mStrip->entries().at(4).thumbnail(), other);
    // Past the pages nothing happens.
    mStrip->updateSpecificThumbnail(9);
    QCOMPARE(mStrip->entries().size(), 5);
}

void tst_OvDocumentNavigator::selectionFollowsTheBoard()
{
    // Called directly, without turning the board's page, to check that exactly one entry ends up
    // selected.
    mStrip->onScrollToSelectedPage(4);
    const QList<OvThumbnailEntry> entries = mStrip->entries();
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(entries.at(i).thumbnail()->isSelected(), i == 4);
}

void tst_OvDocumentNavigator::deletingTheDocumentBreaksNothing()
{
    mBoard->board.activateScene(2);
    // Turns null when the document object is destroyed, which may need a round of the event loop;
    // hence the wait below.
    QPointer<OvDocumentProxy> document = mDocument;
    OvPersistenceManager::instance()->deleteDocument(mDocument);
    QTRY_VERIFY(!document);
    // The strip still shows what it had; pointing at it and pressing on its
    // pages and buttons finds no document and changes nothing.
    for (int entry = 0; entry < mStrip->entries().size(); ++entry)
        pressOnEntry(entry, QPointF(100, 30));
    // Gives anything the presses have queued the time to run while the document is gone.
    QTest::qWait(50);
    // Laying out the strip and making the thumbnails again are two more ways to reach for the
    // deleted document.
    mStrip->resize(180, 700);
    mBoard->board.regenerateThumbnails();
    QCOMPARE(mBoard->board.activeScene(), nullptr);
}

// The test class is declared in a .cpp file, so its moc output is included below, after the class,
// to define its meta-object.
QTEST_MAIN(tst_OvDocumentNavigator)
#include "tst_OvDocumentNavigator.moc"
