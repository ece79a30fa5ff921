/*
 * Gives the scene and storage code one object through which to reach the board, the main window,
 * the application controllers and the download manager. The board is handed in once at
 * construction, while the window and controllers are looked up in OvApplication's static pointers
 * at call time, so they may be created later or be gone again. Most calls forward directly; where
 * a needed object is null, queries answer with a neutral value and commands do nothing. In the
 * other direction, the constructor relays board and download signals, so listeners can connect
 * here instead of to the board.
 */
#include "app/OvApplicationBoardServices.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvDisplayManager.h"
#include "board/OvBoardController.h"
#include "browser/OvDownloadManager.h"
#include "browser/OvNetworkAccessManager.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "delegates/OvShapeFactory.h"
#include "documents/OvDocumentController.h"
#include "documents/OvDocumentReplaceDialog.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "storage/OvThumbnailAdaptor.h"

#include <QToolButton>
#include <QUndoStack>

OvApplicationBoardServices::OvApplicationBoardServices(OvBoardController *board, QObject *parent)
    : OvBoardServices(parent)
    , mBoard(board)
{
    // A null board is accepted: its signals are then not relayed, and the methods below that need
    // it fall back to their defaults.
    if (board) {
        // Signal-to-signal connections: each board signal is re-emitted by this object with the
        // same arguments, with no slot in between.
        connect(board, &OvBoardController::activeSceneChanged, this, &OvBoardServices::activeSceneChanged);
        connect(board, &OvDocumentContainer::documentSet, this, &OvBoardServices::documentSet);
        connect(board, &OvBoardController::zoomChanged, this, &OvBoardServices::zoomChanged);
        connect(board, &OvBoardController::backgroundChanged, this, &OvBoardServices::backgroundChanged);
    }
    // Stands outside the board check because downloads don't depend on a board. QOverload picks
    // the downloadFinished variant that carries the success flag, the request description and the
    // data; a plain member pointer would be ambiguous between overloads.
    connect(OvDownloadManager::downloadManager(),
            QOverload<bool, sDownloadFileDesc, QByteArray>::of(&OvDownloadManager::downloadFinished), this,
            &OvBoardServices::downloadFinished);
}

OvGraphicsScene *OvApplicationBoardServices::activeScene() const
{
    return mBoard ? mBoard->activeScene() : nullptr;
}

int OvApplicationBoardServices::activeSceneIndex() const
{
    // -1 means there is no board; 0 would look like a real page index.
    return mBoard ? mBoard->activeSceneIndex() : -1;
}

OvDocumentProxy *OvApplicationBoardServices::selectedDocument() const
{
    return mBoard ? mBoard->selectedDocument() : nullptr;
}

QGraphicsView *OvApplicationBoardServices::controlView() const
{
    return mBoard ? mBoard->controlView() : nullptr;
}

QGraphicsView *OvApplicationBoardServices::displayView() const
{
    return mBoard ? mBoard->displayView() : nullptr;
}

QWidget *OvApplicationBoardServices::controlContainer() const
{
    return mBoard ? mBoard->controlContainer() : nullptr;
}

qreal OvApplicationBoardServices::systemScaleFactor() const
{
    // Without a board the base class supplies the factor, so the default is kept in one place;
    // currentZoom does the same.
    return mBoard ? mBoard->systemScaleFactor() : OvBoardServices::systemScaleFactor();
}

qreal OvApplicationBoardServices::currentZoom() const
{
    return mBoard ? mBoard->currentZoom() : OvBoardServices::currentZoom();
}

QColor OvApplicationBoardServices::penColorOnDarkBackground(int side) const
{
    // The fallback is a default-constructed QColor, for which isValid() is false, so callers can
    // tell it from a real black. The other three colour getters follow suit.
    return mBoard ? mBoard->penColorOnDarkBackground(side) : QColor();
}

QColor OvApplicationBoardServices::penColorOnLightBackground(int side) const
{
    return mBoard ? mBoard->penColorOnLightBackground(side) : QColor();
}

QColor OvApplicationBoardServices::markerColorOnDarkBackground(int side) const
{
    return mBoard ? mBoard->markerColorOnDarkBackground(side) : QColor();
}

QColor OvApplicationBoardServices::markerColorOnLightBackground(int side) const
{
    return mBoard ? mBoard->markerColorOnLightBackground(side) : QColor();
}

void OvApplicationBoardServices::applyPageSize(const QSize &size)
{
    if (mBoard)
        mBoard->applyPageSize(size);
}

void OvApplicationBoardServices::setCacheEnabled(bool enabled)
{
    if (mBoard)
        mBoard->setCacheEnabled(enabled);
}

void OvApplicationBoardServices::notifyPageChanged()
{
    // Emits the board's own signal, so it reaches whatever is connected to the board's
    // pageChanged; this object has no relay for it.
    if (mBoard)
        emit mBoard->pageChanged();
}

void OvApplicationBoardServices::moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item)
{
    if (mBoard)
        mBoard->moveGraphicsWidgetToControlView(item);
}

QNetworkAccessManager *OvApplicationBoardServices::networkAccessManager() const
{
    return OvNetworkAccessManager::defaultAccessManager();
}

QStringList OvApplicationBoardServices::widgetInlineJavaScripts() const
{
    // The scripts are fetched once and then served from the copy, so later changes in the
    // controller don't show here. A separate flag records the fetch because an empty list is a
    // valid result and must not trigger another one.
    if (!mWidgetInlineJavaScriptsRead) {
        const OvApplicationController *application = OvApplication::applicationController;
        // Returns before the flag is set, so a call made too early doesn't fix an empty list for
        // good; the next call tries again.
        if (!application)
            return QStringList();
        mWidgetInlineJavaScripts = application->widgetInlineJavaScripts();
        mWidgetInlineJavaScriptsRead = true;
    }
    return mWidgetInlineJavaScripts;
}

// Returns the library element's type as a number, or -1 when there is no board, palette manager or
// library widget, when the path is empty, or when the library doesn't know the path.
int OvApplicationBoardServices::libraryElementKind(const QString &filePath) const
{
    const OvBoardPaletteManager *palettes = mBoard ? mBoard->paletteManager() : nullptr;
    const OvFeaturesWidget *library = palettes ? palettes->featuresWidget() : nullptr;
    if (!library || filePath.isEmpty())
        return -1;
    const OvFeature element = library->featuresController()->featureByFullPath(filePath);
    // An element without a full path is how a failed lookup shows itself; its type must not be
    // read as a real kind.
    return element.fullPath().isEmpty() ? -1 : static_cast<int>(element.type());
}

void OvApplicationBoardServices::firstScene()
{
    if (mBoard)
        mBoard->firstScene();
}

void OvApplicationBoardServices::lastScene()
{
    if (mBoard)
        mBoard->lastScene();
}

void OvApplicationBoardServices::previousScene()
{
    if (mBoard)
        mBoard->previousScene();
}

void OvApplicationBoardServices::nextScene()
{
    if (mBoard)
        mBoard->nextScene();
}

void OvApplicationBoardServices::activateScene(int index)
{
    if (mBoard)
        mBoard->activateScene(index);
}

OvGraphicsItem *OvApplicationBoardServices::duplicateItem(OvItem *item, bool throughQueue, int actionType)
{
    // actionType must hold the number of an eItemActionType value, as the cast turns it back
    // without checking. The result is null without a board.
    return mBoard ? mBoard->duplicateItem(item, throughQueue, eItemActionType(actionType)) : nullptr;
}

OvCreateLinkPalette *OvApplicationBoardServices::createLinkPalette()
{
    OvBoardPaletteManager *palettes = mBoard ? mBoard->paletteManager() : nullptr;
    return palettes ? palettes->createLinkPalette() : nullptr;
}

QAbstractButton *OvApplicationBoardServices::groupButton() const
{
    OvMainWindow *window = OvApplication::mainWindow;
    // The button belongs to the window, yet it is given out only while a board exists too.
    return mBoard && window ? window->boardGroupButton : nullptr;
}

QString OvApplicationBoardServices::groupButtonText() const
{
    return mBoard ? mBoard->groupButtonText : QString();
}

QString OvApplicationBoardServices::ungroupButtonText() const
{
    return mBoard ? mBoard->ungroupButtonText : QString();
}

void OvApplicationBoardServices::setDisabled(bool disabled)
{
    OvApplication::setDisabled(disabled);
}

void OvApplicationBoardServices::insertThumbPage(int index)
{
    if (mBoard)
        mBoard->showInsertedPage(index);
}

QWidget *OvApplicationBoardServices::mainWindow() const
{
    return OvApplication::mainWindow;
}

QAction *OvApplicationBoardServices::virtualKeyboardAction() const
{
    OvMainWindow *window = OvApplication::mainWindow;
    return window ? window->actionVirtualKeyboard : nullptr;
}

QAction *OvApplicationBoardServices::polygonAction() const
{
    OvMainWindow *window = OvApplication::mainWindow;
    return window ? window->actionPolygon : nullptr;
}

void OvApplicationBoardServices::returnToCreationMode(QGraphicsItem *item)
{
    if (mBoard && mBoard->shapeFactory())
        mBoard->shapeFactory()->returnToCreationMode(item);
}

bool OvApplicationBoardServices::isKeyboardActive() const
{
    return mBoard && mBoard->paletteManager() && mBoard->paletteManager()->isKeyboardActive();
}

QModelIndex OvApplicationBoardServices::firstSelectedTreeIndex() const
{
    OvDocumentController *documents = OvApplication::documentController;
    return documents ? documents->firstSelectedTreeIndex() : QModelIndex();
}

QUndoStack *OvApplicationBoardServices::undoStack() const
{
    // The static is a QPointer, so this yields null once the stack has been deleted.
    return OvApplication::undoStack;
}

int OvApplicationBoardServices::splitMode() const
{
    // splitMode is a static of the controller class, so this works even while no controller
    // exists.
    return OvApplicationController::splitMode;
}

bool OvApplicationBoardServices::isPresentationMode() const
{
    const OvApplicationController *application = OvApplication::applicationController;
    return application && application->mainMode() == OvApplicationController::Presentation;
}

bool OvApplicationBoardServices::hasDisplayScreen() const
{
    const OvApplicationController *application = OvApplication::applicationController;
    // False also while the controller or its display manager is missing; the checks run left to
    // right, so neither is used when null.
    return application && application->displayManager() && application->displayManager()->hasDisplay();
}

QPoint OvApplicationBoardServices::controlViewScroll() const
{
    const OvApplicationController *application = OvApplication::applicationController;
    // The fallback is (0, 0), which callers can't tell from a view that isn't scrolled.
    return application
        ? QPoint(application->controlViewHorizontalScroll(), application->controlViewVerticalScroll())
        : QPoint();
}

int OvApplicationBoardServices::toolBarHeight() const
{
    return OvApplication::toolBarHeight();
}

void OvApplicationBoardServices::showMessage(const QString &message, bool showSpinningWheel)
{
    OvApplication::showMessage(message, showSpinningWheel);
}

void OvApplicationBoardServices::setDownloadWindowShown(bool shown)
{
    if (!OvApplication::mainWindow)
        return;
    if (shown)
        OvApplication::mainWindow->showDownloadWidget();
    else
        OvApplication::mainWindow->hideDownloadWidget();
}

void OvApplicationBoardServices::setDownloadsTabShown(bool shown)
{
    OvBoardPaletteManager *palettes = mBoard ? mBoard->paletteManager() : nullptr;
    if (!palettes)
        return;
    if (shown)
        palettes->showDownloadsTab();
    else
        palettes->hideDownloadsTab();
}

// The result says whether the warning could be shown, not how the user answered it; false means
// there was no main window to show it in.
bool OvApplicationBoardServices::warning(const QString &title, const QString &text)
{
    if (!OvApplication::mainWindow)
        return false;
    OvApplication::mainWindow->warning(title, text);
    return true;
}

// Asks the user for a name and returns true only if the dialog was accepted with a non-blank one.
// The call blocks until the dialog closes.
bool OvApplicationBoardServices::chooseDocumentName(const QString &name, const QStringList &existingNames,
                                                    QString &chosen)
{
    OvDocumentController *documents = OvApplication::documentController;
    // Without a document controller that has a control view, the user isn't asked and chosen stays
    // untouched, as it does on cancel.
    if (!documents || !documents->controlView())
        return false;
    OvDocumentReplaceDialog dialog(name, existingNames, OvApplication::mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Surrounding white space is dropped before the test: "  Maths " gives "Maths" and true, while
    // "   " gives false and leaves chosen empty. So chosen counts only when the result is true.
    chosen = dialog.lineEditText().trimmed();
    return !chosen.isEmpty();
}

void OvApplicationBoardServices::showInternet()
{
    if (OvApplicationController *application = OvApplication::applicationController)
        application->showInternet(false);
}

void OvApplicationBoardServices::loadUrl(const QString &url)
{
    OvApplication::loadUrl(url);
}

bool OvApplicationBoardServices::isVerbose() const
{
    const OvApplication *application = OvApplication::application();
    return application && application->isVerbose();
}

void OvApplicationBoardServices::setPenColors(int side, const QColor &onDarkBackground,
                                              const QColor &onLightBackground)
{
    if (!mBoard)
        return;
    // The board's setters take the colour first and the side second, the reverse of this method's
    // order.
    mBoard->setPenColorOnDarkBackground(onDarkBackground, side);
    mBoard->setPenColorOnLightBackground(onLightBackground, side);
}

void OvApplicationBoardServices::setMarkerColors(int side, const QColor &onDarkBackground,
                                                 const QColor &onLightBackground)
{
    if (!mBoard)
        return;
    mBoard->setMarkerColorOnDarkBackground(onDarkBackground, side);
    mBoard->setMarkerColorOnLightBackground(onLightBackground, side);
}

void OvApplicationBoardServices::zoomBoard(qreal factor, const QPointF &scenePoint)
{
    if (mBoard)
        mBoard->zoom(factor, scenePoint);
}

void OvApplicationBoardServices::handScroll(qreal dx, qreal dy)
{
    if (mBoard)
        mBoard->handScroll(dx, dy);
}

void OvApplicationBoardServices::centerOn(const QPointF &scenePoint)
{
    if (mBoard)
        mBoard->centerOn(scenePoint);
}

void OvApplicationBoardServices::downloadUrl(const QUrl &url, const QPointF &position, const QSize &size,
                                             bool isBackground)
{
    // The caller decides address, position, size and the background flag; the remaining arguments
    // are fixed for downloads requested this way.
    if (mBoard)
        mBoard->downloadURL(url, QString(), position, size, isBackground, false, 0);
}

void OvApplicationBoardServices::displayMetadata(const QMap<QString, QString> &metadata)
{
    // As with pageChanged, this fires the board's signal for the board's listeners.
    if (mBoard)
        emit mBoard->displayMetadata(metadata);
}

QUrl OvApplicationBoardServices::pageThumbnailUrl(int pageIndex) const
{
    // selectedDocument() already answers null without a board, so one check covers both a missing
    // board and a missing document; either gives an empty QUrl.
    OvDocumentProxy *document = selectedDocument();
    return document ? OvThumbnailAdaptor::thumbnailUrl(document, pageIndex) : QUrl();
}

int OvApplicationBoardServices::queueDownload(const sDownloadFileDesc &request)
{
    // Needs no board. The request goes to the same manager whose downloadFinished signal the
    // constructor relays, so callers can wait for the outcome on this object.
    return OvDownloadManager::downloadManager()->addFileToDownload(request);
}
