/*
 * Builds a row or column of buttons and ties each sub-palette to the button that opens it in one
 * map, which the code for clicks, placement, stacking and hiding then walks. A click on such a
 * button closes the other sub-palettes, then places and opens its own, or closes it if it was
 * open, before the shape factory is told. The sub-palettes lie on the board beside this palette,
 * not inside it, so moves, raises and hides have to be passed on to them by hand. Their places are
 * worked out afresh before each opening and shifted along during a drag.
 */
#include "palettes/OvDrawingPalette.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvAlignObjectPalette.h"
#include "palettes/OvDrawingArrowsPropertiesPalette.h"
#include "palettes/OvDrawingFillPropertiesPalette.h"
#include "palettes/OvDrawingPolygonPalette.h"
#include "palettes/OvDrawingStrokePropertiesPalette.h"
#include "palettes/OvRegularShapesPalette.h"
#include "palettes/OvShapesPalette.h"
#include "palettes/OvStylusPalette.h"

#include <QAction>
#include <QButtonGroup>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int buttonSide = 50;
// Room for the grip picture at the start of the palette.
constexpr int gripRoom = 20;

// The copy is a child of the main window, not of the palette. Without a main window it is a blank
// action with no parent, so the palette can still be built.
QAction *copyOf(QAction *Ui_MainWindow::*member)
{
    auto *action = new QAction(OvApplication::mainWindow);
    if (OvApplication::mainWindow)
        OvActionPalette::copyActionProperties(action, OvApplication::mainWindow->*member);
    return action;
}

// Null as long as there is no board controller, so callers test the result before each use.
OvShapeFactory *shapeFactory()
{
    return OvApplication::boardController ? OvApplication::boardController->shapeFactory() : nullptr;
}
} // namespace

OvDrawingPalette::OvDrawingPalette(QWidget *parent, Qt::Orientation orientation, int user)
    : OvActionPalette(Qt::TopLeftCorner, parent, orientation)
    , mUser(user)
    , mStrokeAction(copyOf(&Ui_MainWindow::actionStrokeProperties))
    , mFillAction(copyOf(&Ui_MainWindow::actionFillProperties))
    , mArrowsAction(copyOf(&Ui_MainWindow::actionArrowProperties))
    , mChangeFillAction(copyOf(&Ui_MainWindow::actionChangeFillingColor))
    , mAlignAction(copyOf(&Ui_MainWindow::actionAlignObject))
{
    setObjectName(QStringLiteral("DrawingPalette"));
    setButtonIconSize(QSize(buttonSide, buttonSide));
    // Not snapped to an edge; the palette stays where it is put.
    setCustomPosition(true);

    // Sub-palettes run at right angles to the palette and so extend away from it. They get the
    // board as parent because a child of this palette would be clipped to its small area.
    const Qt::Orientation across = orientation == Qt::Vertical ? Qt::Horizontal : Qt::Vertical;
    QWidget *board = parentWidget();
    // With a null action addSubPalette uses the sub-palette's own first action. The result is null
    // when there is none, hence the tests in the two loops below.
    QAbstractButton *shapes = addSubPalette(new OvShapesPalette(across, board, user), nullptr);
    QAbstractButton *regular = addSubPalette(new OvRegularShapesPalette(across, board, user), nullptr);
    QAbstractButton *polygon = addSubPalette(new OvDrawingPolygonPalette(across, board, user), nullptr);
    addSubPalette(new OvDrawingStrokePropertiesPalette(across, user, board), mStrokeAction);
    QAbstractButton *fill = addSubPalette(new OvDrawingFillPropertiesPalette(across, user, board), mFillAction);
    addSubPalette(new OvDrawingArrowsPropertiesPalette(across, user, board), mArrowsAction);
    QAbstractButton *changeFill = addActionButton(mChangeFillAction);
    mAlignButton = addSubPalette(new OvAlignObjectPalette(across, board), mAlignAction);

    const QPair<QAbstractButton *, const char *> icons[] = {
        {shapes, ":images/drawingPalette/shapeArrow.png"},
        {regular, ":images/drawingPalette/regShapeArrow.png"},
        {polygon, ":images/drawingPalette/polyArrow.png"},
        {fill, ":images/drawingPalette/fillArrow.png"},
        {mAlignButton, ":images/drawingPalette/alignArrow.png"},
    };
    for (const auto &icon : icons) {
        if (icon.first)
            icon.first->setIcon(QIcon(QLatin1String(icon.second)));
    }

    mButtonGroup = new QButtonGroup(this);
    mButtonGroup->setExclusive(true);
    // The order counts: buttonClicked takes the first three buttons of the group as the shape
    // families. If a family is absent the fill-mode button moves up among them, but it has no
    // sub-palette and is passed over there. The other buttons stay outside the group, so a click
    // on them does not change which of these is checked.
    for (QAbstractButton *button : {shapes, regular, polygon, changeFill}) {
        if (button)
            mButtonGroup->addButton(button);
    }

    setMinimumSize(58, 58);
    updateSubPalettesPosition();
    adjustSizeAndPosition(true, true);
    updateMargins();
}

OvDrawingPalette::~OvDrawingPalette()
{
    // The sub-palettes were created with the board as parent, so deleting this palette's own
    // children would not reach them.
    qDeleteAll(mSubPalettes);
}

// Takes over sub: it is either entered in the map, to be deleted with the palette, or deleted here
// when no action can be found for its button.
OvActionPaletteButton *OvDrawingPalette::addSubPalette(OvAbstractSubPalette *sub, QAction *action)
{
    if (!action)
        action = sub->actions().value(0);
    if (!action) {
        delete sub;
        return nullptr;
    }
    auto *button = new OvActionPaletteButton(action, this, buttonSide, buttonSide);
    button->setToolButtonStyle(toolButtonStyle());
    sub->setParentButton(button);
    mSubPalettes.insert(button, sub);
    mSubPaletteButtons << button;
    layout()->addWidget(button);
    layout()->setAlignment(button, Qt::AlignHCenter | Qt::AlignVCenter);
    connect(button, &QAbstractButton::clicked, this, &OvDrawingPalette::buttonClicked);
    return button;
}

OvActionPaletteButton *OvDrawingPalette::addActionButton(QAction *action)
{
    auto *button = new OvActionPaletteButton(action, this, buttonSide, buttonSide);
    layout()->addWidget(button);
    layout()->setAlignment(button, Qt::AlignHCenter | Qt::AlignVCenter);
    // The action's signal is connected, not the button's, so that buttonClicked finds
    // mChangeFillAction as its sender. The cast to a button then gives null, which has no entry in
    // the map, and the fill-mode branch is reached.
    connect(action, &QAction::triggered, this, &OvDrawingPalette::buttonClicked);
    return button;
}

void OvDrawingPalette::buttonClicked()
{
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (OvAbstractSubPalette *sub = mSubPalettes.value(button)) {
        for (OvAbstractSubPalette *other : qAsConst(mSubPalettes)) {
            if (other != sub)
                other->hide();
        }
        // A click while the sub-palette is open just closes it and applies nothing. On opening,
        // the position is renewed first, because the palette may have been moved or resized since
        // the last time.
        if (sub->isHidden()) {
            updateSubPalettesPosition();
            sub->popUp();
            auto *toolButton = qobject_cast<QToolButton *>(button);
            sub->applyAction(toolButton ? toolButton->defaultAction() : nullptr, mUser);
        } else {
            sub->hide();
        }
    } else if (sender() == mChangeFillAction) {
        if (OvShapeFactory *factory = shapeFactory())
            factory->prepareChangeFill(mUser);
    }
    // Reached after every click, whichever branch was taken, including one that only closed a
    // sub-palette.
    if (OvShapeFactory *factory = shapeFactory())
        factory->terminateShape(mUser);

    // Each family button shows the family's last choice.
    const QList<QAbstractButton *> family = mButtonGroup->buttons();
    for (int i = 0; i < 3 && i < family.size(); ++i) {
        if (OvAbstractSubPalette *sub = mSubPalettes.value(family.at(i)))
            family.at(i)->setIcon(sub->arrowIcon());
    }
}

void OvDrawingPalette::raise()
{
    OvActionPalette::raise();
    for (OvAbstractSubPalette *sub : qAsConst(mSubPalettes))
        sub->raise();
}

void OvDrawingPalette::initPosition()
{
    const OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
    // Without a stylus palette or drawing button the point is (0, 0), which moveInsideParent
    // clamps to the top left margin. A computed x survives only because the constructor set a
    // custom position; otherwise the default side would replace it.
    moveInsideParent(stylus ? besideStylusPalette(stylus->geometry(), stylus->orientation(), size()) : QPoint());
    updateSubPalettesPosition();
}

// The button's geometry is counted from the stylus palette's corner. For a horizontal stylus
// palette at (100, 700), a button at x 40 of width 50 and a size of 60 by 300, x is 100 + 40 + 25
// - 30 = 135 and y is 700 - 300 = 400, so the palette stands right on top of it. Beside a vertical
// one it goes to the left.
QPoint OvDrawingPalette::besideStylusPalette(const QRect &stylus, Qt::Orientation stylusOrientation,
                                             const QSize &size)
{
    const QToolButton *drawing = OvApplication::mainWindow ? OvApplication::mainWindow->boardDrawingButton : nullptr;
    if (!drawing)
        return QPoint();
    const QRect b = drawing->geometry();
    if (stylusOrientation == Qt::Horizontal)
        return QPoint(stylus.x() + b.x() + b.width() / 2 - size.width() / 2, stylus.y() - size.height());
    return QPoint(stylus.x() - size.width(), stylus.y() + b.y() + b.height() / 2 - size.height() / 2);
}

void OvDrawingPalette::hideSubPalettes()
{
    for (OvAbstractSubPalette *sub : qAsConst(mSubPalettes))
        sub->hide();
}

void OvDrawingPalette::hideSubPalettesOnPagePress()
{
    for (OvAbstractSubPalette *sub : qAsConst(mSubPalettes)) {
        if (sub->focusPolicy() != Qt::NoFocus)
            sub->hide();
    }
}

void OvDrawingPalette::stackUnder(QWidget *widget)
{
    OvActionPalette::stackUnder(widget);
    for (OvAbstractSubPalette *sub : qAsConst(mSubPalettes))
        sub->stackUnder(widget);
}

void OvDrawingPalette::updateSubPalettesPosition()
{
    const QWidget *board = parentWidget();
    const int boardWidth = board ? board->width() : 0;
    const int boardHeight = board ? board->height() : 0;
    // With three or four users the right-hand palettes have room on their right.
    const bool fewUsers = OvApplicationController::splitMode <= 1;
    for (auto it = mSubPalettes.constBegin(); it != mSubPalettes.constEnd(); ++it) {
        const QAbstractButton *button = it.key();
        OvAbstractSubPalette *sub = it.value();
        int x;
        int y;
        // A vertical palette opens to the right, or to the left once its x is past the middle of
        // the board. On a board 1000 wide, a palette 58 wide at x 300 puts the sub-palette at 358;
        // at x 600, one 200 wide goes to 400. In the other direction the sub-palette is centred on
        // its button.
        if (orientation() == Qt::Vertical) {
            x = this->x() + width();
            if (boardWidth / 2 < this->x() && fewUsers)
                x = this->x() - sub->width();
            y = this->y() + button->y() + button->height() / 2 - sub->height() / 2;
        } else {
            y = this->y() + height();
            if (boardHeight / 2 < this->y())
                y = this->y() - sub->height();
            x = this->x() + button->x() + button->width() / 2 - sub->width() / 2;
        }
        sub->move(x, y);
    }
}

// QWidget's hide() comes through here as well, so no sub-palette stays open on the board after its
// palette is gone from view.
void OvDrawingPalette::setVisible(bool visible)
{
    OvActionPalette::setVisible(visible);
    if (!visible)
        hideSubPalettes();
}

void OvDrawingPalette::mouseMoveEvent(QMouseEvent *event)
{
    // The real displacement is measured, not that of the mouse, because the palette may be stopped
    // at the board's edge while the mouse goes on.
    const QPoint before = pos();
    OvActionPalette::mouseMoveEvent(event);
    moveSubPalettes(pos() - before);
}

void OvDrawingPalette::moveSubPalettes(const QPoint &offset)
{
    for (OvAbstractSubPalette *sub : qAsConst(mSubPalettes))
        sub->move(sub->pos() + offset);
}

void OvDrawingPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundBrush());
    const int b = border();
    painter.drawRoundedRect(b, b, width() - 2 * b, height() - 2 * b, radius(), radius());

    QPixmap grip(QStringLiteral(":/images/stylusPalette/dots.png"));
    // The grip is centred 15 pixels from the start of the palette, within the room that
    // updateMargins keeps free of buttons. The picture is turned a quarter for a vertical palette.
    if (orientation() == Qt::Horizontal) {
        painter.drawPixmap(15 - grip.width() / 2, height() / 2 - grip.height() / 2, grip);
    } else {
        grip = grip.transformed(QTransform().rotate(90), Qt::FastTransformation);
        painter.drawPixmap(width() / 2 - grip.width() / 2, 15 - grip.height() / 2, grip);
    }
}

void OvDrawingPalette::updateMargins()
{
    // With a border of 5, a horizontal palette gets margins of 25 on the left and 5 elsewhere; a
    // vertical one has the 25 at the top.
    if (QLayout *box = layout()) {
        const int b = border();
        const bool horizontal = orientation() == Qt::Horizontal;
        box->setContentsMargins(b + (horizontal ? gripRoom : 0), b + (horizontal ? 0 : gripRoom), b, b);
    }
    update();
}
