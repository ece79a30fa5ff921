/*
 * Shows a list of actions as a row of joined tool buttons with one painted caption, and keeps
 * track of the current one. A click goes from the button to selected(), which tries to update the
 * index and then emits activated() with the group's user; changes from outside come through
 * setCurrentIndex() and are dropped when meant for another user. The action and button lists run
 * in parallel, so one index serves both. Colour changes replace only the buttons' icons.
 */
#include "palettes/OvToolbarButtonGroup.h"

#include "app/OvLogging.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QDebug>
#include <QHash>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QToolButton>

namespace {

// The pen and marker colours that have a swatch picture, by the lower-case
// "#rrggbb" name; the first one is also the picture of every other colour.
const QString defaultSwatch = QStringLiteral(":/images/toolbar/color.png");
// Built once, on first use. The position in the list gives the picture's number: "#0000ff" is
// entry 1 and gets color1.png, "#ff4400" is entry 19 and gets color19.png. Inserting a colour in
// the middle would shift the pictures of all those after it.
const QHash<QString, QString> &swatches()
{
    static const QHash<QString, QString> table = [] {
        const char *const colours[] = {"#000000", "#0000ff", "#00ff00", "#ff0000", "#004080",
                                       "#008000", "#c87400", "#800040", "#008080", "#5f2d0a",
                                       "#ff69b4", "#ffffff", "#ff3400", "#66c0ff", "#81ff5c",
                                       "#ffff00", "#b68360", "#ff497e", "#e3ff00", "#ff4400"};
        QHash<QString, QString> hash;
        for (int i = 0; i < int(sizeof(colours) / sizeof(colours[0])); ++i)
            hash.insert(QLatin1String(colours[i]),
                        i == 0 ? defaultSwatch : QStringLiteral(":/images/toolbar/color%1.png").arg(i));
        return hash;
    }();
    return table;
}

// The index of the layout's stretch below the row of buttons.
constexpr int captionStretch = 2;

} // namespace

// The look is borrowed from the toolbar's first item, if that is a tool button; otherwise the
// pointer stays null and paintEvent() uses this widget's own look.
OvToolbarButtonGroup::OvToolbarButtonGroup(QToolBar *toolBar, const QList<QAction *> &actions, int userIndex)
    : QWidget(toolBar)
    , mReferenceButton(nullptr)
    , mActions(actions)
    , mActionGroup(new QActionGroup(this))
    , mUserIndex(userIndex)
    , mLayout(new QVBoxLayout(this))
{
    // The caption is painted with the look of the toolbar's own buttons.
    if (toolBar && toolBar->layout() && toolBar->layout()->count() > 0)
        mReferenceButton = qobject_cast<QToolButton *>(toolBar->layout()->itemAt(0)->widget());

    mLayout->setContentsMargins(0, 0, 0, 0);
    // The layout holds a stretch, the row and a second stretch, as items 0, 1 and 2;
    // captionStretch depends on this order.
    mLayout->addStretch();
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    mLayout->addLayout(row);
    mLayout->addStretch();

    mActionGroup->setExclusive(true);
    for (int i = 0; i < mActions.size(); ++i) {
        QAction *action = mActions.at(i);
        mActionGroup->addAction(action);
        auto *button = new QToolButton(this);
        mButtons.append(button);
        button->setDefaultAction(action);
        // Setting the default action copies the action's checkable state to the button, so this
        // has to come after it.
        button->setCheckable(true);
        // The style sheet draws the first, middle and last segment by name.
        if (i == 0)
            button->setObjectName(QStringLiteral("ovButtonGroupLeft"));
        else if (i == mActions.size() - 1)
            button->setObjectName(QStringLiteral("ovButtonGroupRight"));
        else
            button->setObjectName(QStringLiteral("ovButtonGroupCenter"));
        connect(button, &QToolButton::triggered, this, &OvToolbarButtonGroup::selected);
        row->addWidget(button);
        // Each action overwrites the caption, so the last one's text stays; this relies on the
        // actions sharing one text.
        mCaption = action->text();
    }
    setStyleSheet(QStringLiteral("color: #ebebeb;"));
}

QString OvToolbarButtonGroup::colorSwatch(const QColor &color)
{
    // The name leaves out the alpha, so a translucent red is looked up as "#ff0000" and gets
    // color3.png like an opaque one.
    const QString name = color.name();
    const QString swatch = swatches().value(name);
    if (!swatch.isEmpty())
        return swatch;
    qCDebug(lcPalettes).noquote() << QStringLiteral("SET DEFAULT COLOR for ") + name;
    return defaultSwatch;
}

// Does nothing for another user or for the index already held, so the signal marks a real change.
// An index that matches no button, such as -1, unchecks them all and is still stored and reported.
void OvToolbarButtonGroup::setCurrentIndex(int index, int userIndex)
{
    if (userIndex != mUserIndex || index == mCurrentIndex)
        return;
    for (int i = 0; i < mButtons.size(); ++i)
        mButtons.at(i)->setChecked(i == index);
    // Stored before the signal, so that a slot asking for currentIndex() gets the new value.
    mCurrentIndex = index;
    emit currentIndexChanged(index);
}

// Stands for user 0, so a group of another user ignores it.
void OvToolbarButtonGroup::setCurrentIndex(int index)
{
    setCurrentIndex(index, 0);
}

void OvToolbarButtonGroup::colorPaletteChanged(int userIndex, bool unused)
{
    Q_UNUSED(unused);
    OvSettings *settings = OvSettings::settings();
    // The index equal to the user count is turned into 0 before the lookup. The controller must
    // exist, as it is used unchecked.
    const OvDrawingController *controller =
        OvDrawingController::drawingController(userIndex == OvSettings::splitUserCount ? 0 : userIndex);
    // The desktop shows no page background: its colours are the light ones.
    const bool dark = !controller->isInDesktopMode() && settings->isDarkBackground();
    const QList<QColor> colors = controller->stylusTool() == OvStylusTool::Marker ? settings->markerColors(dark)
                                                                                  : settings->penColors(dark);
    // Stops at the shorter list: buttons beyond the last colour keep their icons, and surplus
    // colours are ignored.
    for (int i = 0; i < mButtons.size() && i < colors.size(); ++i) {
        const QIcon icon(colorSwatch(colors.at(i)));
        // Reaches every tool button that shows the action, those outside this group included, and
        // leaves the action's own icon alone.
        const QList<QWidget *> widgets = mActions.at(i)->associatedWidgets();
        for (QWidget *widget : widgets) {
            if (auto *button = qobject_cast<QToolButton *>(widget))
                button->setIcon(icon);
        }
    }
}

void OvToolbarButtonGroup::displayText(const QVariant &showText)
{
    // With a factor of 1 the lower stretch takes the spare height and the row moves up; with 0 the
    // two stretches share it and the row sits in the middle.
    mDisplayText = showText.toBool();
    // The stretch under the row leaves the caption its room.
    mLayout->setStretch(captionStretch, mDisplayText ? 1 : 0);
    update();
}

// For user 2's group, a click on button 1 asks for index 1 as user 0, which is refused, and then
// emits activated(1, 2); the index changes once setCurrentIndex(1, 2) comes back. Clicking the
// current button again still emits activated().
void OvToolbarButtonGroup::selected(QAction *action)
{
    const int index = mActions.indexOf(action);
    if (index < 0)
        return;
    // Only user 0's group checks itself here; the others follow the user's
    // drawing controller.
    setCurrentIndex(index, 0);
    emit activated(index, mUserIndex);
}

void OvToolbarButtonGroup::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    if (mReferenceButton) {
        // Also copies the reference button's rectangle, so this widget's own has to be set
        // afterwards; the font is not part of the copy and is set apart.
        option.initFrom(mReferenceButton);
        option.font = mReferenceButton->font();
    } else {
        option.initFrom(this);
        option.font = font();
    }
    option.text = mCaption;
    option.rect = rect();
    // The transparent icon takes up the place above the text, so the style draws the caption below
    // it, under the real buttons. In icon-only mode just this blank is drawn and nothing shows.
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    option.icon = QIcon(blank);
    option.iconSize = QSize(32, 32);
    option.toolButtonStyle = mDisplayText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}
