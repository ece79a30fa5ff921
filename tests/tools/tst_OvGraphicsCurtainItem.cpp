/*
 * Drives a curtain that the scene itself makes through addMask, and checks it from outside: by
 * painting it, sending it mouse events and asking its delegate. init builds a fresh document,
 * scene and pair of views for each test function or data row and registers the views with the
 * environment's board, and cleanup takes the views and then the scene down again. The environment
 * is made once and is the state the tests share, so it is reset on both sides of every test. The
 * colour test paints into an image and reads pixels back, so it needs no visible window.
 */
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "board/OvStylusTool.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsCurtainItem.h"
#include "tools/OvGraphicsCurtainItemDelegate.h"

#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The curtain on a page: its colours on each view, how a press selects it,
// its trimmed frame buttons, the page's modified flag and its copies.
class tst_OvGraphicsCurtainItem : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the private slots by name: initTestCase once, init and cleanup around each test
    // function and each data row, and a slot ending in _data only to supply rows for the test it
    // is named after.
    void initTestCase();
    void init();
    void cleanup();
    void colours_data();
    void colours();
    void firstPressOnlySelects();
    void noZOrderNorDuplicateButtons();
    void showingAndHidingModifyThePage();
    void copiesKeepGeometry();

private:
    OvGraphicsCurtainItem *curtainOnPage();

    OvTestEnvironment *mEnvironment = nullptr;
    // Members are destroyed in reverse order, so the views go before the scene they show and the
    // scene before the document it was built on. Keep this order when adding members.
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<QGraphicsView> mControl;
    std::unique_ptr<QGraphicsView> mDisplay;
};

void tst_OvGraphicsCurtainItem::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsCurtainItem::init()
{
    mEnvironment->reset();
    OvTestEnvironment::setTool(0, OvStylusTool::Selector);
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
    // Both views show the same scene; only the viewport handed to paint tells the two apart.
    mControl = std::make_unique<QGraphicsView>(mScene.get());
    mDisplay = std::make_unique<QGraphicsView>(mScene.get());
    mEnvironment->board.control = mControl.get();
    mEnvironment->board.display = mDisplay.get();
}

void tst_OvGraphicsCurtainItem::cleanup()
{
    // The scene must be gone before the next init, where assigning mDocument deletes the document
    // this scene was built on.
    mEnvironment->reset();
    mControl.reset();
    mDisplay.reset();
    mScene.reset();
}

// Finds the new curtain by its type number among the scene's items, which is also what makes the
// static_cast valid. The scene owns the result, so callers must not delete it; null means that no
// curtain was added.
OvGraphicsCurtainItem *tst_OvGraphicsCurtainItem::curtainOnPage()
{
    mScene->addMask(QPointF(0, 0));
    for (QGraphicsItem *item : mScene->items()) {
        if (item->type() == OvGraphicsCurtainItem::Type)
            return static_cast<OvGraphicsCurtainItem *>(item);
    }
    return nullptr;
}

void tst_OvGraphicsCurtainItem::colours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("displayScreen");
    QTest::addColumn<bool>("onControlView");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light, display view") << false << true << false << QColor(Qt::white);
    QTest::newRow("dark, display view") << true << true << false << QColor(Qt::black);
    // With a display present both backgrounds give the same grey, 127. Without one, the control
    // view gives 191 or 63, about three quarters and one quarter of 255, so light and dark stay
    // distinct.
    QTest::newRow("light, control view with display") << false << true << true << QColor(127, 127, 127);
    QTest::newRow("dark, control view with display") << true << true << true << QColor(127, 127, 127);
    QTest::newRow("light, control view alone") << false << false << true << QColor(191, 191, 191);
    QTest::newRow("dark, control view alone") << true << false << true << QColor(63, 63, 63);
}

void tst_OvGraphicsCurtainItem::colours()
{
    QFETCH(bool, dark);
    QFETCH(bool, displayScreen);
    QFETCH(bool, onControlView);
    QFETCH(QColor, colour);
    mScene->setBackground(dark, OvPageBackground::Plain);
    mEnvironment->board.displayScreen = displayScreen;
    OvGraphicsCurtainItem *curtain = curtainOnPage();
    QVERIFY(curtain);
    // 65544 is QGraphicsItem::UserType, 65536, plus 8. Comparing with the number itself makes a
    // renumbering fail here.
    QCOMPARE(curtain->type(), 65544);

    QImage image(curtain->rect().size().toSize(), QImage::Format_ARGB32);
    // Starting from transparent, a pixel the curtain leaves unpainted fails the comparison below.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Moves the curtain's top left corner onto pixel (0, 0), wherever its rectangle begins, so the
    // corner pixels are the curtain's own corners.
    painter.translate(-curtain->rect().topLeft());
    QStyleOptionGraphicsItem option;
    curtain->paint(&painter, &option, onControlView ? mControl->viewport() : mDisplay->viewport());
    painter.end();
    // Filled whole and opaque, with no outline.
    for (const QPoint &at : {QPoint(0, 0), QPoint(image.width() / 2, image.height() / 2),
                             QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(QColor::fromRgba(image.pixel(at)), colour);
}

void tst_OvGraphicsCurtainItem::firstPressOnlySelects()
{
    OvGraphicsCurtainItem *curtain = curtainOnPage();
    // Deselected first, so that the selection seen after the press can only come from the press.
    curtain->setSelected(false);
    const QPointF start = curtain->pos();
    sendMouse(curtain, QEvent::GraphicsSceneMousePress, QPointF(0, 0), QPointF(0, 0));
    QVERIFY(curtain->isSelected());
    // Checked before the release: the frame already appears on the press.
    QVERIFY(curtain->delegate()->frame()->isVisible());
    sendMouse(curtain, QEvent::GraphicsSceneMouseRelease, QPointF(0, 0), QPointF(0, 0));
    QCOMPARE(curtain->pos(), start);
    QVERIFY(curtain->isSelected());
}

void tst_OvGraphicsCurtainItem::noZOrderNorDuplicateButtons()
{
    OvGraphicsCurtainItem *curtain = curtainOnPage();
    auto *delegate = qobject_cast<OvGraphicsCurtainItemDelegate *>(curtain->delegate());
    QVERIFY(delegate);
    QVERIFY(!delegate->canDuplicate());
    // Called directly because nothing has pressed the curtain in this test.
    delegate->positionHandles();
    QVERIFY(delegate->frame()->isVisible());
    int shown = 0;
    for (DelegateButton *button : delegate->frameButtons()) {
        QVERIFY2(!(button->isVisible() && button->section() == Qt::BottomLeftSection), "a z-order button shows");
        shown += button->isVisible();
    }
    // Close and menu.
    QCOMPARE(shown, 2);
    // The two-argument close only hides it and says so.
    QSignalSpy removed(curtain, &OvGraphicsCurtainItem::removed);
    // invokeMethod looks the method up by name and argument types and returns false if there is no
    // match, so a renamed slot fails here. Within one thread the call is direct, and the signal
    // can be counted on the next line.
    QVERIFY(QMetaObject::invokeMethod(delegate, "remove", Q_ARG(bool, true)));
    QCOMPARE(removed.count(), 1);
    QVERIFY(!curtain->isVisible());
    // Closing leaves the curtain on its scene, so it can be shown again.
    QCOMPARE(curtain->scene(), mScene.get());
}

void tst_OvGraphicsCurtainItem::showingAndHidingModifyThePage()
{
    OvGraphicsCurtainItem *curtain = curtainOnPage();
    mScene->setModified(false);
    curtain->hide();
    QVERIFY(mScene->isModified());
    // Cleared again, or the flag left by hiding would hide a show that sets nothing.
    mScene->setModified(false);
    curtain->show();
    QVERIFY(mScene->isModified());
}

void tst_OvGraphicsCurtainItem::copiesKeepGeometry()
{
    OvGraphicsCurtainItem *curtain = curtainOnPage();
    // An offset and a turn that differ from the defaults, so a copy that forgot either would not
    // compare equal.
    curtain->setPos(12, -7);
    curtain->setTransform(QTransform().rotate(15));
    std::unique_ptr<OvGraphicsCurtainItem> copy(static_cast<OvGraphicsCurtainItem *>(curtain->deepCopy()));
    QCOMPARE(copy->rect(), curtain->rect());
    QCOMPARE(copy->pos(), curtain->pos());
    QCOMPARE(copy->transform(), curtain->transform());
    QCOMPARE(copy->data(OvGraphicsItemData::LayerTypeKey), curtain->data(OvGraphicsItemData::LayerTypeKey));
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(copy->data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::CurtainScope));
}

QTEST_MAIN(tst_OvGraphicsCurtainItem)
#include "tst_OvGraphicsCurtainItem.moc"
