#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "desktop/OvDesktopEraserPalette.h"
#include "desktop/OvDesktopMarkerPalette.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvPresentationPalette.h"

#include <QAction>
#include <QButtonGroup>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The tool column of presentation mode over a board: its buttons and their
// group, the way back to the board, the marker and eraser property palettes
// it opens beside itself, and where it starts.
class tst_OvPresentationPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvMainWindow> mWindow;
    // Owns mRightDock, its child, so that pointer is good only until cleanup() resets the board.
    std::unique_ptr<QWidget> mBoard;
    QWidget *mRightDock = nullptr;

    // The column has the board as its parent and a unique_ptr as its owner. That works because the
    // test's local pointer goes before cleanup() deletes the board, so the column is not deleted
    // twice.
    std::unique_ptr<OvPresentationPalette> makePalette()
    {
        auto palette = std::make_unique<OvPresentationPalette>(mBoard.get(), mRightDock);
        palette->show();
        return palette;
    }

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }

    void init()
    {
        mEnvironment->reset();
        mWindow = std::make_unique<OvMainWindow>();
        // Published before any column is made, since the column uses the window's own keyboard
        // action.
        OvApplication::mainWindow = mWindow.get();
        mBoard = std::make_unique<QWidget>();
        mBoard->resize(1000, 700);
        mRightDock = new QWidget(mBoard.get());
        mRightDock->setGeometry(800, 0, 200, 700);
        // isVisible() is false for a child of a hidden parent, so the board has to be shown for
        // the palettes to count as visible.
        mBoard->show();
    }

    void cleanup()
    {
        mBoard.reset();
        OvApplication::mainWindow = nullptr;
        mWindow.reset();
    }

    void buttonsInOrderAndTheKeyboardOutsideTheGroup()
    {
        auto palette = makePalette();
        // The first action has no object name, hence the empty string.
        const QStringList names{QString(), "actionMarker", "actionEraser", "actionSelector", "actionPointer",
                                "actionVirtualKeyboard", "actionForward", "actionBack"};
        QCOMPARE(palette->buttons().size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(palette->buttons().at(i)->defaultAction()->objectName(), names.at(i));
        QCOMPARE(palette->actions().at(0)->text(), QStringLiteral("Show Tremando"));
        QCOMPARE(palette->actions().at(5), mWindow->actionVirtualKeyboard);
        // The marker shares its name with the window's action but is a separate object, unlike the
        // keyboard action above.
        QVERIFY(palette->actions().at(1) != mWindow->actionMarker);

        QButtonGroup *group = palette->buttonGroup();
        QVERIFY(group);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(group->id(palette->buttons().at(i)), i == 5 ? -1 : i);
        QCOMPARE(group->checkedId(), 3);

        QSignalSpy clicked(palette.get(), &OvActionPalette::buttonGroupClicked);
        palette->buttons().at(5)->click();
        QVERIFY(clicked.isEmpty());
        palette->buttons().at(4)->click();
        palette->buttons().at(6)->click();
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(0).at(0).toInt(), 4);
        QCOMPARE(clicked.at(1).at(0).toInt(), 6);
    }

    void theBoardButtonLeadsBack()
    {
        auto palette = makePalette();
        QSignalSpy back(palette.get(), &OvPresentationPalette::olvaneClick);
        palette->buttons().at(0)->click();
        QCOMPARE(back.size(), 1);
    }

    void theMarkerAndEraserPalettesOpenBesideTheirButtonsOneAtATime()
    {
        auto palette = makePalette();
        // The property palettes are placed from here: with the column at 40,60 the marker's opens
        // at y 60 + 73 = 133 and the eraser's at 60 + 126 = 186.
        palette->move(40, 60);
        OvDesktopMarkerPalette *marker = palette->markerPalette();
        OvDesktopEraserPalette *eraser = palette->eraserPalette();
        QVERIFY(marker && eraser);
        QVERIFY(marker->isHidden());
        QVERIFY(eraser->isHidden());
        QCOMPARE(marker->parentWidget(), mBoard.get());

        QAbstractButton *markerButton = palette->buttons().at(1);
        QAbstractButton *eraserButton = palette->buttons().at(2);
        markerButton->click();
        QVERIFY(marker->isVisible());
        // Index 1 of 50-pixel buttons: 1 x (50 + 3) + 20 below the top.
        QCOMPARE(marker->pos(), palette->pos() + QPoint(palette->width(), 73));
        markerButton->click();
        QVERIFY(marker->isHidden());

        markerButton->click();
        QVERIFY(marker->isVisible());
        eraserButton->click();
        QVERIFY(marker->isHidden());
        QVERIFY(eraser->isVisible());
        // Index 2 by the same rule: 2 x (50 + 3) + 20 is 126.
        QCOMPARE(eraser->pos(), palette->pos() + QPoint(palette->width(), 126));

        // Any other tool closes them.
        palette->buttons().at(3)->click();
        QVERIFY(eraser->isHidden());
        QVERIFY(marker->isHidden());
    }

    void theToolButtonsKeepTheirPictures()
    {
        auto palette = makePalette();
        const auto shows = [](QAbstractButton *button, const char *path) {
            // QIcon has no comparison of its own, so both are drawn at 50 x 50 and compared pixel
            // by pixel.
            return button->icon().pixmap(50, 50).toImage() == QIcon(QLatin1String(path)).pixmap(50, 50).toImage();
        };
        QAbstractButton *markerButton = palette->buttons().at(1);
        // Clicked first, as choosing the tool must not swap the arrow picture for another.
        markerButton->click();
        QVERIFY(shows(markerButton, ":images/stylusPalette/markerArrow.png"));
        QVERIFY(shows(palette->buttons().at(2), ":images/stylusPalette/eraserArrow.png"));
        QVERIFY(shows(palette->buttons().at(6), ":images/stylusPalette/pageNext.png"));
        QVERIFY(shows(palette->buttons().at(7), ":images/stylusPalette/pageBack.png"));
    }

    void itStartsAtTheLeftEdgeCentredWithAParent()
    {
        auto palette = makePalette();
        QCOMPARE(palette->x(), 5);
        // Each half is rounded down by itself: on the 700-pixel board a column 431 high would
        // start at 350 - 215 = 135.
        QCOMPARE(palette->y(), mBoard->height() / 2 - palette->height() / 2);
        QVERIFY(palette->customPosition());

        OvPresentationPalette alone(nullptr, nullptr);
        QCOMPARE(alone.pos(), QPoint(0, 0));
        QVERIFY(!alone.customPosition());
    }

    void deletingItDeletesItsPropertyPalettes()
    {
        auto palette = makePalette();
        QPointer<QWidget> marker = palette->markerPalette();
        QPointer<QWidget> eraser = palette->eraserPalette();
        // The marker palette is a child of the board, which is still alive here, so Qt's ownership
        // would not remove it. The column has to delete both itself, and at once, since no event
        // loop runs before the checks.
        palette.reset();
        QVERIFY(!marker);
        QVERIFY(!eraser);
    }
};

QTEST_MAIN(tst_OvPresentationPalette)
#include "tst_OvPresentationPalette.moc"
