/*
 * Turns clicks on the board and triggered board tools into calls of showPresentationMode, which
 * the derived class supplies; a flag set by the keyboard action holds back the switch for the next
 * tool.
 */
#include "teacherguide/OvAbstractTeacherGuide.h"

#include "app/OvApplication.h"
#include "board/OvBoardServices.h"
#include "mainwindow/OvMainWindow.h"

#include <QAction>

OvAbstractTeacherGuide::OvAbstractTeacherGuide(QWidget *parent)
    : QStackedWidget(parent)
{
    connect(OvBoardServices::instance(), &OvBoardServices::clickOnBoard, this,
            &OvAbstractTeacherGuide::showPresentationMode);
    connectToStylusPalette();
}

// The constructor makes this call already. A second one would connect each action twice, and the
// second run of onTriggeredAction would find the flag cleared and switch after all.
void OvAbstractTeacherGuide::connectToStylusPalette()
{
    OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return;
    for (QAction *action : {window->actionPen, window->actionEraser, window->actionMarker, window->actionPointer,
                            window->actionPlay, window->actionZoomIn, window->actionZoomOut, window->actionCapture,
                            window->actionHand, window->actionLine, window->actionText, window->actionSelector}) {
        if (action)
            connect(action, &QAction::triggered, this, &OvAbstractTeacherGuide::onTriggeredAction);
    }
    if (window->actionVirtualKeyboard)
        connect(window->actionVirtualKeyboard, &QAction::triggered, this,
                &OvAbstractTeacherGuide::onTriggeredKeyboardAction);
}

void OvAbstractTeacherGuide::onTriggeredKeyboardAction(bool)
{
    mKeyboardActionFired = true;
}

void OvAbstractTeacherGuide::onTriggeredAction(bool)
{
    // The tool chosen right after the keyboard is the keyboard's doing.
    if (!mKeyboardActionFired)
        showPresentationMode();
    // One tool is excused per keyboard action: after keyboard, pen, pen, the second pen switches.
    mKeyboardActionFired = false;
}
