/*
 * Exercises the action palette and its relatives: buttons made from actions, margins, exclusive
 * groups, the stylus palette's separator, closing, focus handling and painting. Tests hand a
 * palette a list of actions through setActions() and then read back its buttons, its layout and
 * its signals. The actions belong to a separate owner object that is declared before the palette
 * and so outlives it. Tests that ask isVisible() or need the focus show the parent window first,
 * the others use isVisibleTo() or need no window on the screen.
 */
#include "palettes/OvAbstractSubPalette.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvColorPickerButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The actions become children of owner, which deletes them; the returned list only points to them.
// With a count of 3 the texts run from "tool 0" to "tool 2".
QList<QAction *> makeActions(QObject *owner, int count, bool checkable)
{
    QList<QAction *> actions;
    for (int i = 0; i < count; ++i) {
        auto *action = new QAction(QStringLiteral("tool %1").arg(i), owner);
        action->setCheckable(checkable);
        actions << action;
    }
    return actions;
}

// The palette's layout items in order: 'b' for a button, 's' for a separator.
QString layoutShape(const OvActionPalette &palette)
{
    QString shape;
    for (int i = 0; i < palette.layout()->count(); ++i) {
        QWidget *widget = palette.layout()->itemAt(i)->widget();
        // Whatever is not a palette button counts as a separator, including a layout item without
        // a widget, since qobject_cast gives null for null.
        shape += qobject_cast<OvActionPaletteButton *>(widget) ? QLatin1Char('b') : QLatin1Char('s');
    }
    return shape;
}

// A palette in a parent widget, showing count new actions.
struct PaletteFixture
{
    // The palette takes the address of parent and makeActions() that of owner, so both members
    // must be declared ahead of the ones that use them.
    PaletteFixture(Qt::Orientation orientation, int count, bool checkable)
        : palette(orientation, &parent)
        , actions(makeActions(&owner, count, checkable))
    {
        palette.setActions(actions);
    }

    // Members are destroyed from the last to the first. The palette therefore leaves its parent
    // before the parent would delete it as a child, and the actions live until the palette's
    // buttons are gone. Keep this order.
    QObject owner;
    QWidget parent;
    OvActionPalette palette;
    QList<QAction *> actions;
};

} // namespace

// Buttons made from actions, their layout, grouping and closing, and the
// sub-palettes opened from a palette's button.
class tst_OvActionPalette : public QObject
{
    Q_OBJECT

private slots:
    void constructorsGiveEmptyPalettes();
    void margins_data();
    void margins();
    void buttonsFollowTheirActions();
    void groupedButtonsAreExclusive();
    void stylusPalettesGetOneSeparatorEach();
    void otherPalettesGetNoSeparator();
    void invisibleActionHidesItsButton();
    void closing();
    void clearLayoutKeepsTheCloseButton();
    void copyActionProperties();
    void buttonStyleAndHit();
    void subPaletteHidesWhenItLosesTheFocus();
    void subPaletteCannotBeDragged();
    void colorButtonPaintsItsColour();
};

void tst_OvActionPalette::constructorsGiveEmptyPalettes()
{
    QWidget parent;
    // Covers the three constructors that take no actions. The array is declared after parent, so
    // the unique pointers delete the palettes before parent could do so a second time.
    std::unique_ptr<OvActionPalette> palettes[] = {
        std::make_unique<OvActionPalette>(Qt::Horizontal, &parent),
        std::make_unique<OvActionPalette>(&parent),
        std::make_unique<OvActionPalette>(Qt::BottomLeftCorner, &parent, Qt::Vertical)};
    for (const auto &palette : palettes) {
        QVERIFY(palette->buttons().isEmpty());
        QCOMPARE(palette->buttonSize(), QSize(50, 50));
        QCOMPARE(palette->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
        QCOMPARE(palette->layout()->spacing(), 0);
        QVERIFY(!palette->isClosable());
        QCOMPARE(palette->border(), 5);
    }
    // The second palette was given no orientation and is expected to come out vertical.
    QCOMPARE(palettes[0]->orientation(), Qt::Horizontal);
    QVERIFY(qobject_cast<QHBoxLayout *>(palettes[0]->layout()));
    QVERIFY(qobject_cast<QVBoxLayout *>(palettes[1]->layout()));

    QObject owner;
    // This constructor takes the actions and the icon size at once, so the size has to reach
    // buttons made during construction.
    OvActionPalette sized(makeActions(&owner, 3, false), Qt::Horizontal, &parent, QSize(148, 128));
    QCOMPARE(sized.buttons().size(), 3);
    QCOMPARE(sized.buttons().at(0)->iconSize(), QSize(148, 128));
}

void tst_OvActionPalette::margins_data()
{
    QTest::addColumn<bool>("closable");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("margin");
    // The margin starts at 8; being closable adds 5 and text under the icons adds 4, so both
    // together give 8 + 5 + 4 = 17.
    QTest::newRow("icon only") << false << int(Qt::ToolButtonIconOnly) << 8;
    QTest::newRow("closable") << true << int(Qt::ToolButtonIconOnly) << 13;
    QTest::newRow("text under icon") << false << int(Qt::ToolButtonTextUnderIcon) << 12;
    QTest::newRow("closable, text under icon") << true << int(Qt::ToolButtonTextUnderIcon) << 17;
}

void tst_OvActionPalette::margins()
{
    QFETCH(bool, closable);
    QFETCH(int, style);
    QFETCH(int, margin);
    QObject owner;
    QWidget parent;
    OvActionPalette palette(&parent);
    palette.setActions(makeActions(&owner, 2, false));
    // Both settings come after setActions() on purpose of the check: they have to reach a layout
    // and buttons that already exist.
    palette.setClosable(closable);
    palette.setToolButtonStyle(Qt::ToolButtonStyle(style));
    QCOMPARE(palette.layout()->contentsMargins(), QMargins(margin, margin, margin, margin));
    QCOMPARE(palette.border(), closable ? 10 : 5);
    for (OvActionPaletteButton *button : palette.buttons())
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonStyle(style));
    // The close button shows exactly while the palette is closable.
    auto *close = palette.findChild<QPushButton *>();
    // The close button is looked up by type, so another QPushButton inside the palette would make
    // this search ambiguous.
    QVERIFY(close);
    QCOMPARE(close->geometry(), QRect(0, 0, 26, 26));
    // Nothing is shown in this test, and isVisibleTo() tells whether the button would appear along
    // with the palette.
    QCOMPARE(close->isVisibleTo(&palette), closable);
}

void tst_OvActionPalette::buttonsFollowTheirActions()
{
    PaletteFixture fixture(Qt::Vertical, 3, true);
    OvActionPalette &palette = fixture.palette;
    const QList<QAction *> actions = fixture.actions;
    QCOMPARE(palette.actions(), actions);
    for (int i = 0; i < actions.size(); ++i) {
        OvActionPaletteButton *button = palette.buttons().at(i);
        QCOMPARE(palette.buttonForAction(actions.at(i)), button);
        QCOMPARE(button->defaultAction(), actions.at(i));
        // Button and layout positions agree only because this palette has no separator; a stylus
        // palette shifts them by one after the fourth button.
        QCOMPARE(palette.layout()->itemAt(i)->widget(), static_cast<QWidget *>(button));
    }
    // An action the palette was never given yields a null pointer.
    QVERIFY(!palette.buttonForAction(new QAction(&fixture.owner)));

    palette.setButtonIconSize(QSize(32, 24));
    for (OvActionPaletteButton *button : palette.buttons())
        QCOMPARE(button->iconSize(), QSize(32, 24));
    // The palette has to remember the icon size, not just pass it on once, for a button added
    // later to get it.
    QAction *later = new QAction(QStringLiteral("later"), &fixture.owner);
    palette.addAction(later);
    QCOMPARE(palette.buttonForAction(later)->iconSize(), QSize(32, 24));

    // A click triggers the action; with automatic closing it also closes.
    fixture.parent.show();
    // isVisible() is true only when the parents are visible too, so the parent has been shown as
    // well.
    palette.show();
    QSignalSpy triggered(actions.at(1), &QAction::triggered);
    QTest::mouseClick(palette.buttons().at(1), Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(palette.isVisible());
    palette.setAutoClose(true);
    QTest::mouseClick(palette.buttons().at(1), Qt::LeftButton);
    // Closing must not swallow the click: the action is triggered a second time although the
    // palette disappears.
    QCOMPARE(triggered.count(), 2);
    QVERIFY(!palette.isVisible());
}

void tst_OvActionPalette::groupedButtonsAreExclusive()
{
    PaletteFixture fixture(Qt::Horizontal, 3, true);
    OvActionPalette &palette = fixture.palette;
    const QList<QAction *> actions = fixture.actions;
    palette.groupActions();
    // Added after groupActions(), to check that an existing group takes in later buttons too.
    QAction *fourth = new QAction(QStringLiteral("fourth"), &fixture.owner);
    fourth->setCheckable(true);
    palette.addAction(fourth);
    QButtonGroup *group = palette.buttonGroup();
    QVERIFY(group && group->exclusive());
    QCOMPARE(group->buttons().size(), 4);
    // A button's id in the group is its position in buttons(), which lets a receiver of the signal
    // use the id as an index.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(group->id(palette.buttons().at(i)), i);

    fixture.parent.show();
    palette.show();
    QSignalSpy clicked(&palette, &OvActionPalette::buttonGroupClicked);
    QTest::mouseClick(palette.buttons().at(2), Qt::LeftButton);
    QTest::mouseClick(palette.buttons().at(0), Qt::LeftButton);
    QTest::mouseClick(palette.buttons().at(3), Qt::LeftButton);
    QCOMPARE(clicked.count(), 3);
    // The clicks went to buttons 2, 0 and 3, so the first signal carries 2 and the third carries
    // 3.
    QCOMPARE(clicked.at(0).at(0).toInt(), 2);
    QCOMPARE(clicked.at(2).at(0).toInt(), 3);
    int checked = 0;
    for (OvActionPaletteButton *button : palette.buttons())
        checked += button->isChecked() ? 1 : 0;
    // Three buttons were clicked in turn, but the group leaves only the last one checked. The
    // actions have to follow: the first was checked by the second click and loses its mark with
    // the third.
    QCOMPARE(checked, 1);
    QVERIFY(palette.buttons().at(3)->isChecked());
    QVERIFY(fourth->isChecked());
    QVERIFY(!actions.at(0)->isChecked());
}

void tst_OvActionPalette::stylusPalettesGetOneSeparatorEach()
{
    QObject owner;
    QWidget parent;
    // One stylus palette per split user, built one after the other, and one
    // rebuilt after its buttons were cleared.
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical, Qt::Horizontal, Qt::Vertical}) {
        OvActionPalette palette(orientation, &parent);
        // The name has to be set before setActions(), because the separator goes in while the
        // buttons are laid out. The fixture's palette gets the same number of actions without this
        // name and no separator.
        palette.setObjectName(QStringLiteral("StylusPalette"));
        palette.setActions(makeActions(&owner, 11, true));
        // The separator follows the fourth button, so 11 actions give 4 + 1 + 7 = 12 layout items.
        QCOMPARE(layoutShape(palette), QStringLiteral("bbbbsbbbbbbb"));
        QFrame *separator = palette.separator();
        QVERIFY(separator);
        // A row of buttons is divided by an upright line and a column by a level one, so the
        // height is fixed in the first case and the width in the second. Equal minimum and maximum
        // keep the layout from stretching it.
        if (orientation == Qt::Horizontal) {
            QCOMPARE(separator->styleSheet(), QStringLiteral("color: #CBCBCB;"));
            QCOMPARE(separator->minimumHeight(), 32);
            QCOMPARE(separator->maximumHeight(), 32);
        } else {
            QCOMPARE(separator->styleSheet(), QStringLiteral("color: #CBCBCB; margin-left: 10px;"));
            QCOMPARE(separator->minimumWidth(), 42);
            QCOMPARE(separator->maximumWidth(), 42);
        }
        palette.clearLayout();
        // Clearing must also forget the separator, so that the refill below makes a new one: 6
        // actions give 4 + 1 + 2 items.
        QVERIFY(!palette.separator());
        palette.setActions(makeActions(&owner, 6, true));
        QCOMPARE(layoutShape(palette), QStringLiteral("bbbbsbb"));
    }
}

void tst_OvActionPalette::otherPalettesGetNoSeparator()
{
    PaletteFixture fixture(Qt::Horizontal, 11, true);
    const OvActionPalette &palette = fixture.palette;
    QCOMPARE(layoutShape(palette), QString(11, QLatin1Char('b')));
    QVERIFY(!palette.separator());
}

void tst_OvActionPalette::invisibleActionHidesItsButton()
{
    PaletteFixture fixture(Qt::Horizontal, 3, false);
    OvActionPalette &palette = fixture.palette;
    const QList<QAction *> actions = fixture.actions;
    // Only the action is touched here; the button has to pick up the change from it, in both
    // directions.
    actions.at(1)->setVisible(false);
    QVERIFY(palette.buttons().at(0)->isVisibleTo(&palette));
    QVERIFY(!palette.buttons().at(1)->isVisibleTo(&palette));
    actions.at(1)->setVisible(true);
    QVERIFY(palette.buttons().at(1)->isVisibleTo(&palette));
}

void tst_OvActionPalette::closing()
{
    QObject owner;
    QWidget parent;
    parent.show();
    OvActionPalette palette(&parent);
    palette.setActions(makeActions(&owner, 2, false));
    palette.setClosable(true);
    palette.show();
    QSignalSpy closed(&palette, &OvActionPalette::closed);
    QTest::mouseClick(palette.findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(!palette.isVisible());
    // The spy keeps counting through the whole test, so the second closing below brings it to 2.
    QCOMPARE(closed.count(), 1);

    // A palette that hides itself is only told.
    palette.show();
    palette.setCustomCloseProcessing(true);
    palette.closeThisWindow();
    QVERIFY(palette.isVisible());
    QCOMPARE(closed.count(), 2);
}

void tst_OvActionPalette::clearLayoutKeepsTheCloseButton()
{
    QObject owner;
    QWidget parent;
    OvActionPalette palette(&parent);
    const QList<QAction *> actions = makeActions(&owner, 3, false);
    palette.setActions(actions);
    // A QPointer turns null when its object is deleted. As no event loop runs before the check,
    // clearLayout() has to delete the buttons at once and not through deleteLater().
    QPointer<OvActionPaletteButton> button = palette.buttons().at(0);
    palette.clearLayout();
    QVERIFY(!button);
    QVERIFY(palette.actions().isEmpty());
    QVERIFY(palette.buttons().isEmpty());
    // A lookup that still knew the action would hand out a pointer to a deleted button.
    QVERIFY(!palette.buttonForAction(actions.at(0)));
    QCOMPARE(palette.layout()->count(), 0);
    QVERIFY(palette.findChild<QPushButton *>());
    // The actions belong to others and stay.
    QCOMPARE(owner.findChildren<QAction *>().size(), 3);
}

void tst_OvActionPalette::copyActionProperties()
{
    QAction source(QIcon(QStringLiteral(":/images/close.svg")), QStringLiteral("Pen"));
    source.setObjectName(QStringLiteral("actionPen"));
    source.setCheckable(true);
    source.setToolTip(QStringLiteral("not copied"));
    QAction target;
    // The target comes first and the source second.
    OvActionPalette::copyActionProperties(&target, &source);
    QCOMPARE(target.objectName(), QStringLiteral("actionPen"));
    QCOMPARE(target.text(), QStringLiteral("Pen"));
    QVERIFY(target.isCheckable());
    QVERIFY(!target.icon().isNull());
}

void tst_OvActionPalette::buttonStyleAndHit()
{
    QAction action(QStringLiteral("Grid"));
    OvActionPaletteButton button(&action, nullptr, 148, 128);
    QCOMPARE(button.objectName(), QStringLiteral("ovActionPaletteButton"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.iconSize(), QSize(148, 128));
    QVERIFY(button.styleSheet().contains(QStringLiteral("height: 148px; width: 128px;")));
    QSignalSpy doubleClicked(&button, &OvActionPaletteButton::doubleClicked);
    // In a button of 60 by 60 the point (59, 59) is the last pixel of the corner, so a double
    // click has to count right up to the edge.
    button.resize(60, 60);
    QTest::mouseDClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(59, 59));
    QCOMPARE(doubleClicked.count(), 1);
}

void tst_OvActionPalette::subPaletteHidesWhenItLosesTheFocus()
{
    QObject owner;
    QWidget window;
    window.resize(600, 400);
    // Gives the focus somewhere to go, so that the sub-palette can lose it.
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, 300, 100, 30);
    OvAbstractSubPalette sub(&window, Qt::Horizontal);
    QCOMPARE(sub.objectName(), QStringLiteral("AbstractSubPalette"));
    QCOMPARE(sub.focusPolicy(), Qt::StrongFocus);
    QVERIFY(sub.customPosition());
    sub.setActions(makeActions(&owner, 2, false));
    window.show();
    // Waiting for exposure would not be enough: a widget gets the keyboard focus only in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    sub.popUp();
    // The focus must have arrived before it is moved on, or the sub-palette would have none to
    // lose.
    QTRY_VERIFY(sub.hasFocus());
    field->setFocus();
    QTRY_VERIFY(!sub.isVisible());

    // The constructor that takes the orientation first sets the same name and custom position but
    // leaves the focus policy alone, so neither a click nor the Tab key gives this palette the
    // focus.
    OvAbstractSubPalette other(Qt::Vertical, &window);
    QCOMPARE(other.objectName(), QStringLiteral("AbstractSubPalette"));
    QVERIFY(other.customPosition());
    QCOMPARE(other.focusPolicy(), Qt::NoFocus);
}

void tst_OvActionPalette::subPaletteCannotBeDragged()
{
    QWidget window;
    window.resize(600, 400);
    OvAbstractSubPalette sub(&window, Qt::Horizontal);
    sub.resize(100, 60);
    sub.move(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(&sub, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Built by hand so that the event carries the held left button. The pointer travels by (100,
    // 100) from the press, so a palette that followed it would end up at (300, 200).
    QMouseEvent move(QEvent::MouseMove, QPoint(110, 110), sub.mapToGlobal(QPoint(110, 110)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&sub, &move);
    QTest::mouseRelease(&sub, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
    QCOMPARE(sub.pos(), QPoint(200, 100));
}

void tst_OvActionPalette::colorButtonPaintsItsColour()
{
    OvColorPickerButton button;
    button.resize(40, 40);
    QVERIFY(!button.color().isValid());
    button.setColor(Qt::red);
    QCOMPARE(button.color(), QColor(Qt::red));

    QImage image(40, 40, QImage::Format_ARGB32);
    // The white ground makes every pixel the button paints in another colour stand out.
    image.fill(Qt::white);
    // Empty render flags leave out the window background and the children, so only the button's
    // own painting reaches the image.
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The swatch (8, 9, 22, 20) in the colour, nothing of the button around it.
    QCOMPARE(image.pixelColor(18, 18), QColor(Qt::red));
    // The swatch covers x from 8 to 29 and y from 9 to 28: (18, 18) lies inside, (4, 4) and (35,
    // 35) outside.
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::white));
    QCOMPARE(image.pixelColor(35, 35), QColor(Qt::white));

    // The transparent colour shows the blank-fill picture instead.
    button.setColor(Qt::transparent);
    // Wipes the red swatch of the first rendering, which would otherwise be counted as part of the
    // picture.
    image.fill(Qt::white);
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int crossing = 0;
    for (int y = 7; y < 32; ++y) {
        for (int x = 6; x < 32; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Counts clearly red pixels in an area slightly larger than the swatch. The limits
            // leave room for blended edges, and a plain white area scores 0.
            crossing += pixel.red() > 180 && pixel.green() < 120 && pixel.blue() < 120 ? 1 : 0;
        }
    }
    QVERIFY2(crossing > 10, "no blank-fill picture");
}

// The generated main() creates the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_OvActionPalette)
#include "tst_OvActionPalette.moc"
