/*
 * Turns a stored move kind into a call on the board when the item is clicked. The constructor
 * takes any numbers as they come, so play() does the checking, against the document selected at
 * that moment.
 */
#include "palettes/OvGraphicsItemMoveToPageAction.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"

#include <QDebug>

OvGraphicsItemMoveToPageAction::OvGraphicsItemMoveToPageAction(int moveKind, int page, QObject *parent)
    : OvGraphicsItemAction(MoveToPage, parent)
    , mMoveKind(moveKind)
    , mPage(page)
{
}

void OvGraphicsItemMoveToPageAction::play()
{
    OvBoardServices *board = OvBoardServices::instance();
    switch (mMoveKind) {
    case FirstPage:
        board->firstScene();
        break;
    case LastPage:
        board->lastScene();
        break;
    case PreviousPage:
        board->previousScene();
        break;
    case NextPage:
        board->nextScene();
        break;
    case PageIndex: {
        const OvDocumentProxy *document = board->selectedDocument();
        // No selected document counts as zero pages, so every index is refused. With 5 pages, 0 to
        // 4 pass.
        const int pages = document ? document->pageCount() : 0;
        if (mPage >= 0 && mPage < pages)
            board->activateScene(mPage);
        else
            qWarning() << "the document has no page" << mPage << "to move to";
        break;
    }
    default:
        break;
    }
}

QStringList OvGraphicsItemMoveToPageAction::save()
{
    // The page index is written for every kind, so the list has three elements throughout.
    return {QString::number(linkType()), QString::number(mMoveKind), QString::number(mPage)};
}
