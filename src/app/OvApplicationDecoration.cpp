// The decorations the controllers put on the main window's toolbars.

#include "app/OvApplication.h"
#include "mainwindow/OvMainWindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {

// Shared by both menu decorations. The entries keep their order, and the actions stay owned by
// whoever made them, since addAction only refers to them.
void decorateButtonMenu(QToolButton *button, const QString &objectName, const QList<QAction *> &entries)
{
    // A button that has a menu is left as it is, so decorating it again neither builds a second
    // menu nor changes its name.
    if (!button || button->menu() || !OvApplication::mainWindow)
        return;
    button->setObjectName(objectName);
    button->setPopupMode(QToolButton::InstantPopup);
    // The main window owns the menu, because setMenu does not take ownership.
    auto *menu = new QMenu(OvApplication::mainWindow);
    for (QAction *entry : entries) {
        if (entry)
            menu->addAction(entry);
        else
            menu->addSeparator();
    }
    menu->setStyleSheet(QStringLiteral("color: #ebebeb"));
    menu->setFont(QFont(QStringLiteral("Calibri"), 12));
    button->setMenu(menu);
}

} // namespace

// Gives 0 until the main window and its board toolbar exist, so a caller can subtract it from a
// height at any time.
int OvApplication::toolBarHeight()
{
    return mainWindow && mainWindow->boardToolBar ? mainWindow->boardToolBar->rect().height() : 0;
}

void OvApplication::decorateActionMenu(QToolButton *button)
{
    OvMainWindow *w = mainWindow;
    // Tested here as well as in decorateButtonMenu, since the window's actions are read before
    // that call is made.
    if (!button || button->menu() || !w)
        return;
    w->actionPodcast->setText(tr("Podcast"));
    // A null entry is a separator. "Add" beside the clipboard: the way to a
    // picture of the user's own folders, for the page or the library.
    decorateButtonMenu(button, QStringLiteral("ovButtonMenu"),
                       {w->actionCut, w->actionCopy, w->actionPaste, w->actionAdd, w->actionHideApplication,
                        w->actionSleep,
                        nullptr, w->actionPreferences, w->actionCalibration, w->actionMultiScreen, nullptr,
                        w->actionPodcast, nullptr, w->actionQuit});
}

void OvApplication::decorateSplitMenu(QToolButton *button)
{
    // Only the window needs a test here; decorateButtonMenu deals with a null button.
    OvMainWindow *w = mainWindow;
    if (!w)
        return;
    decorateButtonMenu(button, QStringLiteral("ovButtonSplit"),
                       {w->actionSplit1, w->actionSplit2, w->actionSplit3, w->actionSplit4});
}

// A negative width asks for a spacer that takes up the free room and pushes what follows to the
// far end; zero or more gives that many pixels. A null action puts the spacer last.
void OvApplication::insertSpaceToToolbarBeforeAction(QToolBar *toolBar, QAction *action, int width)
{
    if (!toolBar)
        return;
    auto *spacer = new QWidget();
    if (width < 0) {
        spacer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    } else {
        auto *layout = new QHBoxLayout(spacer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(width);
    }
    // The toolbar takes ownership of the spacer here, which is why it is created without a parent.
    toolBar->insertWidget(action, spacer);
}
