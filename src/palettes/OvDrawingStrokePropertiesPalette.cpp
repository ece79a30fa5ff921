/*
 * Lays out a colour button, three widths and three styles, and turns clicks on them into calls on
 * the shape factory. Two maps link each width or style button to its value, and the slots look up
 * the button that sent the signal there. The factory is fetched anew for each click, so the
 * palette can be built before there is one.
 */
#include "palettes/OvDrawingStrokePropertiesPalette.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvColorPickerButton.h"
#include "palettes/OvShapeChoiceSubPalette.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QLayout>

namespace {
OvShapeFactory *shapeFactory()
{
    return OvApplication::boardController ? OvApplication::boardController->shapeFactory() : nullptr;
}
} // namespace

OvDrawingStrokePropertiesPalette::OvDrawingStrokePropertiesPalette(Qt::Orientation orientation, int user,
                                                                   QWidget *parent)
    : OvAbstractSubPalette(orientation, parent)
    , mColorButton(new OvColorPickerButton(this))
    , mThicknessGroup(new QButtonGroup(this))
    , mStyleGroup(new QButtonGroup(this))
    , mUser(user)
{
    // An explicit hide keeps the palette closed when its parent is shown; the drawing palette
    // opens it on a click.
    hide();
    // The buttons and groups are children of the palette and go with it;
    // their actions belong to the main window.
    const OvShapeFactory *factory = shapeFactory();
    // The button starts with the colour the factory holds for this user, or black when there is no
    // factory yet.
    mColorButton->setColor(factory ? factory->strokeColor(user) : QColor(Qt::black));
    layout()->addWidget(mColorButton);
    layout()->setAlignment(mColorButton, orientation == Qt::Vertical ? Qt::AlignHCenter : Qt::AlignVCenter);
    connect(mColorButton, &QAbstractButton::clicked, this, &OvDrawingStrokePropertiesPalette::onBtnSelectStrokeColor);

    const QPair<QAction *Ui_MainWindow::*, int> widths[] = {
        {&Ui_MainWindow::actionStrokePropertyThickness0, 3},
        {&Ui_MainWindow::actionStrokePropertyThickness1, 5},
        {&Ui_MainWindow::actionStrokePropertyThickness2, 10},
    };
    for (const auto &width : widths) {
        OvActionPaletteButton *button = addButton(width.first);
        mThicknessButtons << button;
        mThicknessByButton.insert(button, width.second);
        mThicknessGroup->addButton(button);
        connect(button, &QAbstractButton::clicked, this, &OvDrawingStrokePropertiesPalette::onBtnSelectThickness);
    }
    // This marks the first width on screen only. Checking an action does not emit the button's
    // clicked signal, so the slot does not run and the factory is not told. The same goes for the
    // first style below.
    mThicknessButtons.first()->defaultAction()->setChecked(true);

    layout()->addWidget(createPaletteSeparator());

    const QPair<QAction *Ui_MainWindow::*, int> styles[] = {
        {&Ui_MainWindow::actionStrokePropertyStyleSolidLine, Qt::SolidLine},
        {&Ui_MainWindow::actionStrokePropertyStyleDotLine, Qt::DotLine},
        {&Ui_MainWindow::actionStrokePropertyStyleCustomDash, Qt::CustomDashLine},
    };
    for (const auto &style : styles) {
        OvActionPaletteButton *button = addButton(style.first);
        mStyleButtons << button;
        // The pen style is kept as an int, and onBtnSelectStyle casts it back.
        mStyleByButton.insert(button, style.second);
        mStyleGroup->addButton(button);
        connect(button, &QAbstractButton::clicked, this, &OvDrawingStrokePropertiesPalette::onBtnSelectStyle);
    }
    mStyleButtons.first()->defaultAction()->setChecked(true);

    adjustSizeAndPosition(true, true);
}

// Each button has an action of its own, so its checked state is separate from that of the main
// window's action. Without a form action to copy, the new one is made checkable by hand, since the
// constructor checks the first of each group.
OvActionPaletteButton *OvDrawingStrokePropertiesPalette::addButton(QAction *Ui_MainWindow::*formAction)
{
    auto *action = new QAction(OvApplication::mainWindow);
    if (QAction *form = OvShapeChoiceSubPalette::formAction(formAction))
        copyActionProperties(action, form);
    else
        action->setCheckable(true);
    auto *button = new OvActionPaletteButton(action, this, 50, 50);
    layout()->addWidget(button);
    return button;
}

void OvDrawingStrokePropertiesPalette::onBtnSelectStrokeColor()
{
    QColor color;
    // A dialog left without a colour changes neither the factory nor the button.
    if (!pickColor(&color))
        return;
    if (OvShapeFactory *factory = shapeFactory())
        factory->setStrokeColor(color, mUser);
    mColorButton->setColor(color);
}

// Works only as a slot of a width button: called directly there is no sender, and nothing happens.
void OvDrawingStrokePropertiesPalette::onBtnSelectThickness()
{
    auto *button = qobject_cast<OvActionPaletteButton *>(sender());
    OvShapeFactory *factory = shapeFactory();
    if (button && factory && mThicknessByButton.contains(button))
        factory->setThickness(mThicknessByButton.value(button), mUser);
}

void OvDrawingStrokePropertiesPalette::onBtnSelectStyle()
{
    auto *button = qobject_cast<OvActionPaletteButton *>(sender());
    OvShapeFactory *factory = shapeFactory();
    // The contains test matters because value() gives 0 for an unknown button, and 0 as a pen
    // style is Qt::NoPen, which would draw no outline.
    if (button && factory && mStyleByButton.contains(button))
        factory->setStrokeStyle(static_cast<Qt::PenStyle>(mStyleByButton.value(button)), mUser);
}
