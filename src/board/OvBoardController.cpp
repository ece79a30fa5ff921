// The board controller's construction, views, undo history, small board
// slots and shut-down.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvPageReadAhead.h"
#include "board/OvStylusTool.h"
#include "browser/OvDownloadManager.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "desktop/podcast/OvPodcastController.h"
#include "delegates/OvShapeFactory.h"
#include "documents/OvDocumentNavigator.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvMessageWindow.h"
#include "scene/OvAbstractUndoCommand.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUuid>

namespace {

// May be null, so each caller here tests the result before using it.
QUndoStack *undoStack()
{
    return OvApplication::undoStack.data();
}

} // namespace

// Sets up colours, zoom and grid only; the views, the toolbar and the first page follow in init().
OvBoardController::OvBoardController(OvMainWindow *mainWindow)
    : OvDocumentContainer(mainWindow->centralWidget())
    , groupButtonText(tr("Group"))
    , ungroupButtonText(tr("Ungroup"))
    , mMainWindow(mainWindow)
    , mShapeFactory(new OvShapeFactory(this))
{
    OvSettings *settings = OvSettings::settings();
    mZoomFactor = settings->boardZoomFactor->get().toDouble();
    setDocumentColors();

    // One centimetre of the desktop, rounded to whole millimetres.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // At 96 dpi, 96 / 25.4 = 3.78 dots per millimetre rounds to 4, so the spacing becomes 40
        // dots. Without a primary screen the spacing keeps the value it had.
        const int dpi = (int(screen->physicalDotsPerInchX()) + int(screen->physicalDotsPerInchY())) / 2;
        OvSettings::gridSpacing = 10 * qRound(dpi / 25.4);
    }
}

OvBoardController::~OvBoardController()
{
    OvSettings::settings()->setPenColorIndex(0);
    // Deleted by hand: unlike the control view, it is put into no container here.
    delete mDisplayView;
}

void OvBoardController::init()
{
    // This has to come first: it connects the palettes and the shape factory to
    // activeSceneChanged, so that they are already listening when the first page is activated
    // below.
    setupViews();
    setupToolbar();

    if (QUndoStack *stack = undoStack()) {
        connect(stack, &QUndoStack::canUndoChanged, this, &OvBoardController::undoRedoStateChange);
        connect(stack, &QUndoStack::canRedoChanged, this, &OvBoardController::undoRedoStateChange);
    }
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &OvBoardController::lastWindowClosed);
    connect(OvPersistenceManager::instance(), &OvPersistenceManager::documentWillBeDeleted, this,
            &OvBoardController::documentWillBeDeleted);
    OvDownloadManager *downloads = OvDownloadManager::downloadManager();
    // With this as the context object, the connection ends when the controller is destroyed, and
    // the lambda cannot run on a dead one.
    connect(downloads, &OvDownloadManager::addDownloadedFileToBoard, this,
            [this](bool success, QUrl sourceUrl, QUrl contentUrl, QString contentType, QByteArray data,
                   QPointF position, QSize size, bool isSyncOperation, bool isBackground) {
                downloadFinished(success, sourceUrl, contentUrl, contentType, data, position, size, isSyncOperation,
                                 isBackground);
            });
    connect(downloads, &OvDownloadManager::downloadModalFinished, this, &OvBoardController::onDownloadModalFinished);

    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    if (OvDocumentProxy *last = persistence->lastUsedDocument())
        activateDocumentScene(last, 0, false, false);
    // No document to go on with, or none of its pages can be read.
    if (!mActiveScene)
        activateDocumentScene(persistence->createNewDocument(QString(), QString(), true, QString(), 0, false), 0,
                              false, false);

    connect(mMainWindow->boardGroupButton, &QToolButton::clicked, this, &OvBoardController::groupButtonClicked);
    // Passing true makes updateActionStates() run as well, so the page and erase buttons match the
    // page just opened.
    undoRedoStateChange(true);
}

void OvBoardController::setupViews()
{
    mControlContainer = new QWidget(mMainWindow->centralWidget());
    mControlLayout = new QHBoxLayout(mControlContainer);
    mControlLayout->setContentsMargins(0, 0, 0, 0);

    mControlView = new OvBoardView(this, mControlContainer, true, false);
    mControlView->setInteractive(true);
    mControlView->setMouseTracking(true);
    mControlView->grabGesture(Qt::SwipeGesture);
    // Without an anchor, Qt does not shift the view to hold a point in place when the scale
    // changes; positioning is left to explicit calls such as centerOn().
    mControlView->setTransformationAnchor(QGraphicsView::NoAnchor);
    mControlLayout->addWidget(mControlView);

    mControlContainer->setObjectName(QStringLiteral("ovBoardControlContainer"));
    mMainWindow->addBoardWidget(mControlContainer);
    // Connected before the display view, the message window and the palettes are made, so
    // boardViewResized() tests each of those pointers.
    connect(mControlView, &OvBoardView::resized, this, &OvBoardController::boardViewResized);
    mReadAhead = new OvPageReadAhead(this);
    connect(mControlView, &OvBoardView::painted, mReadAhead, &OvPageReadAhead::boardPainted);

    mDisplayView = new OvBoardView(this, -2000, 1000, nullptr);
    // The items get no mouse or key events through this view; it only shows them.
    mDisplayView->setInteractive(false);
    mDisplayView->setTransformationAnchor(QGraphicsView::NoAnchor);

    mMessageWindow = new OvMessageWindow(mControlView);
    mMessageWindow->hide();

    mPaletteManager = new OvBoardPaletteManager(mControlContainer, this);
    connect(this, &OvBoardController::activeSceneChanged, mPaletteManager,
            &OvBoardPaletteManager::activeSceneChanged);

    mShapeFactory->init(mControlView);
    // A shape in progress belongs to the page it was started on.
    connect(this, &OvBoardController::activeSceneChanged, mShapeFactory, [this] {
        for (int user = 0; user < OvShapeFactory::userCount; ++user)
            mShapeFactory->terminateShape(user);
    });
}

void OvBoardController::setupLayout()
{
    if (mPaletteManager)
        mPaletteManager->setupLayout();
}

// Gives the control view the proportions of the display by putting margins around it. Only the
// ratio of displayRect counts, not its position or scale. A null rectangle removes the margins,
// and the view fills the central widget.
void OvBoardController::letterboxToDisplay(const QRect &displayRect)
{
    if (!mControlLayout)
        return;
    if (displayRect.isNull()) {
        mControlLayout->setContentsMargins(0, 0, 0, 0);
        return;
    }
    const QWidget *central = mMainWindow->centralWidget();
    const double cw = central->width();
    const double ch = central->height();
    const double dw = displayRect.width();
    const double dh = displayRect.height();
    // The divisions below are by ch, dh and dw, so none of them may be zero.
    if (ch <= 0 || dh <= 0 || dw <= 0) {
        mControlLayout->setContentsMargins(0, 0, 0, 0);
        return;
    }
    // The window is wider in proportion than the display, so the margins go left and right. A 1600
    // by 800 window and a 1024 by 768 display: 1024 * (800 / 768) = 1066.7 is the width to keep,
    // and (1600 - 1066.7) / 2 gives margins of 266.
    if (cw / ch > dw / dh) {
        const int m = int((cw - dw * (ch / dh)) / 2);
        mControlLayout->setContentsMargins(m, 0, m, 0);
    } else if (cw / ch < dw / dh) {
        // The window is taller in proportion, so the margins go above and below. A 1000 by 1000
        // window and a 1920 by 1080 display: 1080 * (1000 / 1920) = 562.5 is the height to keep,
        // and (1000 - 562.5) / 2 gives margins of 218.
        const int m = int((ch - dh * (cw / dw)) / 2);
        mControlLayout->setContentsMargins(0, m, 0, m);
    } else {
        mControlLayout->setContentsMargins(0, 0, 0, 0);
    }
}

int OvBoardController::displayedPageNumber() const
{
    return pageFromSceneIndex(mActiveSceneIndex);
}

QSize OvBoardController::controlViewportSize() const
{
    // The size of the view widget itself, including any scroll bars, whereas openingViewCenter()
    // measures the viewport inside it.
    return mControlView ? mControlView->geometry().size() : QSize();
}

QSize OvBoardController::displayViewportSize() const
{
    return mDisplayView ? mDisplayView->geometry().size() : QSize();
}

QRectF OvBoardController::controlGeometry() const
{
    // The position is relative to the control container, so margins set by letterboxToDisplay()
    // show up in it.
    return mControlView ? QRectF(mControlView->geometry()) : QRectF();
}

void OvBoardController::setNavigator(OvDocumentNavigator *navigator)
{
    mPageNavigator = navigator;
}

OvDocumentNavigator *OvBoardController::navigator() const
{
    return mPageNavigator;
}

QColor OvBoardController::penColorOnDarkBackground(int user) const
{
    // value() returns an invalid QColor for an index outside the list, so a wrong user number does
    // no harm here; the other three getters work alike.
    return mPenColorOnDarkBackground.value(user);
}

QColor OvBoardController::penColorOnLightBackground(int user) const
{
    return mPenColorOnLightBackground.value(user);
}

QColor OvBoardController::markerColorOnDarkBackground(int user) const
{
    return mMarkerColorOnDarkBackground.value(user);
}

QColor OvBoardController::markerColorOnLightBackground(int user) const
{
    return mMarkerColorOnLightBackground.value(user);
}

void OvBoardController::setPenColorOnDarkBackground(const QColor &color, int user)
{
    // Setting the same colour again returns here, so penColorChanged goes out only when a colour
    // really changed.
    if (user < 0 || user >= mPenColorOnDarkBackground.size() || mPenColorOnDarkBackground.at(user) == color)
        return;
    mPenColorOnDarkBackground[user] = color;
    emit penColorChanged();
}

void OvBoardController::setPenColorOnLightBackground(const QColor &color, int user)
{
    if (user < 0 || user >= mPenColorOnLightBackground.size() || mPenColorOnLightBackground.at(user) == color)
        return;
    mPenColorOnLightBackground[user] = color;
    emit penColorChanged();
}

// Unlike the pen setters, the two marker setters emit no signal, so a caller that displays the
// colour has to refresh by itself.
void OvBoardController::setMarkerColorOnDarkBackground(const QColor &color, int user)
{
    if (user >= 0 && user < mMarkerColorOnDarkBackground.size())
        mMarkerColorOnDarkBackground[user] = color;
}

void OvBoardController::setMarkerColorOnLightBackground(const QColor &color, int user)
{
    if (user >= 0 && user < mMarkerColorOnLightBackground.size())
        mMarkerColorOnLightBackground[user] = color;
}

void OvBoardController::showMessage(const QString &message, bool showSpinningWheel)
{
    if (mMessageWindow)
        mMessageWindow->showMessage(message, showSpinningWheel);
}

void OvBoardController::hideMessage()
{
    if (mMessageWindow)
        mMessageWindow->hideMessage();
}

void OvBoardController::setDisabled(bool disable)
{
    mMainWindow->boardToolBar->setDisabled(disable);
    if (mControlView)
        mControlView->setDisabled(disable);
}

// Deletes the items that only the history still holds, then empties it. Collecting and deleting
// are separate passes because one item can occur in several commands: deleting it during the walk
// would leave dead pointers in the sets still to be read.
void OvBoardController::ClearUndoStack()
{
    QUndoStack *stack = undoStack();
    if (!stack)
        return;
    // Items kept alive by the history alone: those off every page, once each.
    QList<QPair<OvGraphicsScene *, QGraphicsItem *>> collected;
    QSet<QGraphicsItem *> seen;
    for (int i = 0; i < stack->count(); ++i) {
        // Commands of other kinds give null here and are skipped, as they carry no item sets to
        // look through.
        const auto *command = dynamic_cast<const OvGraphicsItemUndoCommand *>(stack->command(i));
        // The items of a command whose page is gone went with the page.
        if (!command || !command->scene())
            continue;
        // Both sets matter: a deleted item is among the removed ones, while one that was drawn and
        // then undone is among the added ones, yet off the page too.
        const QList<QSet<QGraphicsItem *>> sets{command->removedItems(), command->addedItems()};
        for (const QSet<QGraphicsItem *> &items : sets) {
            for (QGraphicsItem *item : items) {
                if (!item || seen.contains(item))
                    continue;
                // A group deletes its children along with itself, so a member collected here as
                // well would be deleted twice.
                const QGraphicsItem *parent = item->parentItem();
                if (parent && parent->type() == OvGraphicsItemType::GroupContainerItemType)
                    continue;
                seen.insert(item);
                collected.append({command->scene(), item});
            }
        }
    }
    for (const auto &entry : qAsConst(collected)) {
        QGraphicsItem *item = entry.second;
        // An item that is on a page now, for instance after an undo, belongs to that page and
        // stays. An item without a scene gives null here and goes on to be deleted.
        if (qobject_cast<OvGraphicsScene *>(item->scene()))
            continue;
        // The page gives the item up, then nothing holds it any more.
        entry.first->deleteItem(item);
        delete item;
    }
    // Comes last because the passes above read the commands. If something could be undone, the
    // stack now reports the change, and undoRedoStateChange() turns the button off.
    stack->clear();
}

// init() connects both canUndoChanged and canRedoChanged to this slot, so the argument may speak
// of either one. The two buttons are therefore set from the stack itself, and the argument decides
// only whether the page and erase buttons are refreshed too.
void OvBoardController::undoRedoStateChange(bool canUndo)
{
    QUndoStack *stack = undoStack();
    mMainWindow->boardUndoButton->setEnabled(stack && stack->canUndo());
    mMainWindow->boardRedoButton->setEnabled(stack && stack->canRedo());
    if (canUndo)
        updateActionStates();
}

void OvBoardController::updateActionStates()
{
    OvDocumentProxy *document = selectedDocument();
    if (mMainWindow->previousPageButton)
        mMainWindow->previousPageButton->setEnabled(document && mActiveSceneIndex > 0);
    if (mMainWindow->nextPageButton)
        mMainWindow->nextPageButton->setEnabled(document && mActiveSceneIndex < document->pageCount() - 1);
    if (mMainWindow->boardEraseButton)
        mMainWindow->boardEraseButton->setEnabled(mActiveScene && !mActiveScene->isEmpty());
}

void OvBoardController::selectionChanged()
{
    updateActionStates();
    emit pageSelectionChanged(mActiveSceneIndex);
}

void OvBoardController::documentWillBeDeleted(OvDocumentProxy *document)
{
    // Other documents do not concern the board. Once closing() has begun, the active page is kept
    // even if its own document is reported.
    if (document != selectedDocument() || mIsClosing)
        return;
    // The pointer must not outlive the document's pages; -1 stands for no active page.
    mActiveScene = nullptr;
    mActiveSceneIndex = -1;
}

void OvBoardController::documentSceneChanged(OvDocumentProxy *document, int index)
{
    Q_UNUSED(index);
    // Which page changed makes no difference: the current index is activated again, so the board
    // picks up whatever scene now stands there.
    if (document && document == selectedDocument())
        activateScene(mActiveSceneIndex);
}

OvGraphicsScene *OvBoardController::activeScene() const
{
    return mActiveScene;
}

void OvBoardController::boardViewResized(QResizeEvent *event)
{
    Q_UNUSED(event);
    if (mMessageWindow) {
        // Keeps the window boardMargin away from the container's left and bottom edges; its own
        // height is subtracted because move() places the top left corner.
        mMessageWindow->move(OvSettings::boardMargin,
                             mControlContainer->height() - OvSettings::boardMargin - mMessageWindow->height());
        mMessageWindow->adjustSizeAndPosition(true, true);
    }
    // Stored first, before restoreViewState() and the centring below can move the scroll bars.
    if (OvApplicationController *application = OvApplication::applicationController)
        application->storeScrollPosition(mControlView->horizontalScrollBar()->value(),
                                         mControlView->verticalScrollBar()->value());
    restoreViewState();
    // Has to follow restoreViewState(), as openingViewCenter() works from the scale the view has
    // at the time of the call.
    mControlView->centerOn(openingViewCenter());
    if (mDisplayView)
        mDisplayView->centerOn(0, 0);
    if (mPaletteManager)
        mPaletteManager->containerResized();
    if (OvGraphicsScene *scene = qobject_cast<OvGraphicsScene *>(mControlView->scene()))
        scene->moveMagnifier();
}

// The board button stays down while the board shows.
void OvBoardController::show()
{
    mMainWindow->boardBoardButton->setChecked(true);
    mMainWindow->actionLibrary->setChecked(false);
}

void OvBoardController::hide()
{
    mMainWindow->boardBoardButton->setChecked(false);
    mMainWindow->actionLibrary->setChecked(false);
}

void OvBoardController::showDocumentsDialog()
{
    if (selectedDocument())
        saveActiveScene();
    mMainWindow->actionLibrary->setChecked(false);
}

void OvBoardController::libraryDialogClosed(int result)
{
    Q_UNUSED(result);
    mMainWindow->actionLibrary->setChecked(false);
}

void OvBoardController::blackout()
{
    if (OvApplicationController *application = OvApplication::applicationController)
        application->blackout();
}

void OvBoardController::showKeyboard(bool show)
{
    // Only showing changes the tool, and only for user 0; hiding the keyboard does not bring the
    // earlier tool back.
    if (show)
        OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
    if (mPaletteManager)
        mPaletteManager->showVirtualKeyboard(show);
}

void OvBoardController::togglePodcast(bool checked)
{
    if (OvPodcastController::exists())
        OvPodcastController::instance()->toggleRecordingPalette(checked);
}

void OvBoardController::startScript()
{
    freezeW3CWidgets(false);
}

void OvBoardController::stopScript()
{
    freezeW3CWidgets(true);
}

void OvBoardController::freezeW3CWidgets(bool freeze)
{
    Q_UNUSED(freeze);
}

// One button serves both actions, and its current text decides which one runs. The text is
// compared with the two translated strings kept since construction, so code that relabels the
// button has to use exactly those.
void OvBoardController::groupButtonClicked()
{
    if (!mActiveScene)
        return;
    const QList<QGraphicsItem *> selected = mActiveScene->selectedItems();
    if (selected.isEmpty()) {
        qCDebug(lcBoard) << "Got grouping request when there is no any selected item on the scene";
        return;
    }
    const QString text = mMainWindow->boardGroupButton->text();
    if (text == groupButtonText) {
        OvGraphicsGroupContainerItem *group = mActiveScene->createGroup(selected);
        group->setSelected(true);
        // Finds the user whose tool is switched to the selector. An x of exactly 0 means user 0
        // without asking; any other is handed to userIndexAt() with half the screen's width, 960
        // on a screen 1920 wide, or 0 without a screen.
        int user = 0;
        const qreal x = selected.first()->pos().x();
        if (x != 0) {
            const QScreen *screen = QGuiApplication::primaryScreen();
            user = OvApplicationController::userIndexAt(x, qreal(screen ? screen->geometry().width() / 2 : 0));
        }
        OvDrawingController::drawingController(user)->setStylusTool(OvStylusTool::Selector);
    } else if (text == ungroupButtonText) {
        if (selected.size() > 1) {
            qCDebug(lcBoard) << "can't make sense of ungrouping more then one item. Grouping action should be performed "
                        "for that purpose";
            return;
        }
        // The static_cast below checks nothing at run time, so the type has to be tested here.
        if (selected.first()->type() != OvGraphicsItemType::GroupContainerItemType)
            return;
        auto *group = static_cast<OvGraphicsGroupContainerItem *>(selected.first());
        if (OvGraphicsItemDelegate *delegate = group->delegate())
            delegate->setAction(nullptr);
        group->dissolve(true);
    }
}

void OvBoardController::setCacheEnabled(bool enabled)
{
    // The signal goes out before mCacheEnabled changes, so a directly connected slot that looks at
    // the member still finds the old value.
    if (enabled)
        emit cacheEnabled();
    else
        emit cacheDisabled();
    mCacheEnabled = enabled;
}

void OvBoardController::notifyPageChanged()
{
    emit pageChanged();
}

void OvBoardController::showMetadata(const QMap<QString, QString> &metadata)
{
    emit displayMetadata(metadata);
}

void OvBoardController::setAllPagesInteraction(bool enabled)
{
    OvDocumentProxy *document = mActiveScene ? mActiveScene->document() : nullptr;
    if (!document)
        return;
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    const int count = persistence->sceneCount(document);
    // Goes through each page of the document, not just the one on the board, and loads it for
    // this; a page that cannot be loaded is left out.
    for (int index = 0; index < count; ++index) {
        if (OvGraphicsScene *scene = persistence->loadDocumentScene(document, index))
            scene->enableObjectsInteraction(enabled);
    }
}

void OvBoardController::recenterControlView()
{
    if (OvApplication::applicationController && mControlView)
        centerOn(openingViewCenter());
}

QPointF OvBoardController::openingViewCenter() const
{
    // A page taller than the view opens with its top at the view's top, so
    // that the user reads on by scrolling down; any other opens centred.
    const qreal scale = mControlView ? mControlView->transform().m22() : 0;
    // The scale is also 0 when there is no control view, so this test covers that case as well as
    // the division below.
    if (!mActiveScene || scale <= 0)
        return QPointF();
    // Turns pixels into page units: 800 pixels at a scale of 2 show 400 units.
    const qreal viewHeight = mControlView->viewport()->height() / scale;
    const qreal pageHeight = mActiveScene->nominalSize().height();
    // Pages are centred on the origin. With a view 800 high and a page 1000 high the centre is
    // (800 - 1000) / 2 = -100, so the view covers -500 to 300 and its top meets the page's top at
    // -500.
    return pageHeight > viewHeight ? QPointF(0, (viewHeight - pageHeight) / 2) : QPointF();
}

void OvBoardController::closing()
{
    // Set before anything else, so that documentWillBeDeleted() leaves the active page alone
    // during the steps that follow.
    mIsClosing = true;
    ClearUndoStack();
    // Called directly, without waiting for Qt's signal; when that arrives later, mCleanupDone
    // makes it return at once.
    lastWindowClosed();
}

void OvBoardController::lastWindowClosed()
{
    // Both closing() and Qt's lastWindowClosed signal lead here, and the saving and purging must
    // happen only once.
    if (mCleanupDone)
        return;
    OvDocumentProxy *document = selectedDocument();
    // A lone empty page is not worth a save. A document of two pages is saved even if the one
    // showing is empty.
    const bool untouchedSinglePage =
        document && document->pageCount() == 1 && (!mActiveScene || mActiveScene->isEmpty());
    if (!untouchedSinglePage)
        saveActiveScene();
    // Follows the save, so that the purge comes after the active page's content has been handed
    // over for storage.
    OvPersistenceManager::instance()->purgeEmptyDocuments();
    mCleanupDone = true;
}
