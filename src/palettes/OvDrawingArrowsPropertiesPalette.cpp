/*
 * Builds six checkable buttons, three for the start of a line and three for its end, and passes
 * clicks on to the shape factory. The constructor ties form action, box, button group and handler
 * together by one index. A handler then picks the arrow type, and setStart or setEnd sends it with
 * the palette's user. The factory is looked up anew on every click, so the palette holds no
 * pointer to it.
 */
#include "palettes/OvDrawingArrowsPropertiesPalette.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "delegates/OvAbstractGraphicsPathItem.h"
#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>

namespace {
// Null while there is no board controller; the callers then skip the change.
OvShapeFactory *shapeFactory()
{
    return OvApplication::boardController ? OvApplication::boardController->shapeFactory() : nullptr;
}
} // namespace

OvDrawingArrowsPropertiesPalette::OvDrawingArrowsPropertiesPalette(Qt::Orientation orientation, int user,
                                                                   QWidget *parent)
    : OvAbstractSubPalette(orientation, parent)
    , mUser(user)
    , mStartGroup(new QButtonGroup(this))
    , mEndGroup(new QButtonGroup(this))
{
    hide();
    OvMainWindow *window = OvApplication::mainWindow;
    // The order here must match the handlers below and the order arrowButtons() promises: start
    // none, arrow, round, then the same for the end. Without a main window the list is empty.
    const QList<QAction *> formActions = window ? QList<QAction *>{window->actionStartArrowStyleNone,
                                                                    window->actionStartArrowStyleArrow,
                                                                    window->actionStartArrowStyleRound,
                                                                    window->actionEndArrowStyleNone,
                                                                    window->actionEndArrowStyleArrow,
                                                                    window->actionEndArrowStyleRound}
                                                : QList<QAction *>{};
    // Indexed together with formActions, so an entry moved in one list must move in the other.
    void (OvDrawingArrowsPropertiesPalette::*handlers[])() = {
        &OvDrawingArrowsPropertiesPalette::onBtnStartArrowStyleNone,
        &OvDrawingArrowsPropertiesPalette::onBtnStartArrowStyleArrow,
        &OvDrawingArrowsPropertiesPalette::onBtnStartArrowStyleRound,
        &OvDrawingArrowsPropertiesPalette::onBtnEndArrowStyleNone,
        &OvDrawingArrowsPropertiesPalette::onBtnEndArrowStyleArrow,
        &OvDrawingArrowsPropertiesPalette::onBtnEndArrowStyleRound,
    };

    const bool horizontal = orientation == Qt::Horizontal;
    const auto direction = horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    auto *startBox = new QBoxLayout(direction);
    auto *endBox = new QBoxLayout(direction);
    startBox->setSpacing(0);
    endBox->setSpacing(0);

    // Indexes 0 to 2 belong to the start and 3 to 5 to the end. For example, 4 takes the form's
    // end arrow action, goes into endBox and mEndGroup, and calls onBtnEndArrowStyleArrow.
    for (int i = 0; i < 6; ++i) {
        auto *action = new QAction(window);
        // Without a form action the new one must still be made checkable, or the default set below
        // would not show.
        if (i < formActions.size() && formActions.at(i))
            copyActionProperties(action, formActions.at(i));
        else
            action->setCheckable(true);
        // None is where both ends start.
        action->setChecked(i == 0 || i == 3);
        // A button group is exclusive by default, so having two of them lets one start style and
        // one end style be checked side by side.
        auto *button = new OvActionPaletteButton(action, this, 50, 50);
        (i < 3 ? startBox : endBox)->addWidget(button);
        (i < 3 ? mStartGroup : mEndGroup)->addButton(button);
        // The button's clicked signal is not emitted by setChecked, so the defaults set above
        // reach no handler and leave the factory as it is.
        connect(button, &QAbstractButton::clicked, this, handlers[i]);
        mButtons << button;
    }

    QFrame *separator = createPaletteSeparator();
    // Added after the three start buttons, it ends up between them and the end buttons.
    startBox->addWidget(separator);

    // The palette's own layout runs the same way as the two boxes.
    auto *own = static_cast<QBoxLayout *>(layout());
    own->addLayout(startBox);
    own->addLayout(endBox);
    // Done last, because the size depends on the buttons and the separator being in the layout.
    adjustSizeAndPosition(true, true);
}

// The button shows its new state even when there is no factory to receive the type.
void OvDrawingArrowsPropertiesPalette::setStart(int type)
{
    if (OvShapeFactory *factory = shapeFactory())
        factory->setStartArrowType(type, mUser);
}

void OvDrawingArrowsPropertiesPalette::setEnd(int type)
{
    if (OvShapeFactory *factory = shapeFactory())
        factory->setEndArrowType(type, mUser);
}

void OvDrawingArrowsPropertiesPalette::onBtnStartArrowStyleNone()
{
    setStart(OvAbstractGraphicsPathItem::NoArrow);
}

void OvDrawingArrowsPropertiesPalette::onBtnStartArrowStyleArrow()
{
    setStart(OvAbstractGraphicsPathItem::Arrow);
}

void OvDrawingArrowsPropertiesPalette::onBtnStartArrowStyleRound()
{
    setStart(OvAbstractGraphicsPathItem::RoundArrow);
}

void OvDrawingArrowsPropertiesPalette::onBtnEndArrowStyleNone()
{
    setEnd(OvAbstractGraphicsPathItem::NoArrow);
}

void OvDrawingArrowsPropertiesPalette::onBtnEndArrowStyleArrow()
{
    setEnd(OvAbstractGraphicsPathItem::Arrow);
}

void OvDrawingArrowsPropertiesPalette::onBtnEndArrowStyleRound()
{
    setEnd(OvAbstractGraphicsPathItem::RoundArrow);
}
