/*
 * Decides which page actions apply when the pointer enters a page, paints the buttons, and turns a
 * press into a call on the board. hoverEnter fills the enabled flags that paint and buttonAt read
 * later, so it has to run before either can show or find a button. A press is only queued: the
 * action runs from the event loop, on values copied at the time of the press. Deleting asks the
 * user first, while the other actions run at once when their turn comes.
 */
#include "documents/OvThumbnailPageButtons.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentController.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvThumbnailButtonIcons.h"
#include "mainwindow/OvMainWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRectF>

namespace {

// The board's document and its page count, 0 without a board or document.
int boardPageCount()
{
    const OvBoardController *board = OvApplication::boardController;
    const OvDocumentProxy *document = board ? board->selectedDocument() : nullptr;
    return document ? document->pageCount() : 0;
}

// With a step of 77 and a side of 72, Duplicate covers 77 to 149, and a press at x = 75 falls into
// the gap and hits nothing.
QRectF buttonSquare(int button)
{
    // Bounds included: a square covers 0 to 72.
    return QRectF(button * OvThumbnailPageButtons::buttonStep, 0, OvThumbnailPageButtons::buttonSide,
                  OvThumbnailPageButtons::buttonSide);
}

bool squareContains(const QRectF &square, const QPointF &position)
{
    return position.x() >= square.left() && position.x() <= square.right() && position.y() >= square.top()
        && position.y() <= square.bottom();
}

void deletePage(int sceneIndex)
{
    // Looked up again here because the call is queued, and the board's document may have changed
    // since the press.
    OvBoardController *board = OvApplication::boardController;
    OvMainWindow *window = OvApplication::mainWindow;
    const OvDocumentProxy *document = board ? board->selectedDocument() : nullptr;
    if (!document || !window)
        return;
    const QString title = QCoreApplication::translate("OvThumbnailPageButtons", "Remove Page");
    const QString question =
        QCoreApplication::translate("OvThumbnailPageButtons",
                                    "Are you sure you want to remove 1 page from the selected document '%0'?")
            .arg(document->metaData(OvDocumentProxy::lessonKey).toString());
    if (window->yesNoQuestion(title, question))
        board->deleteScene(sceneIndex);
}

} // namespace

OvThumbnailPageButtons::OvThumbnailPageButtons()
{
    // Reads the pictures with the first page of a strip.
    OvThumbnailButtonIcons::shared();
}

void OvThumbnailPageButtons::hoverEnter(OvDocumentProxy *document, int sceneIndex)
{
    // Cleared first, so that a page without a document keeps nothing from an earlier hover.
    for (bool &enabled : mEnabled)
        enabled = false;
    if (document) {
        const int page = OvDocumentContainer::pageFromSceneIndex(sceneIndex);
        mEnabled[Delete] = OvDocumentController::canDeletePage(page);
        mEnabled[MoveUp] = OvDocumentController::canMovePageUp(page);
        // Only this rule needs the page count. It comes from the board's document, not from the
        // one passed in, and is 0 without a board.
        mEnabled[MoveDown] = OvDocumentController::canMovePageDown(page, boardPageCount());
        mEnabled[Duplicate] = OvDocumentController::canDuplicatePage(page);
    }
    mVisible = mEnabled[Delete] || mEnabled[Duplicate] || mEnabled[MoveUp] || mEnabled[MoveDown];
}

void OvThumbnailPageButtons::hoverLeave()
{
    mVisible = false;
}

void OvThumbnailPageButtons::paint(QPainter *painter)
{
    if (!mVisible)
        return;
    OvThumbnailButtonIcons &icons = OvThumbnailButtonIcons::shared();
    // The icon set is shared and keeps one size, so it is set before the pictures are drawn.
    icons.setButtonSize(QSize(buttonSide, buttonSide));
    // Maps this class's button order to that of the icons, so the two enums need not agree.
    const OvThumbnailButtonIcons::Button pictures[ButtonCount] = {
        OvThumbnailButtonIcons::Delete, OvThumbnailButtonIcons::Duplicate, OvThumbnailButtonIcons::MoveUp,
        OvThumbnailButtonIcons::MoveDown};
    for (int button = 0; button < ButtonCount; ++button)
        painter->drawImage(buttonSquare(button).topLeft(), icons.picture(pictures[button], mEnabled[button]));
}

OvThumbnailPageButtons::Button OvThumbnailPageButtons::buttonAt(const QPointF &position) const
{
    for (int button = 0; button < ButtonCount; ++button) {
        // A disabled button is passed over, so pressing it gives the same answer as pressing
        // beside the buttons.
        if (mEnabled[button] && squareContains(buttonSquare(button), position))
            return Button(button);
    }
    return ButtonCount;
}

void OvThumbnailPageButtons::press(const QPointF &position, int sceneIndex) const
{
    OvBoardController *board = OvApplication::boardController;
    const Button button = buttonAt(position);
    if (!board || button == ButtonCount)
        return;
    // The board is the context object, so the call is dropped if the board is destroyed first. The
    // lambda captures no this, as these buttons may be gone by then.
    QMetaObject::invokeMethod(
        board,
        [board, button, sceneIndex]() {
            switch (button) {
            case Delete:
                deletePage(sceneIndex);
                break;
            case Duplicate:
                board->duplicateScene(sceneIndex);
                break;
            case MoveUp:
                if (sceneIndex != 0)
                    board->moveScene(sceneIndex, sceneIndex - 1);
                break;
            case MoveDown:
                // The count is read when the call runs: with 5 pages, index 4 fails 4 < 4 and the
                // last page stays put.
                if (sceneIndex < boardPageCount() - 1)
                    board->moveScene(sceneIndex, sceneIndex + 1);
                break;
            case ButtonCount:
                break;
            }
        },
        Qt::QueuedConnection);
}
