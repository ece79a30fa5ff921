/*
 * Fills the small palettes with rows of buttons for the main window's own actions and keeps those
 * rows in step with drawing controller 0. Both row builders go through addButtonGroup, then
 * connect the controller's change signals twice: to the row, which follows the change, and to
 * closeThisWindow. They differ in the way back: a width choice is sent to the controller from
 * here, while the colour row only listens.
 */
#include "desktop/OvDesktopPropertyPalette.h"

#include "app/OvApplication.h"
#include "board/OvDrawingController.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvToolbarButtonGroup.h"

#include <QLayout>

OvDesktopPropertyPalette::OvDesktopPropertyPalette(QWidget *parent, QWidget *host)
    : OvPropertyPalette(Qt::Horizontal, parent)
    , mHost(host)
{
    setStyleSheet(QStringLiteral("QToolButton {background: transparent; border: none; color: black} "
                                 "QToolButton:pressed {background: solid #404040;} "
                                 "QToolButton:checked {background: solid #606060;}"));
}

int OvDesktopPropertyPalette::parentRightOffset() const
{
    // The pointer turns null when the host is destroyed, so the offset falls back to 0.
    return mHost ? mHost->width() : 0;
}

OvToolbarButtonGroup *OvDesktopPropertyPalette::addButtonGroup(const QList<QAction *> &actions, int currentIndex)
{
    OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return nullptr;
    auto *group = new OvToolbarButtonGroup(window->boardToolBar, actions, 0);
    group->setStyleSheet(QStringLiteral("color: black"));
    group->displayText(false);
    // Set before addLineWidthGroup connects the row, so the opening index can neither close the
    // palette nor be written back to the controller.
    group->setCurrentIndex(currentIndex);
    if (layout())
        layout()->addWidget(group);
    return group;
}

OvToolbarButtonGroup *OvDesktopPropertyPalette::addColorGroup(int currentIndex)
{
    const OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return nullptr;
    OvToolbarButtonGroup *colors = addButtonGroup(
        {window->actionColor0, window->actionColor1, window->actionColor2, window->actionColor3}, currentIndex);
    OvDrawingController *user0 = OvDrawingController::drawingController(0);
    connect(user0, &OvDrawingController::colorIndexChanged, colors,
            QOverload<int>::of(&OvToolbarButtonGroup::setCurrentIndex));
    connect(user0, &OvDrawingController::colorIndexChanged, this, &OvActionPalette::closeThisWindow);
    // With the row as context object the connection ends when the row is destroyed, so the
    // captured pointer cannot dangle.
    connect(user0, &OvDrawingController::colorPaletteChanged, colors,
            [colors](int user) { colors->colorPaletteChanged(user); });
    connect(user0, &OvDrawingController::colorPaletteChanged, this, &OvActionPalette::closeThisWindow);
    // The signal tells only of later changes, so the row gets its first call here, for user 0.
    colors->colorPaletteChanged(0);
    return colors;
}

OvToolbarButtonGroup *OvDesktopPropertyPalette::addLineWidthGroup(int currentIndex)
{
    const OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return nullptr;
    OvToolbarButtonGroup *widths = addButtonGroup(
        {window->actionLineSmall, window->actionLineMedium, window->actionLineLarge}, currentIndex);
    OvDrawingController *user0 = OvDrawingController::drawingController(0);
    connect(widths, &OvToolbarButtonGroup::activated, user0, &OvDrawingController::setLineWidthIndex);
    connect(widths, &OvToolbarButtonGroup::activated, this, &OvActionPalette::closeThisWindow);
    connect(user0, &OvDrawingController::lineWidthIndexChanged, widths,
            QOverload<int>::of(&OvToolbarButtonGroup::setCurrentIndex));
    connect(user0, &OvDrawingController::lineWidthIndexChanged, this, &OvActionPalette::closeThisWindow);
    return widths;
}
