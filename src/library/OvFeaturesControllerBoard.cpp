/*
 * Puts library elements on the board: as an item on the page shown, as that page's background, or
 * as the background of the whole document. The board's downloadURL does the placing in all three
 * cases, and no page is passed to it, so setting the document's background first activates each
 * page in turn. The two background setters may change the disposition of the caller's element
 * before they use it. A document whose default background differs from what one page receives
 * loses its default flag.
 */
#include "library/OvFeaturesController.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "mainwindow/OvMainWindow.h"
#include "scene/OvGraphicsScene.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// A picture larger than the page, to be centred, is shown whole instead.
void fitDisposition(OvFeature &element, const OvGraphicsScene *page)
{
    // Only a centred picture is measured; another disposition, or no page to compare with, leaves
    // the element as it is.
    if (element.backgroundDisposition() != OvFeatureBackgroundDisposition::Center || !page)
        return;
    const QImage picture = OvFileSystemUtils::readPicture(element.fullPath().toLocalFile());
    const QSize size = page->nominalSize();
    // One side too large is enough: on a 1280x960 page a 2000x500 picture becomes Adjust, while
    // one of exactly 1280x960 stays centred. A null image measures 0x0 and so changes nothing.
    if (picture.width() > size.width() || picture.height() > size.height())
        element.setBackgroundDisposition(OvFeatureBackgroundDisposition::Adjust);
}

// Unlike addToPage, this sets the fifth argument and passes the disposition as a number. The page
// meant to get the background has to be active before the call.
void placeBackground(OvBoardController *board, const OvFeature &element)
{
    board->downloadURL(element.fullPath(), QString(), QPointF(0, 0), QSize(), true, false,
                       static_cast<int>(element.backgroundDisposition()));
}

// Shows a page of the board, centred where the user left it.
void showPage(OvBoardController *board, int index)
{
    // The centre is saved while the page being left is still active; after activateScene it would
    // be the new page's view that is asked.
    board->saveViewCenter();
    board->activateScene(index);
    if (board->activeScene() && board->controlView())
        board->controlView()->centerOn(board->activeScene()->viewCenter());
}

} // namespace

void OvFeaturesController::addToPage(const OvFeature &element)
{
    if (OvBoardController *board = OvApplication::boardController)
        board->downloadURL(element.fullPath(), QString(), QPointF(0, 0), QSize(), false, false, 0);
}

void OvFeaturesController::setFeatureAsBackground(OvFeature &element, bool keepDisposition)
{
    OvBoardController *board = OvApplication::boardController;
    if (!board)
        return;
    // The disposition has to be settled before the comparison below, which would otherwise test a
    // value that is about to change.
    if (!keepDisposition)
        fitDisposition(element, board->activeScene());
    // This page leaves the document's background of every page.
    OvDocumentProxy *document = board->selectedDocument();
    // The flag stays only when both picture and disposition match the document's: the same file
    // with Adjust instead of Center clears it.
    if (document && document->hasDefaultImageBackground()) {
        const OvFeature &common = document->defaultImageBackground();
        if (common.fullPath() != element.fullPath()
            || common.backgroundDisposition() != element.backgroundDisposition())
            document->setHasDefaultImageBackground(false);
    }
    placeBackground(board, element);
    board->saveActiveScene();
}

void OvFeaturesController::setFeatureAsDefaultBackground(OvFeature &element, bool keepDisposition)
{
    OvBoardController *board = OvApplication::boardController;
    OvDocumentProxy *document = board ? board->selectedDocument() : nullptr;
    // This covers a missing board too, so the board is used below without another test.
    if (!document)
        return;
    // "No" leaves every page and the document as they were.
    if (!OvApplication::mainWindow
        || !OvApplication::mainWindow->yesNoQuestion(tr("Are you sure ?"),
                                                     tr("Every background will be replaced with this one. Are you "
                                                        "sure ?")))
        return;
    // Paired with restoreOverrideCursor at the end; a return added in between would leave the wait
    // cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Measured once, against the page shown; the resulting disposition is then used for all pages.
    if (!keepDisposition)
        fitDisposition(element, board->activeScene());

    // The document names its old picture; only a plain name of its own
    // images folder is removed (the name comes from a file that may have
    // come with an imported document).
    const QString old = document->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString();
    if (!old.isEmpty()) {
        const QString path = documentFilePath(document->persistencePath(),
                                              OvDocumentFolderNames::imagesFolder + QLatin1Char('/') + old);
        if (path.isEmpty() || old.contains(QLatin1Char('/')) || old.contains(QLatin1Char('\\')))
            qWarning().noquote() << "The document's background" << old
                                 << "names no file of its images folder; nothing is removed.";
        else if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
    // The name recorded is a new UUID with one of two suffixes: an svg keeps its own, while
    // "photo.jpg" is recorded as "{uuid}.png".
    const QString suffix = OvFileSystemUtils::extension(element.fullPath().toString()) == QLatin1String("svg")
        ? QStringLiteral(".svg")
        : QStringLiteral(".png");
    document->setMetaData(OvDocumentProxy::defaultBackgroundImageKey, QUuid::createUuid().toString() + suffix);
    document->setMetaData(OvDocumentProxy::defaultBackgroundImageDispositionKey,
                          static_cast<int>(element.backgroundDisposition()));

    // The loop below activates one page after another, so the index is kept for the way back: with
    // three pages and page 1 shown, it visits 0, 1, 2 and then 1 again.
    const int shown = board->activeSceneIndex();
    document->setHasDefaultImageBackground(true);
    if (OvGraphicsScene *page = board->activeScene()) {
        if (QGraphicsItem *background = page->backgroundObject())
            page->removeItem(background);
    }
    document->setDefaultImageBackground(element);
    for (int page = 0; page < document->pageCount(); ++page) {
        showPage(board, page);
        placeBackground(board, element);
    }
    showPage(board, shown);
    board->saveActiveScene();
    QApplication::restoreOverrideCursor();
}
