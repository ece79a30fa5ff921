/*
 * Offers fill styles and two colours, and writes each choice to the shape factory for the
 * palette's user. The style buttons set a fill type, and the full, dense and diagonal ones share
 * setPlainFill, which sends the first colour along. The colour buttons ask for a colour first and
 * change nothing if none is picked. The colour buttons also hold state: setPlainFill reads the
 * colour from the first one, so it must be updated before that call.
 */
#include "palettes/OvDrawingFillPropertiesPalette.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvColorPickerButton.h"
#include "palettes/OvShapeChoiceSubPalette.h"

#include <QButtonGroup>
#include <QAction>
#include <QLayout>

namespace {
// Null while there is no board controller. The constructor then shows transparent colours, and the
// slots change only the buttons.
OvShapeFactory *shapeFactory()
{
    return OvApplication::boardController ? OvApplication::boardController->shapeFactory() : nullptr;
}
} // namespace

OvDrawingFillPropertiesPalette::OvDrawingFillPropertiesPalette(Qt::Orientation orientation, int user,
                                                               QWidget *parent)
    : OvAbstractSubPalette(orientation, parent)
    , mUser(user)
    , mGroup(new QButtonGroup(this))
{
    hide();
    OvShapeFactory *factory = shapeFactory();
    // Buttons enter the layout as they are created, so the order of these calls is the order on
    // screen.
    mTransparent = addStyleButton(OvShapeChoiceSubPalette::formAction(&Ui_MainWindow::actionColorStyleTransparent),
                                  &OvDrawingFillPropertiesPalette::onBtnColorTransparent);
    mFirstColor = addColorButton(tr("Select and set filling color"),
                                 factory ? factory->fillFirstColor(user) : QColor(Qt::transparent),
                                 &OvDrawingFillPropertiesPalette::onBtnSelectFillFirstColor);
    mFull = addStyleButton(OvShapeChoiceSubPalette::formAction(&Ui_MainWindow::actionColorStyleFull), &OvDrawingFillPropertiesPalette::onBtnColorFull);
    mDense = addStyleButton(OvShapeChoiceSubPalette::formAction(&Ui_MainWindow::actionFillStyleDense),
                            &OvDrawingFillPropertiesPalette::onBtnFillStyleDense);
    mDiagonal = addStyleButton(OvShapeChoiceSubPalette::formAction(&Ui_MainWindow::actionFillStyleDiag),
                               &OvDrawingFillPropertiesPalette::onBtnFillStyleDiag);
    mGradient = addStyleButton(OvShapeChoiceSubPalette::formAction(&Ui_MainWindow::actionColorStyleGradient),
                               &OvDrawingFillPropertiesPalette::onBtnColorGradient);
    mSecondColor = addColorButton(tr("Select and set second filling color"),
                                  factory ? factory->fillSecondColor(user) : QColor(Qt::transparent),
                                  &OvDrawingFillPropertiesPalette::onBtnSelectFillSecondColor);
    // The second colour waits for onBtnColorGradient to enable it, since no other fill uses it.
    mSecondColor->setEnabled(false);
    // Both can be checked at once because the transparent button stays out of the group below.
    // Checking an action emits no clicked signal, so the factory is not touched here.
    mTransparent->defaultAction()->setChecked(true);
    mFull->defaultAction()->setChecked(true);
    // The exclusive group keeps one of these four checked at a time.
    for (OvActionPaletteButton *button : {mDiagonal, mDense, mFull, mGradient})
        mGroup->addButton(button);
    adjustSizeAndPosition(true, true);
}

OvActionPaletteButton *OvDrawingFillPropertiesPalette::addStyleButton(QAction *form,
                                                                      void (OvDrawingFillPropertiesPalette::*slot)())
{
    auto *action = new QAction(OvApplication::mainWindow);
    // The constructor checks some of these actions and the group relies on checkable buttons, so
    // an action without a form to copy is made checkable by hand.
    if (form)
        copyActionProperties(action, form);
    else
        action->setCheckable(true);
    auto *button = new OvActionPaletteButton(action, this, 50, 50);
    layout()->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, slot);
    return button;
}

OvColorPickerButton *OvDrawingFillPropertiesPalette::addColorButton(const QString &toolTip, const QColor &color,
                                                                    void (OvDrawingFillPropertiesPalette::*slot)())
{
    auto *button = new OvColorPickerButton(this);
    button->setToolTip(toolTip);
    button->setColor(color);
    layout()->addWidget(button);
    // Centres the button across the direction of the palette: horizontally in a vertical one,
    // vertically in a horizontal one.
    layout()->setAlignment(button, orientation() == Qt::Vertical ? Qt::AlignHCenter : Qt::AlignVCenter);
    connect(button, &QAbstractButton::clicked, this, slot);
    return button;
}

// The colour comes from the button and not from the factory, so whatever the first colour button
// shows is what the fill gets.
void OvDrawingFillPropertiesPalette::setPlainFill(int type)
{
    mSecondColor->setEnabled(false);
    if (OvShapeFactory *factory = shapeFactory()) {
        factory->setFillType(type, mUser);
        factory->setFillFirstColor(mFirstColor->color(), mUser);
    }
}

void OvDrawingFillPropertiesPalette::onBtnColorTransparent()
{
    mSecondColor->setEnabled(false);
    if (OvShapeFactory *factory = shapeFactory()) {
        factory->setFillType(OvShapeFactory::Transparent, mUser);
        factory->setFillFirstColor(Qt::transparent, mUser);
    }
    mFirstColor->setColor(Qt::transparent);
    mSecondColor->setColor(Qt::transparent);
    // Full becomes the checked style under the transparent one, which matches
    // onBtnSelectFillFirstColor: the next colour picked turns a transparent fill into a full one.
    mFull->defaultAction()->setChecked(true);
}

void OvDrawingFillPropertiesPalette::onBtnColorFull()
{
    setPlainFill(OvShapeFactory::Full);
}

void OvDrawingFillPropertiesPalette::onBtnFillStyleDense()
{
    setPlainFill(OvShapeFactory::Dense);
}

void OvDrawingFillPropertiesPalette::onBtnFillStyleDiag()
{
    setPlainFill(OvShapeFactory::Diagonal);
}

void OvDrawingFillPropertiesPalette::onBtnColorGradient()
{
    mSecondColor->setEnabled(true);
    if (OvShapeFactory *factory = shapeFactory()) {
        factory->setFillType(OvShapeFactory::Gradient, mUser);
        // No colour is sent here as in setPlainFill, so the selected shapes are refilled by a call
        // of their own.
        factory->applyFillToSelection(mUser);
    }
}

void OvDrawingFillPropertiesPalette::onBtnSelectFillFirstColor()
{
    QColor color;
    // When pickColor gives false, the factory and the buttons keep what they had.
    if (!pickColor(&color))
        return;
    OvShapeFactory *factory = shapeFactory();
    if (color == QColor(Qt::transparent)) {
        if (factory)
            factory->setFillType(OvShapeFactory::Transparent, mUser);
        mTransparent->defaultAction()->setChecked(true);
    }
    if (factory)
        factory->setFillFirstColor(color, mUser);
    // Has to come before onBtnColorFull below, which reads the colour back from this button. If
    // red is picked while the factory's type is Transparent, the button turns red first and the
    // full fill is then set with red. If the type is Dense, the style stays and only the colour
    // changes.
    mFirstColor->setColor(color);
    // Picking a colour always ends with a fill that shows it.
    if (!factory || factory->fillType(mUser) == OvShapeFactory::Transparent) {
        mFull->defaultAction()->setChecked(true);
        onBtnColorFull();
    }
    mTransparent->defaultAction()->setChecked(false);
}

// Reached by a click only while the gradient has the button enabled, so the fill type needs no
// change here.
void OvDrawingFillPropertiesPalette::onBtnSelectFillSecondColor()
{
    QColor color;
    if (!pickColor(&color))
        return;
    mTransparent->defaultAction()->setChecked(false);
    if (OvShapeFactory *factory = shapeFactory())
        factory->setFillSecondColor(color, mUser);
    mSecondColor->setColor(color);
}
