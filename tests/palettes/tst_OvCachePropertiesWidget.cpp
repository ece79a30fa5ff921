/*
 * Works the dock page's own widgets (sliders, check boxes, buttons, combo box) and reads the
 * results from the mask, from the page itself and from the stored settings. init() builds a fresh
 * board with a new document for each test and cleanup() destroys it, while the settings object
 * lives on between tests, so values a test depends on are set at its start. page() and scene()
 * look up their object at every call, so scene() returns another scene once activateScene() has
 * run. The slots run in the order they are declared, and the closing test has to stay first.
 */
#include "../board/BoardFixture.h"
#include "../OvModalAnswerer.h"

#include "app/OvColorListSetting.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvCachePreviewWidget.h"
#include "palettes/OvCachePropertiesWidget.h"
#include "palettes/OvDockPalette.h"
#include "tools/OvGraphicsCache.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The right dock's page of the spotlight mask on the board the application
// makes: what it takes from the mask of the page shown and what it gives it.
class tst_OvCachePropertiesWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;

    OvCachePropertiesWidget *page() const { return mBoard->board.paletteManager()->cachePropertiesWidget(); }
    OvGraphicsScene *scene() const { return mBoard->board.activeScene(); }
    // The pointer is borrowed: the tests never delete it. After a change of scene the same call
    // adds a mask to the new scene, which is how the mode test gets its second one.
    OvGraphicsCache *addMask()
    {
        scene()->addCache();
        return OvGraphicsCache::instance(scene());
    }

private slots:
    void initTestCase()
    {
        // Has to come before the settings are initialised, so that a location they take from
        // QStandardPaths is a test folder and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    void init()
    {
        // The settings outlive the board, so a value left by an earlier test is overwritten before
        // the new board and its page are made.
        OvSettings::settings()->cacheKeepAspectRatio->set(true);
        // cleanup() has emptied mBoard by now. Without that, the assignment would build the new
        // board while the old one still lived.
        mBoard = std::make_unique<BoardFixture>();
        mBoard->showNewDocument(2);
        mBoard->window.show();
        // A failure here, in init(), keeps the test function itself from running on a window that
        // never appeared.
        QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
        // The sliders' range opens with the control view's size.
        page()->onControlViewResized(nullptr);
    }

    void cleanup() { mBoard.reset(); }

    // First: the masks the pages know of are the program's, not a page's.
    void closingTheLastMaskTakesItOffThePage()
    {
        addMask();
        QSignalSpy empty(page(), &OvCachePropertiesWidget::cacheListEmpty);
        QSignalSpy hidden(page(), &OvDockPaletteWidget::hideTab);
        page()->closeButton()->click();
        QCOMPARE(empty.count(), 1);
        QVERIFY(hidden.count() >= 1);
        QVERIFY(!page()->currentCache());
        const QList<QGraphicsItem *> items = scene()->items();
        for (QGraphicsItem *item : items)
            QVERIFY(item->data(OvGraphicsCache::nameKey).toString() != QStringLiteral("Cache"));
        // Nothing is left to close.
        page()->closeButton()->click();
        // The spy still holds the signal of the first click, so a count of 1 means that the second
        // click emitted nothing.
        QCOMPARE(empty.count(), 1);
    }

    void aMaskOnThePageGivesThePageItsTab()
    {
        QVERIFY(!page()->isEnabled());
        // The spy has to exist before the mask is added, or it would miss the signal. The count is
        // held to at least 1, so repeated requests for the tab are allowed.
        QSignalSpy shown(page(), &OvDockPaletteWidget::showTab);
        OvGraphicsCache *mask = addMask();
        QVERIFY(shown.count() >= 1);
        QVERIFY(page()->isEnabled());
        QCOMPARE(page()->currentCache(), mask);
        QCOMPARE(mask->data(OvGraphicsCache::nameKey).toString(), QStringLiteral("Cache"));

        // A page without a mask: no tab, nothing to edit.
        QSignalSpy hidden(page(), &OvDockPaletteWidget::hideTab);
        mBoard->board.activateScene(1);
        QVERIFY(hidden.count() >= 1);
        QVERIFY(!page()->isEnabled());
        QVERIFY(!page()->currentCache());
    }

    void aMaskTakenOffOtherwiseIsLetGo()
    {
        OvGraphicsCache *mask = addMask();
        QCOMPARE(page()->currentCache(), mask);
        QSignalSpy hidden(page(), &OvDockPaletteWidget::hideTab);
        // Not through the page: the page deletes it.
        scene()->removeItem(mask);
        // The mask is deleted once it has left the scene, so from here on its pointer must not be
        // followed. The checks ask the page instead.
        QVERIFY(!page()->currentCache());
        QVERIFY(!page()->isEnabled());
        QVERIFY(hidden.count() >= 1);
        // The sliders reach no mask.
        page()->widthSlider()->setValue(250);
        page()->syncCacheColor(Qt::blue);
        OvGraphicsCache *again = addMask();
        QCOMPARE(page()->currentCache(), again);
        QVERIFY(page()->isEnabled());
    }

    void keptProportionsMoveTheOtherSide()
    {
        OvGraphicsCache *mask = addMask();
        // Unticked first, so that the two sides can be set freely to 200 by 100. Ticking the box
        // afterwards keeps that ratio of 2 to 1, and a width of 300 then gives a height of 150.
        page()->keepRatioCheckBox()->setChecked(false);
        page()->widthSlider()->setValue(200);
        page()->heightSlider()->setValue(100);
        page()->keepRatioCheckBox()->setChecked(true);
        QVERIFY(OvSettings::settings()->cacheKeepAspectRatio->get().toBool());
        page()->widthSlider()->setValue(300);
        QCOMPARE(page()->heightSlider()->value(), 150);
        // The mask's side is the slider's value divided by the view's scale, so the equal numbers
        // here hold at scale 1.
        QCOMPARE(mask->shapeWidth(), 300);
        QCOMPARE(mask->shapeHeight(), 150);

        // Alone, one side moves by itself.
        page()->keepRatioCheckBox()->setChecked(false);
        page()->heightSlider()->setValue(120);
        QCOMPARE(page()->widthSlider()->value(), 300);
        QCOMPARE(mask->shapeHeight(), 120);
    }

    void theColourComesFromTheDialogAndTheAlphaSlider()
    {
        OvGraphicsCache *mask = addMask();
        {
            // Set up before the click, because the dialog opens during it. The scope ends this
            // answer before the next dialog gets its own.
            OvModalAnswerer<QColorDialog> answer([](QColorDialog *dialog) {
                dialog->setCurrentColor(Qt::red);
                dialog->accept();
            });
            page()->colorButton()->click();
        }
        QCOMPARE(mask->maskColor(), QColor(Qt::red));
        // The colour is stored as text: red, green, blue and alpha, separated by spaces.
        QCOMPARE(OvSettings::settings()->cacheColor->get().toString(), QStringLiteral("255 0 0 255"));
        QCOMPARE(page()->alphaSlider()->value(), 255);

        // A cancelled dialog changes nothing.
        {
            OvModalAnswerer<QColorDialog> answer([](QColorDialog *dialog) {
                dialog->setCurrentColor(Qt::blue);
                dialog->reject();
            });
            page()->colorButton()->click();
        }
        QCOMPARE(mask->maskColor(), QColor(Qt::red));

        // The opacity never falls below 178.
        page()->alphaSlider()->setValue(0);
        // The slider was sent to 0 and both the mask and the stored text read 178, so the lower
        // limit also holds for what is kept.
        QCOMPARE(mask->maskColor().alpha(), 178);
        QCOMPARE(OvSettings::settings()->cacheColor->get().toString(), QStringLiteral("255 0 0 178"));
    }

    void theModeGoesToTheMaskAndToTheNextMasks()
    {
        // Set before the mask is added, since a new mask takes its mode from this setting and an
        // earlier run or test may have left 1 there.
        OvSettings::settings()->cacheCasheMode->set(0);
        OvGraphicsCache *mask = addMask();
        QCOMPARE(mask->mode(), 0);
        page()->modeComboBox()->setCurrentIndex(1);
        QCOMPARE(page()->modeComboBox()->currentText(), QStringLiteral("Persistent"));
        QCOMPARE(mask->mode(), 1);
        QCOMPARE(OvSettings::settings()->cacheCasheMode->get().toInt(), 1);

        // The mask of another page, met for the first time, takes the mode kept.
        mBoard->board.activateScene(1);
        OvGraphicsCache *second = addMask();
        QVERIFY(second != mask);
        QCOMPARE(page()->currentCache(), second);
        QCOMPARE(second->mode(), 1);
    }

    void aZoomKeepsTheHoleItsSizeOnScreen()
    {
        OvGraphicsCache *mask = addMask();
        page()->widthSlider()->setValue(240);
        const QSize onScreen(page()->widthSlider()->value(), page()->heightSlider()->value());
        // Reads the control view's horizontal scale afresh at each call, so the same lambda serves
        // before and after the zoom.
        const auto scale = [this]() { return mBoard->board.controlView()->viewportTransform().m11(); };
        const qreal before = scale();
        // At a scale of 1.25, for example, a hole 240 wide on screen would be 240 / 1.25 = 192
        // wide in the scene. Zooming in therefore shrinks the mask while the sliders stay put.
        QCOMPARE(mask->shapeWidth(), qRound(onScreen.width() / before));
        mBoard->board.zoomIn();
        QVERIFY(scale() > before);
        QCOMPARE(mask->shapeWidth(), qRound(onScreen.width() / scale()));
        QCOMPARE(mask->shapeHeight(), qRound(onScreen.height() / scale()));
        // The sliders still read the size on screen.
        QCOMPARE(page()->widthSlider()->value(), onScreen.width());
    }

    void theShapeButtonsPickTheHole()
    {
        OvGraphicsCache *mask = addMask();
        QVERIFY(page()->circleButton()->isChecked());
        page()->squareButton()->setFocus();
        page()->squareButton()->click();
        QCOMPARE(mask->maskShape(), int(OvGraphicsCache::Square));
        QVERIFY(!page()->circleButton()->isChecked());
        QCOMPARE(page()->preview()->shape(), 1);
        page()->circleButton()->setFocus();
        page()->circleButton()->click();
        QCOMPARE(mask->maskShape(), int(OvGraphicsCache::Circle));
        QVERIFY(!page()->squareButton()->isChecked());
    }

};

QTEST_MAIN(tst_OvCachePropertiesWidget)
#include "tst_OvCachePropertiesWidget.moc"
