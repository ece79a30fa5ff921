#include "BoardFixture.h"

#include "app/OvSettings.h"
#include "board/eItemActionType.h"
#include "delegates/DelegateButton.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QPixmap>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

// What the board does for the controls of its items: copies of items asked
// for by their duplicate button, and the create-link palettes of "Add an
// action".
class tst_OvBoardControllerItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }
    void init() { mBoard = std::make_unique<BoardFixture>(); }
    void cleanup() { mBoard.reset(); }

    // The duplicate button of a locked picture: an unlocked copy 20 units
    // lower right, selected in place of the picture, with its own identity
    // and action, as one undo step.
    void duplicateButtonCopiesTheItem()
    {
        mBoard->showNewDocument(1);
        OvGraphicsScene *page = mBoard->board.activeScene();
        auto *picture = new OvGraphicsPixmapItem;
        QPixmap pixels(40, 30);
        pixels.fill(Qt::green);
        picture->setPixmap(pixels);
        page->addItem(picture, true);
        picture->setPos(100, 50);
        picture->delegate()->setAction(new OvGraphicsItemMoveToPageAction(OvGraphicsItemMoveToPageAction::NextPage, 0));
        picture->delegate()->lock(true);
        picture->setSelected(true);

        DelegateButton *duplicate = picture->delegate()->frameButtons().at(1);
        emit duplicate->clicked();

        QList<OvGraphicsPixmapItem *> pictures;
        const QList<QGraphicsItem *> items = page->items();
        for (QGraphicsItem *item : items) {
            if (auto *found = dynamic_cast<OvGraphicsPixmapItem *>(item))
                pictures << found;
        }
        QCOMPARE(pictures.size(), 2);
        OvGraphicsPixmapItem *copy = pictures.first() == picture ? pictures.last() : pictures.first();
        QCOMPARE(copy->pos(), QPointF(120, 70));
        QVERIFY(copy->isSelected());
        QVERIFY(!picture->isSelected());
        QVERIFY(!copy->delegate()->isLocked());
        QVERIFY(picture->delegate()->isLocked());
        QVERIFY(copy->uuid() != picture->uuid());
        QVERIFY(copy->delegate()->action());
        QVERIFY(copy->delegate()->action() != picture->delegate()->action());
        QCOMPARE(copy->pixmap().size(), QSize(40, 30));
        QCOMPARE(mBoard->stack.count(), 1);
        mBoard->stack.undo();
        QCOMPARE(copy->QGraphicsItem::scene(), nullptr);
    }

    void nothingToCopy()
    {
        QCOMPARE(mBoard->board.duplicateItem(nullptr, true, eItemActionType_Duplicate), nullptr);
        QCOMPARE(mBoard->stack.count(), 0);
    }

    // Each "Add an action" gets a new palette over the board; the one before goes.
    void createLinkPaletteReplacesTheLastOne()
    {
        mBoard->showNewDocument(3);
        OvBoardPaletteManager *palettes = mBoard->board.paletteManager();
        QPointer<OvCreateLinkPalette> first = mBoard->services.createLinkPalette();
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), mBoard->board.controlContainer());
        QVERIFY(first->isHidden());
        QCOMPARE(palettes->linkPalette(), first.data());
        OvCreateLinkPalette *second = palettes->createLinkPalette();
        QVERIFY(!first);
        QCOMPARE(palettes->linkPalette(), second);
    }

private:
    std::unique_ptr<BoardFixture> mBoard;
};

QTEST_MAIN(tst_OvBoardControllerItems)
#include "tst_OvBoardControllerItems.moc"
