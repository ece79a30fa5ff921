/*
 * Offers six alignment buttons and passes each click through a slot of its own to mAligner. The
 * constructor builds the buttons from a table, taking name, icon and text from the main window's
 * action of that name when there is one and from the table otherwise. The buttons go straight into
 * the layout and not through addAction, so the base class's lists of actions and buttons are not
 * filled here.
 */
#include "palettes/OvAlignObjectPalette.h"

#include "board/OvBoardServices.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QLayout>

namespace {
const QString buttonStyle = QStringLiteral(
    "QToolButton {background-color: #7F7F7F; border: none } QToolButton:hover { background: solid #606060;}");

// One row per button. The slot is a member pointer, so the loop can connect each button without a
// separate case per alignment.
struct AlignButton {
    const char *formAction;
    const char *text;
    const char *icon;
    void (OvAlignObjectPalette::*slot)();
};
} // namespace

OvAlignObjectPalette::OvAlignObjectPalette(Qt::Orientation orientation, QWidget *parent)
    : OvAbstractSubPalette(orientation, parent)
{
    // An explicit hide keeps the palette hidden when its parent is shown.
    hide();
    const AlignButton table[] = {
        {"actionAlignToLeft", QT_TR_NOOP("Align Left"), ":/images/drawingPalette/align-left.png",
         &OvAlignObjectPalette::onBtnAlignToLeft},
        {"actionVerticalCenter", QT_TR_NOOP("Align Center Vertically"), ":/images/drawingPalette/align-center.png",
         &OvAlignObjectPalette::onBtnAlignVerticalCenter},
        {"actionAlignToRight", QT_TR_NOOP("Align Right"), ":/images/drawingPalette/align-right.png",
         &OvAlignObjectPalette::onBtnAlignToRight},
        {"actionAlignToTop", QT_TR_NOOP("Align Top"), ":/images/drawingPalette/align-top.png",
         &OvAlignObjectPalette::onBtnAlignToTop},
        {"actionHorizontalCenter", QT_TR_NOOP("Align Center Horizontally"),
         ":/images/drawingPalette/align-middle.png", &OvAlignObjectPalette::onBtnAlignHorizontalCenter},
        {"actionAlignToBottom", QT_TR_NOOP("Align Bottom"), ":/images/drawingPalette/align-bottom.png",
         &OvAlignObjectPalette::onBtnAlignToBottom},
    };
    // The actions belong to the main window, as its own actions do; a
    // palette made without one keeps them itself.
    QWidget *window = OvBoardServices::instance()->mainWindow();
    QObject *owner = window ? static_cast<QObject *>(window) : this;
    for (const AlignButton &entry : table) {
        auto *action = new QAction(owner);
        QAction *formAction = window ? window->findChild<QAction *>(QLatin1String(entry.formAction)) : nullptr;
        if (formAction) {
            copyActionProperties(action, formAction);
        } else {
            action->setObjectName(QLatin1String(entry.formAction));
            // QT_TR_NOOP in the table only marks the texts for extraction; the translation is
            // looked up here.
            action->setText(tr(entry.text));
            action->setIcon(QIcon(QLatin1String(entry.icon)));
        }
        auto *button = new OvActionPaletteButton(action, this, 50, 50);
        // Replaces the whole style sheet set by the button's constructor, including its height,
        // width and checked colour.
        button->setStyleSheet(buttonStyle);
        layout()->addWidget(button);
        // The slot hangs on the button and not on the action, so triggering the action by other
        // means aligns nothing through this palette.
        connect(button, &QAbstractButton::clicked, this, entry.slot);
        mAlignButtons << button;
    }
    adjustSizeAndPosition(true, true);
}

void OvAlignObjectPalette::onBtnAlignToLeft()
{
    mAligner.alignLeft();
}

void OvAlignObjectPalette::onBtnAlignVerticalCenter()
{
    mAligner.alignVerticalCenter();
}

void OvAlignObjectPalette::onBtnAlignToRight()
{
    mAligner.alignRight();
}

void OvAlignObjectPalette::onBtnAlignToTop()
{
    mAligner.alignTop();
}

void OvAlignObjectPalette::onBtnAlignHorizontalCenter()
{
    mAligner.alignHorizontalCenter();
}

void OvAlignObjectPalette::onBtnAlignToBottom()
{
    mAligner.alignBottom();
}
