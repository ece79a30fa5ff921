/*
 * Turns a table of choices into a row of buttons and carries a click through to the shape factory.
 * setChoices() makes a new action for each entry, and those copies, not the main window's actions,
 * identify the choices from then on. A click puts the copy on the parent button, and applyAction()
 * then finds its entry, calls the entry's function and sets the arrow images.
 */
#include "palettes/OvShapeChoiceSubPalette.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QLayout>

OvShapeChoiceSubPalette::OvShapeChoiceSubPalette(Qt::Orientation orientation, QWidget *parent, int user,
                                                 bool takesFocus)
    : OvAbstractSubPalette(orientation, parent)
    , mUser(user)
{
    if (takesFocus)
        setFocusPolicy(Qt::StrongFocus);
    hide();
}

QAction *OvShapeChoiceSubPalette::formAction(QAction *Ui_MainWindow::*member)
{
    return OvApplication::mainWindow ? OvApplication::mainWindow->*member : nullptr;
}

void OvShapeChoiceSubPalette::setChoices(const QVector<Choice> &choices, const QString &otherArrowImage)
{
    mOtherArrowImage = otherArrowImage;
    QList<QAction *> actions;
    for (const Choice &choice : choices) {
        auto *action = new QAction(OvApplication::mainWindow);
        if (choice.formAction)
            copyActionProperties(action, choice.formAction);
        actions << action;
        // The stored entry holds the new action in formAction, because applyAction() compares that
        // field with the action of the clicked button.
        mChoices << Choice{action, choice.select, choice.arrowImage};
    }
    setActions(actions);
    groupActions();
    layout()->setSpacing(0);
    adjustSizeAndPosition(true, true);
    for (OvActionPaletteButton *button : buttons())
        connect(button, &QAbstractButton::clicked, this, &OvShapeChoiceSubPalette::buttonClicked);
    setArrowIcon(QIcon(otherArrowImage));
}

void OvShapeChoiceSubPalette::applyAction(QAction *action, int user)
{
    if (!action)
        return;
    for (const Choice &choice : qAsConst(mChoices)) {
        if (choice.formAction != action)
            continue;
        // Without a board controller nothing is selected, but the icons below still change.
        if (OvApplication::boardController)
            choice.select(OvApplication::boardController->shapeFactory(), user);
        if (parentButton())
            parentButton()->setIcon(QIcon(choice.arrowImage));
        setArrowIcon(QIcon(choice.arrowImage));
        return;
    }
    setArrowIcon(QIcon(mOtherArrowImage));
}

void OvShapeChoiceSubPalette::buttonClicked()
{
    auto *button = qobject_cast<OvActionPaletteButton *>(sender());
    if (button && button->defaultAction()) {
        QAction *action = button->defaultAction();
        if (auto *opener = qobject_cast<QToolButton *>(parentButton())) {
            // The old actions are taken off first, so the opener carries just the chosen one.
            const QList<QAction *> old = opener->actions();
            for (QAction *oldAction : old)
                opener->removeAction(oldAction);
            opener->setDefaultAction(action);
        }
        // This has to follow setDefaultAction(), which gives the button the action's own icon;
        // applyAction() then replaces it with the arrow image.
        applyAction(action, mUser);
    }
    hide();
}
