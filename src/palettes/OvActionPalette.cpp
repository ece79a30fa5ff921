/*
 * Builds a panel with one tool button per action and keeps the buttons in step with their actions.
 * The constructors run init, which makes the row or column layout and a close button outside it;
 * addAction then makes each button through createPaletteButton and files its action. As long as
 * buttons come through addAction, mButtons and mActions run in parallel, and the shared index is
 * also the id in the button group. A change in an action comes back through actionChanged, and a
 * click goes to buttonClicked, which may close the palette.
 */
#include "palettes/OvActionPalette.h"

#include "app/OvToolBarSeparator.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QPainter>
#include <QTransform>
#include <QPushButton>

namespace {

const QSize defaultButtonSize(50, 50);
// A stylus palette shows a separator between its fourth and fifth tools.
constexpr int stylusSeparatorBefore = 5;
constexpr int closeButtonSize = 26;

} // namespace

OvActionPalette::OvActionPalette(const QList<QAction *> &actions, Qt::Orientation orientation, QWidget *parent,
                                 const QSize &buttonSize)
    : OvFloatingPalette(Qt::TopRightCorner, parent)
    , mButtonSize(buttonSize)
    , mOrientation(orientation)
{
    // Must come before setActions: it creates the layout that addAction fills, and its resetState
    // would forget buttons made earlier.
    init();
    setActions(actions);
}

OvActionPalette::OvActionPalette(Qt::Orientation orientation, QWidget *parent)
    : OvFloatingPalette(Qt::TopRightCorner, parent)
    , mButtonSize(defaultButtonSize)
    , mOrientation(orientation)
{
    init();
}

OvActionPalette::OvActionPalette(QWidget *parent)
    : OvFloatingPalette(Qt::TopRightCorner, parent)
    , mButtonSize(defaultButtonSize)
    , mOrientation(Qt::Vertical)
{
    init();
}

OvActionPalette::OvActionPalette(Qt::Corner corner, QWidget *parent, Qt::Orientation orientation)
    : OvFloatingPalette(corner, parent)
    , mButtonSize(defaultButtonSize)
    , mOrientation(orientation)
{
    init();
}

OvActionPalette::~OvActionPalette()
{
    // Deleting a child widget takes it off its parent's list, so QWidget does not delete these
    // buttons a second time.
    qDeleteAll(mButtons);
}

void OvActionPalette::resetState()
{
    mCustomCloseProcessing = false;
    mIsClosable = false;
    mAutoClose = false;
    mButtonGroup = nullptr;
    mToolButtonStyle = Qt::ToolButtonIconOnly;
    mButtons.clear();
}

// Called from the constructors, so this version runs there even if a subclass overrides it. It
// reads mOrientation, which the initialiser lists have to set first.
void OvActionPalette::init()
{
    resetState();
    QBoxLayout *box = mOrientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                                     : new QVBoxLayout(this);
    box->setSpacing(0);

    mCloseButton = new QPushButton(this);
    mCloseButton->setIcon(QIcon(QStringLiteral(":/images/close.svg")));
    mCloseButton->setIconSize(QSize(closeButtonSize, closeButtonSize));
    // Placed by hand and not in the layout, so it takes no room among the buttons and clearLayout
    // does not delete it.
    mCloseButton->setGeometry(0, 0, closeButtonSize, closeButtonSize);
    mCloseButton->setStyleSheet(QStringLiteral("border: none"));
    mCloseButton->setVisible(mIsClosable);
    mCloseButton->raise();
    connect(mCloseButton, &QPushButton::clicked, this, &OvActionPalette::closeThisWindow);

    updateMargins();
}

void OvActionPalette::setActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        addAction(action);
    // addAction does not look at visibility, so the buttons of hidden actions are hidden here in
    // one pass.
    actionChanged();
}

OvActionPaletteButton *OvActionPalette::createPaletteButton(QAction *action, QWidget *parent)
{
    auto *button = new OvActionPaletteButton(action, parent, mButtonSize.width(), mButtonSize.height());
    button->setToolButtonStyle(mToolButtonStyle);
    button->setIconSize(mButtonSize);
    // The size before the append is the new button's index: with three buttons present the fourth
    // gets id 3, the same numbering as in groupActions.
    if (mButtonGroup)
        mButtonGroup->addButton(button, mButtons.size());
    mButtons.append(button);
    mActionButtons.insert(action, button);
    connect(button, &QToolButton::clicked, this, &OvActionPalette::buttonClicked);
    connect(action, &QAction::changed, this, &OvActionPalette::actionChanged);
    return button;
}

QFrame *OvActionPalette::createPaletteSeparator()
{
    QFrame *separator = OvToolBarSeparator::create(this, mOrientation);
    if (mOrientation == Qt::Horizontal) {
        separator->setStyleSheet(QStringLiteral("color: #CBCBCB;"));
        separator->setFixedHeight(32);
    } else {
        separator->setStyleSheet(QStringLiteral("color: #CBCBCB; margin-left: 10px;"));
        separator->setFixedWidth(42);
    }
    return separator;
}

void OvActionPalette::addAction(QAction *action)
{
    OvActionPaletteButton *button = createPaletteButton(action, this);
    // The new button is already counted but not yet in the layout, so at a count of 5 the
    // separator lands after the fourth button and before the fifth. The object name has to be set
    // before the actions are added.
    if (objectName() == QLatin1String("StylusPalette") && mButtons.size() == stylusSeparatorBefore) {
        mSeparator = createPaletteSeparator();
        layout()->addWidget(mSeparator);
    }
    layout()->addWidget(button);
    layout()->setAlignment(button, Qt::AlignHCenter | Qt::AlignVCenter);
    mActions.append(action);
}

void OvActionPalette::setButtonIconSize(const QSize &size)
{
    for (OvActionPaletteButton *button : qAsConst(mButtons))
        button->setIconSize(size);
    mButtonSize = size;
}

void OvActionPalette::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    for (OvActionPaletteButton *button : qAsConst(mButtons))
        button->setToolButtonStyle(style);
    mToolButtonStyle = style;
    updateMargins();
}

void OvActionPalette::groupActions()
{
    mButtonGroup = new QButtonGroup(this);
    mButtonGroup->setExclusive(true);
    for (int i = 0; i < mButtons.size(); ++i)
        mButtonGroup->addButton(mButtons.at(i), i);
    connect(mButtonGroup, &QButtonGroup::idClicked, this, &OvActionPalette::buttonGroupClicked);
}

void OvActionPalette::setClosable(bool closable)
{
    mIsClosable = closable;
    mCloseButton->setVisible(closable);
    // Buttons made after the close button would cover it.
    mCloseButton->raise();
    updateMargins();
}

void OvActionPalette::setAutoClose(bool autoClose)
{
    mAutoClose = autoClose;
}

void OvActionPalette::setCustomCloseProcessing(bool customCloseProcessing)
{
    mCustomCloseProcessing = customCloseProcessing;
}

OvActionPaletteButton *OvActionPalette::buttonForAction(QAction *action) const
{
    return mActionButtons.value(action, nullptr);
}

void OvActionPalette::clearLayout()
{
    if (QLayout *box = layout()) {
        while (QLayoutItem *item = box->takeAt(0)) {
            // The layout item does not own its widget, so the pointer is fetched before the item
            // goes. An item without a widget gives null, which delete accepts.
            QWidget *widget = item->widget();
            delete item;
            delete widget;
        }
    }
    mActions.clear();
    mButtons.clear();
    mActionButtons.clear();
    mSeparator = nullptr;
}

// A one-time copy: later changes to source do not reach target, and neither the checked state nor
// any connection is copied.
void OvActionPalette::copyActionProperties(QAction *target, QAction *source)
{
    target->setObjectName(source->objectName());
    target->setIcon(source->icon());
    target->setText(source->text());
    target->setCheckable(source->isCheckable());
}

int OvActionPalette::border() const
{
    return mIsClosable ? 10 : 5;
}

void OvActionPalette::updateMargins()
{
    if (QLayout *box = layout()) {
        // With this class's border an icon-only palette gets 5 + 3 = 8 pixels, or 10 + 3 = 13 when
        // closable; the other button styles get 12 and 17.
        const int margin = border() + (mToolButtonStyle == Qt::ToolButtonIconOnly ? 3 : 7);
        box->setContentsMargins(margin, margin, margin, margin);
    }
    update();
}

namespace {
// The strip at the start of a gripped palette and the centre of its grip.
constexpr int gripStrip = 23;
constexpr int gripCentre = 18;
} // namespace

// Replaces the margins from updateMargins, and setClosable and setToolButtonStyle replace these in
// turn, so call it after them. With a border of 10 a row starts 33 pixels from the left and a
// column 33 pixels from the top.
void OvActionPalette::setGripMargins(Qt::Orientation orientation)
{
    const int b = border();
    if (QLayout *box = layout()) {
        if (orientation == Qt::Horizontal)
            box->setContentsMargins(b + gripStrip, b + 3, b - 6, b - 6);
        else
            box->setContentsMargins(b + 3, b + gripStrip, b - 6, b - 6);
    }
    update();
}

void OvActionPalette::paintWithGrip(Qt::Orientation orientation)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundBrush());
    painter.drawRoundedRect(panelRect(), radius(), radius());
    const QPixmap dots(QStringLiteral(":/images/stylusPalette/dots.png"));
    if (orientation == Qt::Horizontal) {
        painter.drawPixmap(gripCentre - dots.width() / 2, height() / 2 - dots.height() / 2, dots);
    } else {
        // A column needs the dots turned a quarter. Their place is worked out from the turned
        // picture, whose width and height have changed places.
        const QPixmap turned = dots.transformed(QTransform().rotate(90), Qt::FastTransformation);
        painter.drawPixmap(width() / 2 - turned.width() / 2, gripCentre - turned.height() / 2, turned);
    }
}

void OvActionPalette::actionChanged()
{
    for (int i = 0; i < mActions.size() && i < mButtons.size(); ++i)
        mButtons.at(i)->setVisible(mActions.at(i)->isVisible());
}

void OvActionPalette::buttonClicked()
{
    if (mAutoClose)
        close();
}

void OvActionPalette::closeThisWindow()
{
    if (!mCustomCloseProcessing)
        hide();
    // Sent in both cases; with custom processing the palette stays up unless a receiver acts on
    // this.
    emit closed();
}
