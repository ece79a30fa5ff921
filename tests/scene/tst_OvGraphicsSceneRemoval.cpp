/*
 * Checks how a board scene gives up content: clearing by mode, the delete key, deselection by
 * column, and the alignment of a selection, together with the undo steps these leave. One
 * environment serves the whole run and is reset before every test and data row, and the tests
 * count on an empty undo stack from then on. Each test builds its own scene, acts on it and
 * compares which items are still there, selected or moved. Items taken off a scene are still read
 * through their pointers afterwards, so removal must leave them alive.
 */
#include "OvBoardTestSupport.h"

#include "documents/OvDocumentProxy.h"
#include "palettes/OvAlignObjectPalette.h"
#include "palettes/OvSelectionAligner.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvCreateTablePalette.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "tools/OvGraphicsCurtainItem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// A page holding one item of every kind that clearing tells apart.
class ClearingFixture
{
public:
    // Each item is entered in the name table as it is made, so a test can list the names that
    // should vanish and check all the others as well. The table must end up with twelve entries.
    explicit ClearingFixture(OvDocumentProxy *document)
        : scene(document)
    {
        add("picture", addContent(&scene, QRectF(-300, -200, 40, 40)));
        add("text", addContent(&scene, QRectF(-250, -200, 40, 20), OvGraphicsItemType::TextItemType));
        add("member1", addContent(&scene, QRectF(0, 0, 30, 30)));
        add("member2", addContent(&scene, QRectF(40, 0, 30, 30)));
        // Grouping makes the two members children of the group. They keep entries of their own
        // because a child reports the same scene as its parent, so each can be checked separately
        // after clearing and after undo.
        group = scene.createGroup({named["member1"], named["member2"]});
        add("group", group);
        TestBoardItem *background = delegatedItem(OvGraphicsItemType::PixmapItemType, QRectF(0, 0, 100, 100));
        // The disposition 2 matches the metadata that clearModes() writes beforehand, so the scene
        // and the document agree on the background before it is cleared.
        scene.setAsBackgroundObject(background, false, false, 2);
        scene.setBackgroundObjectUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/back.png")));
        add("background", background);
        TestBoardItem *disabled = addContent(&scene, QRectF(100, 100, 20, 20));
        // No clearing mode takes a disabled item. It is on the page to prove that, in contrast to
        // the locked one below, which goes with the page and with the items.
        disabled->setEnabled(false);
        add("disabled", disabled);
        TestBoardItem *locked = addContent(&scene, QRectF(150, 100, 20, 20));
        locked->delegate()->setLocked(true);
        add("locked", locked);
        // A PDF page has no delegate: it is not content that clearing takes.
        auto *pdf = new TestBoardItem(OvGraphicsItemType::PDFItemType, QRectF(0, 0, 50, 70), Qt::gray);
        scene.addItem(pdf, true);
        add("pdf", pdf);
        scene.addRuler(QPointF(0, 200));
        scene.addMask(QPointF(0, 0));
        // The scene creates the curtain and the ruler itself and hands back no pointer here, so
        // they are found by type. With two of a kind, the later one would replace the earlier in
        // the table.
        for (QGraphicsItem *item : scene.items()) {
            if (item->type() == OvGraphicsCurtainItem::Type)
                add("curtain", item);
            if (item->type() == OvGraphicsItemType::RulerItemType)
                add("ruler", item);
        }

        // Press, move and release draw one stroke from (-300, 100) to (-200, 120). The strokes
        // group is made by the scene on the way, which is why it can only be looked up after the
        // release.
        scene.inputDevicePress(QPointF(-300, 100));
        scene.inputDeviceMove(QPointF(-200, 120));
        scene.inputDeviceRelease();
        const QList<QGraphicsItem *> all = scene.items();
        for (QGraphicsItem *item : all) {
            if (item->type() == OvGraphicsStrokesGroup::Type)
                add("strokes", item);
        }
        // Clearing is then tested on a page with nothing selected, whatever the building steps
        // above selected.
        scene.clearSelection();
    }

    void add(const char *name, QGraphicsItem *item) { named.insert(QString::fromLatin1(name), item); }
    // The name must be in the table: an unknown one gives a null pointer, which is dereferenced
    // here.
    bool onPage(const QString &name) const { return named.value(name)->scene() == &scene; }

    // Counts the items in the eraser or pointer layer scope. They belong to the scene rather than
    // to the page's content, so the number has to be the same after every clearing mode.
    int markerCount() const
    {
        int count = 0;
        const QList<QGraphicsItem *> all = scene.items();
        for (const QGraphicsItem *item : all) {
            const int scope = item->data(OvGraphicsItemData::ZLayerScopeKey).toInt();
            if (scope == OvZLayerScope::EraserScope || scope == OvZLayerScope::PointerScope)
                ++count;
        }
        return count;
    }

    OvGraphicsScene scene;
    OvGraphicsGroupContainerItem *group = nullptr;
    QHash<QString, QGraphicsItem *> named;
};

class tst_OvGraphicsSceneRemoval : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, whereas
    // initTestCase() runs once. A function whose name ends in _data supplies the rows for the one
    // without the ending.
    void init();
    void clearModes_data();
    void clearModes();
    void clearingDissolvesGroupOfThree();
    void clearingBackgroundWithoutOne();
    void clearingWithoutUndoRecording();
    void deleteKey();
    void deleteKeyOnLockedItemsOnly();
    void deleteKeyAndTextItems();
    void deselectColumn_data();
    void deselectColumn();
    void deselectEverythingAndAllButOne();
    void toolChangeDeselects();
    void selectionLevel();
    void alignment_data();
    void alignment();
    void alignmentWithNothingToMove();

private:
    void pressKey(OvGraphicsScene *scene, int key);

    OvTestEnvironment *mEnvironment = nullptr;
    // Documents get their paths inside this directory, which is deleted with its contents when the
    // test object goes.
    QTemporaryDir mDir;
};

void tst_OvGraphicsSceneRemoval::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsSceneRemoval::init()
{
    mEnvironment->reset();
}

void tst_OvGraphicsSceneRemoval::clearModes_data()
{
    // The mode is passed as a plain int so that a value outside the known modes can be tested too.
    QTest::addColumn<int>("mode");
    // Names the fixture entries that must leave the page; every entry not listed must stay. The
    // disabled item, the ruler and the PDF page are in no row, so no mode may take them.
    QTest::addColumn<QStringList>("going");

    QTest::newRow("0 page") << int(OvClearMode::ClearPage)
                            << QStringList{"picture", "text", "member1", "member2", "group", "locked", "strokes",
                                           "curtain"};
    QTest::newRow("1 annotations") << int(OvClearMode::ClearAnnotations) << QStringList{"strokes"};
    QTest::newRow("2 items") << int(OvClearMode::ClearItems)
                             << QStringList{"picture", "text", "member1", "member2", "group", "locked", "curtain"};
    QTest::newRow("3 background") << int(OvClearMode::ClearBackground) << QStringList{"background"};
    // An unknown mode removes nothing and leaves no undo step, but the document still gets a new
    // update time.
    QTest::newRow("other mode") << 7 << QStringList();
}

void tst_OvGraphicsSceneRemoval::clearModes()
{
    QFETCH(int, mode);
    QFETCH(QStringList, going);

    OvDocumentProxy document(mDir.path() + QStringLiteral("/clear"));
    document.setMetaData(OvDocumentProxy::defaultBackgroundImageKey, QStringLiteral("back.png"));
    document.setMetaData(OvDocumentProxy::defaultBackgroundImageDispositionKey, QStringLiteral("2"));
    ClearingFixture page(&document);
    // Guards the loops below: had the fixture failed to find its curtain, ruler or strokes, the
    // missing entry would simply not be compared.
    QCOMPARE(page.named.size(), 12);
    // Steps left from building the page must not count, since exactly one is expected after
    // clearing.
    mEnvironment->stack.clear();
    // Emptied so that any text found there after clearing must have been written by it.
    document.setMetaData(OvDocumentProxy::updatedAtKey, QString());

    page.scene.removeContent(mode);

    // The two sides must differ: an item is on the page exactly when it is not listed. With mode
    // 1, "strokes" gives false against true and "picture" gives true against false, so both pass.
    for (auto entry = page.named.cbegin(); entry != page.named.cend(); ++entry)
        QVERIFY2(page.onPage(entry.key()) != going.contains(entry.key()), qPrintable(entry.key()));
    // Two markers for each touch slot, one for the eraser and one for the pointer, have to
    // survive.
    QCOMPARE(page.markerCount(), 2 * OvGraphicsScene::touchSlotCount);
    QVERIFY(!document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    // Clearing the background resets the scene's own record of it and the document's defaults too;
    // otherwise one of them would still name a picture that is gone.
    if (mode == OvClearMode::ClearBackground) {
        QCOMPARE(page.scene.backgroundObject(), nullptr);
        QVERIFY(page.scene.backgroundObjectUrl().isEmpty());
        QCOMPARE(page.scene.backgroundImageDisposition(), 0);
        QVERIFY(document.metaData(OvDocumentProxy::defaultBackgroundImageKey).toString().isEmpty());
        QVERIFY(document.metaData(OvDocumentProxy::defaultBackgroundImageDispositionKey).toString().isEmpty());
    }

    // One undo step, or none when nothing went.
    QUndoStack &stack = mEnvironment->stack;
    if (going.isEmpty()) {
        QCOMPARE(stack.count(), 0);
        // The scene lets go of the document on this early way out just as at the end of the test.
        page.scene.setDocument(nullptr);
        return;
    }
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("remove items"));
    // However many items went, the step holds a single child command that covers them all.
    QCOMPARE(stack.command(0)->childCount(), 1);
    const auto *command = static_cast<const OvGraphicsItemUndoCommand *>(stack.command(0)->child(0));
    // The cast above is unchecked, so the type number is compared before the command's contents
    // are relied on.
    QCOMPARE(command->getType(), int(OvAbstractUndoCommand::OvGraphicsItemUndoCommandType));
    QVERIFY(command->addedItems().isEmpty());

    stack.undo();
    for (auto entry = page.named.cbegin(); entry != page.named.cend(); ++entry)
        QVERIFY2(page.onPage(entry.key()), qPrintable(entry.key()));
    // Being back on the page is not enough: the members must be children of their group again, not
    // loose items.
    QCOMPARE(page.named["member1"]->parentItem(), page.group);
    QCOMPARE(page.named["member2"]->parentItem(), page.group);
    // Undo must also give the item its role as background, not merely put it back among the
    // others.
    if (mode == OvClearMode::ClearBackground)
        QCOMPARE(page.scene.backgroundObject(), page.named["background"]);

    stack.redo();
    for (auto entry = page.named.cbegin(); entry != page.named.cend(); ++entry)
        QVERIFY2(page.onPage(entry.key()) != going.contains(entry.key()), qPrintable(entry.key()));
    page.scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneRemoval::clearingDissolvesGroupOfThree()
{
    OvGraphicsScene scene(nullptr);
    QList<QGraphicsItem *> pictures;
    QList<QRectF> places;
    for (int i = 0; i < 3; ++i) {
        TestBoardItem *picture = addContent(&scene, QRectF(i * 50, 0, 40, 40));
        // Turned by 0, 10 and 20 degrees, so that a restore that kept positions but lost
        // transforms would show in the bounding rectangles.
        picture->setTransform(QTransform().rotate(10 * i));
        pictures.append(picture);
        // Taken before grouping, in scene coordinates, so the value stays comparable whichever
        // parent the item has later.
        places.append(picture->sceneBoundingRect());
    }
    OvGraphicsGroupContainerItem *group = scene.createGroup(pictures);
    group->setSelected(true);
    mEnvironment->stack.clear();

    scene.removeContent(OvClearMode::ClearPage);
    for (QGraphicsItem *picture : qAsConst(pictures))
        QCOMPARE(picture->scene(), nullptr);
    QCOMPARE(group->scene(), nullptr);

    QCOMPARE(mEnvironment->stack.count(), 1);
    const auto *command = static_cast<const OvGraphicsItemUndoCommand *>(mEnvironment->stack.command(0)->child(0));
    // Only the three pictures count as removed items. The group is not among them: it is recorded
    // through the memberships, which link it to the identifier of each member so that undo can
    // rebuild it.
    QCOMPARE(command->removedItems(), QSet<QGraphicsItem *>(pictures.cbegin(), pictures.cend()));
    const OvGraphicsItemUndoCommand::GroupMemberships memberships = command->groupMemberships();
    const QList<OvGraphicsGroupContainerItem *> groups = memberships.keys();
    // Compared as sets, so neither the order nor a group repeated once per member matters.
    QCOMPARE(QSet<OvGraphicsGroupContainerItem *>(groups.cbegin(), groups.cend()),
             QSet<OvGraphicsGroupContainerItem *>{group});
    QSet<QUuid> expected;
    for (QGraphicsItem *picture : qAsConst(pictures))
        expected.insert(OvGraphicsItem::ownUuid(picture));
    const QList<QUuid> members = memberships.values();
    QCOMPARE(QSet<QUuid>(members.cbegin(), members.cend()), expected);

    // Undo puts the three back into their group at their places.
    mEnvironment->stack.undo();
    QCOMPARE(group->scene(), &scene);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pictures.at(i)->parentItem(), group);
        QVERIFY(fuzzyRect(pictures.at(i)->sceneBoundingRect(), places.at(i)));
    }
    mEnvironment->stack.redo();
    QCOMPARE(group->scene(), nullptr);
    for (QGraphicsItem *picture : qAsConst(pictures))
        QCOMPARE(picture->scene(), nullptr);
    // A second undo after the redo shows that the rebuilding can be repeated: the group has three
    // children again, with none lost or doubled.
    mEnvironment->stack.undo();
    QCOMPARE(group->childItems().size(), 3);
}

void tst_OvGraphicsSceneRemoval::clearingBackgroundWithoutOne()
{
    OvDocumentProxy document(mDir.path() + QStringLiteral("/nobackground"));
    OvGraphicsScene scene(&document);
    // With no background there is nothing to remove, so no empty undo step may appear, yet the
    // update time is still written.
    scene.removeContent(OvClearMode::ClearBackground);
    QCOMPARE(mEnvironment->stack.count(), 0);
    QVERIFY(!document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneRemoval::clearingWithoutUndoRecording()
{
    // The second argument turns undo recording off. The picture must leave the page all the same,
    // with nothing put on the stack.
    OvGraphicsScene scene(nullptr, false);
    TestBoardItem *picture = addContent(&scene, QRectF(0, 0, 10, 10));
    scene.removeContent(OvClearMode::ClearPage);
    QCOMPARE(picture->scene(), nullptr);
    QCOMPARE(mEnvironment->stack.count(), 0);
}

// Sends a key release without a press, since the scene acts on the release. The event is delivered
// before sendEvent() returns, so callers can check the result at once.
void tst_OvGraphicsSceneRemoval::pressKey(OvGraphicsScene *scene, int key)
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &release);
}

void tst_OvGraphicsSceneRemoval::deleteKey()
{
    OvGraphicsScene scene(nullptr);
    // A graphics item reports focus only while its scene is active. No view shows this scene, so
    // the activation is sent by hand; without it the hasFocus() check below would fail.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&scene, &activate);

    TestBoardItem *picture = addContent(&scene, QRectF(0, 0, 10, 10));
    TestBoardItem *locked = addContent(&scene, QRectF(20, 0, 10, 10));
    locked->delegate()->setLocked(true);
    TestBoardItem *editedText = addContent(&scene, QRectF(40, 0, 10, 10), OvGraphicsItemType::TextItemType);
    // Without this flag setFocus() does nothing, and the text would be deleted like the one beside
    // it.
    editedText->setFlag(QGraphicsItem::ItemIsFocusable, true);
    TestBoardItem *text = addContent(&scene, QRectF(60, 0, 10, 10), OvGraphicsItemType::TextItemType);
    // An item of the widget type that is no W3C widget (an Apple widget) stays.
    TestBoardItem *otherWidget = addContent(&scene, QRectF(80, 0, 10, 10), OvGraphicsItemType::W3CWidgetItemType);
    // A bare Qt item with no board delegate. Qt makes items unselectable by default, hence the
    // flag.
    auto *plain = new QGraphicsRectItem(100, 0, 10, 10);
    plain->setFlag(QGraphicsItem::ItemIsSelectable, true);
    scene.addItem(plain, true);
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(picture), static_cast<QGraphicsItem *>(locked),
                                static_cast<QGraphicsItem *>(editedText), static_cast<QGraphicsItem *>(text),
                                static_cast<QGraphicsItem *>(otherWidget), static_cast<QGraphicsItem *>(plain)})
        item->setSelected(true);
    editedText->setFocus();
    QVERIFY(editedText->hasFocus());

    pressKey(&scene, Qt::Key_Delete);
    QCOMPARE(picture->scene(), nullptr);
    QCOMPARE(text->scene(), nullptr);
    QCOMPARE(plain->scene(), nullptr);
    QCOMPARE(locked->scene(), &scene);
    QCOMPARE(editedText->scene(), &scene);
    QCOMPARE(otherWidget->scene(), &scene);

    QUndoStack &stack = mEnvironment->stack;
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("remove items"));
    // Two children, for the picture and the unfocused text. The plain item is deleted as well but
    // adds no command.
    QCOMPARE(stack.command(0)->childCount(), 2);
    stack.undo();
    QCOMPARE(picture->scene(), &scene);
    QCOMPARE(text->scene(), &scene);
    // The item without the board interface left without an undo step.
    QCOMPARE(plain->scene(), nullptr);

    // Another key does nothing.
    picture->setSelected(true);
    pressKey(&scene, Qt::Key_A);
    QCOMPARE(picture->scene(), &scene);
}

void tst_OvGraphicsSceneRemoval::deleteKeyOnLockedItemsOnly()
{
    // A delete that finds only protected items must not leave an empty step, which the user would
    // otherwise have to undo without seeing a change.
    OvGraphicsScene scene(nullptr);
    TestBoardItem *locked = addContent(&scene, QRectF(20, 0, 10, 10));
    locked->delegate()->setLocked(true);
    locked->setSelected(true);
    pressKey(&scene, Qt::Key_Delete);
    QCOMPARE(locked->scene(), &scene);
    QCOMPARE(mEnvironment->stack.count(), 0);
}

void tst_OvGraphicsSceneRemoval::deleteKeyAndTextItems()
{
    OvGraphicsScene scene(nullptr);
    auto *plain = new OvGraphicsTextItem;
    auto *withPalette = new OvGraphicsTextItem;
    for (OvGraphicsTextItem *text : {plain, withPalette}) {
        scene.addItem(text, true);
        text->setFlag(QGraphicsItem::ItemIsSelectable, true);
        text->setSelected(true);
    }
    auto *delegate = qobject_cast<OvGraphicsTextItemDelegate *>(withPalette->delegate());
    QVERIFY(delegate);
    // An open table palette protects its text item from the delete key. The two items are
    // otherwise set up alike, so the palette alone explains why one stays.
    delegate->tablePalette()->show();

    pressKey(&scene, Qt::Key_Delete);
    QCOMPARE(plain->scene(), nullptr);
    QCOMPARE(withPalette->scene(), &scene);
    delegate->tablePalette()->hide();

    // Deselecting the whole page also ends text editing.
    withPalette->activateTextEditor(true);
    withPalette->setSelected(true);
    // The columns are numbered 0 to 3, and 4 stands for the whole page.
    scene.deselectAllItems(4);
    QVERIFY(!withPalette->isSelected());
    QVERIFY(!withPalette->isTextEditorActive());
}

void tst_OvGraphicsSceneRemoval::deselectColumn_data()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("side");

    QTest::newRow("four users, second column") << 4 << 1;
    QTest::newRow("four users, last column") << 4 << 3;
    QTest::newRow("two users, first column") << 2 << 0;
    QTest::newRow("one user") << 1 << 0;
}

void tst_OvGraphicsSceneRemoval::deselectColumn()
{
    QFETCH(int, users);
    QFETCH(int, side);
    // The split value is one less than the number of users: 3 for four columns, 0 for a single
    // one.
    mEnvironment->board.split = users - 1;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const int strip = screen.width() / users;

    OvGraphicsScene scene(nullptr);
    QList<TestBoardItem *> byColumn;
    for (int column = 0; column < users; ++column) {
        // The scene's origin is the middle of the screen, so half the width is taken off. On a
        // screen 800 wide with four users a strip is 200, and column 1 has its centre at 200 - 400
        // + 100 = -100.
        const qreal centre = column * strip - screen.width() / 2 + strip / 2;
        TestBoardItem *item = addContent(&scene, QRectF(centre - 5, -5, 10, 10));
        item->setSelected(true);
        byColumn.append(item);
    }
    // A stroke in the column: its strokes group is deselected through its polygons.
    const qreal x = side * strip - screen.width() / 2 + strip / 2;
    // The stroke is 20 wide around the column's centre and lies at y = 100, clear of the items
    // around y = 0.
    scene.inputDevicePress(QPointF(x - 10, 100));
    scene.inputDeviceMove(QPointF(x + 10, 100));
    scene.inputDeviceRelease();
    QGraphicsItem *strokes = nullptr;
    for (QGraphicsItem *item : scene.items()) {
        if (item->type() == OvGraphicsStrokesGroup::Type)
            strokes = item;
    }
    QVERIFY(strokes);
    strokes->setSelected(true);

    scene.deselectAllItems(side);
    // Only the item in the chosen column loses its selection; its neighbours must keep theirs.
    for (int column = 0; column < users; ++column)
        QCOMPARE(byColumn.at(column)->isSelected(), column != side);
    QVERIFY(!strokes->isSelected());
}

void tst_OvGraphicsSceneRemoval::deselectEverythingAndAllButOne()
{
    // With four columns in force, both calls below must still reach the whole page. The items
    // stand 900 apart, at x = -1000, -100 and 800, to spread them out.
    mEnvironment->board.split = 3;
    OvGraphicsScene scene(nullptr);
    QList<TestBoardItem *> items;
    for (int i = 0; i < 3; ++i) {
        items.append(addContent(&scene, QRectF(-1000 + i * 900, 0, 10, 10)));
        items.last()->setSelected(true);
    }
    scene.deselectAllItemsExcept(items.at(1));
    QVERIFY(!items.at(0)->isSelected());
    QVERIFY(items.at(1)->isSelected());
    QVERIFY(!items.at(2)->isSelected());

    for (TestBoardItem *item : qAsConst(items))
        item->setSelected(true);
    scene.deselectAllItems(4);
    QVERIFY(scene.selectedItems().isEmpty());
}

void tst_OvGraphicsSceneRemoval::toolChangeDeselects()
{
    mEnvironment->board.split = 0;
    OvGraphicsScene scene(nullptr);
    TestBoardItem *item = addContent(&scene, QRectF(0, 0, 10, 10));
    item->setSelected(true);
    // Changing to the pen keeps the selection, while the selector and the text tool drop it. The
    // item is selected again in between so that each of the two is tested on its own.
    scene.setToolCursor(OvStylusTool::Pen, 0);
    QVERIFY(item->isSelected());
    scene.setToolCursor(OvStylusTool::Selector, 0);
    QVERIFY(!item->isSelected());
    item->setSelected(true);
    scene.setToolCursor(OvStylusTool::Text, 0);
    QVERIFY(!item->isSelected());
}

void tst_OvGraphicsSceneRemoval::selectionLevel()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *item = addContent(&scene, QRectF(0, 0, 10, 10));
    const qreal own = item->zValue();
    // Raising changes the effective z value but keeps the item's own one on record, which is what
    // restoreOwnZValue() goes back to.
    scene.raiseToSelectionLevel(item);
    QVERIFY(item->zValue() > own);
    QCOMPARE(OvGraphicsItem::ownZValue(item), own);
    scene.restoreOwnZValue(item);
    QCOMPARE(item->zValue(), own);
}

void tst_OvGraphicsSceneRemoval::alignment_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QRectF>("first");
    QTest::addColumn<QRectF>("second");
    QTest::addColumn<QPointF>("firstMove");
    QTest::addColumn<QPointF>("secondMove");
    QTest::addColumn<QString>("step");

    const QRectF a(10, 0, 40, 20);  // left 10, right 50, centre line 30
    const QRectF b(30, 50, 60, 30); // left 30, right 90, centre line 60
    // The outermost edge is the target, and the item already on it stays. Lefts of 10 and 30 give
    // 10, so the second moves by -20; rights of 50 and 90 give 90, so the first moves by 40.
    QTest::newRow("left") << "onBtnAlignToLeft" << a << b << QPointF() << QPointF(-20, 0) << "leftAlign";
    QTest::newRow("right") << "onBtnAlignToRight" << a << b << QPointF(40, 0) << QPointF() << "rightAlign";
    QTest::newRow("top") << "onBtnAlignToTop" << a << b << QPointF() << QPointF(0, -50) << "topAlign";
    QTest::newRow("bottom") << "onBtnAlignToBottom" << a << b << QPointF(0, 60) << QPointF() << "bottomAlign";
    // Centres are at 40 and 25, and the first item moves by -15 to the smaller. In the row below
    // they are at 20 and 40, and the second moves by -20, again to the smaller.
    QTest::newRow("vertical centre") << "onBtnAlignVerticalCenter" << QRectF(20, 0, 40, 10) << QRectF(5, 0, 40, 10)
                                     << QPointF(-15, 0) << QPointF() << "verticalAlign";
    QTest::newRow("horizontal centre") << "onBtnAlignHorizontalCenter" << QRectF(0, 0, 10, 40)
                                       << QRectF(0, 30, 10, 20) << QPointF() << QPointF(0, -20) << "horizontalAlign";
}

void tst_OvGraphicsSceneRemoval::alignment()
{
    QFETCH(QString, slot);
    QFETCH(QRectF, first);
    QFETCH(QRectF, second);
    QFETCH(QPointF, firstMove);
    QFETCH(QPointF, secondMove);
    QFETCH(QString, step);

    OvGraphicsScene scene(nullptr);
    // The palette is given no scene of its own, so the board has to present this one as current.
    mEnvironment->board.scene = &scene;
    // The outlines are read from the items' rectangles moved by their positions.
    TestBoardItem *one = addContent(&scene, QRectF(QPointF(), first.size()));
    one->setPos(first.topLeft());
    TestBoardItem *two = addContent(&scene, QRectF(QPointF(), second.size()));
    two->setPos(second.topLeft());
    one->setSelected(true);
    two->setSelected(true);
    mEnvironment->stack.clear();

    OvAlignObjectPalette palette(Qt::Horizontal, nullptr);
    // Called by name, as the data rows hold the slot as text. The result is false when no such
    // slot exists, so a renamed slot fails here and not in the position checks.
    QVERIFY(QMetaObject::invokeMethod(&palette, slot.toLatin1().constData()));
    QCOMPARE(one->pos(), first.topLeft() + firstMove);
    QCOMPARE(two->pos(), second.topLeft() + secondMove);

    QUndoStack &stack = mEnvironment->stack;
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), step);
    // One child although two items are selected: in every row just one of them moves, and the
    // other needs no command.
    QCOMPARE(stack.command(0)->childCount(), 1);
    QCOMPARE(static_cast<const OvAbstractUndoCommand *>(stack.command(0)->child(0))->getType(),
             int(OvAbstractUndoCommand::OvGraphicsItemTransformUndoCommandType));
    stack.undo();
    QCOMPARE(one->pos(), first.topLeft());
    QCOMPARE(two->pos(), second.topLeft());
    stack.redo();
    QCOMPARE(one->pos(), first.topLeft() + firstMove);
    QCOMPARE(two->pos(), second.topLeft() + secondMove);
}

void tst_OvGraphicsSceneRemoval::alignmentWithNothingToMove()
{
    OvGraphicsScene scene(nullptr);
    mEnvironment->board.scene = &scene;
    OvSelectionAligner aligner;
    // Nothing is selected yet, so there is no edge to align to; the call must do nothing and leave
    // no step.
    aligner.alignLeft();
    QCOMPARE(mEnvironment->stack.count(), 0);

    TestBoardItem *only = addContent(&scene, QRectF(0, 0, 10, 10));
    only->setPos(30, 40);
    only->setSelected(true);
    // A single item is already on its own outermost edge, so aligning it must not move it or
    // record anything.
    aligner.alignLeft();
    aligner.alignBottom();
    QCOMPARE(only->pos(), QPointF(30, 40));
    QCOMPARE(mEnvironment->stack.count(), 0);

    // A rotated item is aligned by the outline of its turned rectangle.
    TestBoardItem *turned = addContent(&scene, QRectF(0, 0, 10, 10));
    // Turning by 90 degrees about the item's origin maps x from 0..10 to -10..0. The left edge
    // therefore lies 10 to the left of the position, and aligning by position alone would give x =
    // 30 and not 40.
    turned->setTransform(QTransform().rotate(90));
    turned->setPos(100, 40);
    turned->setSelected(true);
    aligner.alignLeft();
    // Turned by 90 degrees its rectangle spans x from 90 to 100: it moves by -60.
    QCOMPARE(turned->pos(), QPointF(40, 40));
    QCOMPARE(only->pos(), QPointF(30, 40));
    QCOMPARE(mEnvironment->stack.count(), 1);
}

// Supplies main() with an application object. The moc include after it is needed because a class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_OvGraphicsSceneRemoval)
#include "tst_OvGraphicsSceneRemoval.moc"
