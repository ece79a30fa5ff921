/*
 * Builds the library's button bar, turning clicks, typing and drops into signals and touching no
 * element itself. The page's state decides which buttons show, and that state together with the
 * permissions set from outside decides whether new-folder and delete are enabled. Clicks emit
 * signals that carry no elements, while drops caught by the event filter on three of the buttons
 * emit the dragged payload. Each change of state or width measures the visible buttons again to
 * choose between texts and bare icons.
 */
#include "library/OvFeaturesActionBar.h"

#include "library/OvActionButton.h"
#include "library/OvFeaturesMimeData.h"

#include "palettes/OvLineEdit.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolBar>

OvFeaturesActionBar::OvFeaturesActionBar(OvFeaturesController *controller, QWidget *parent, const char *name)
    : QWidget(parent)
    , mSearchField(new OvLineEdit(this))
    , mToolBar(new QToolBar(this))
{
    Q_UNUSED(controller);
    setObjectName(QLatin1String(name));
    setMaximumHeight(70);
    mToolBar->setMinimumHeight(64);
    mToolBar->setMaximumHeight(64);
    mToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mToolBar->setStyleSheet(QStringLiteral("background: #7F7F7F"));
    mSearchField->setStyleSheet(
        QStringLiteral("background-color:white; border-radius : 2px; padding : 2px;; margin: 10px"));

    const auto action = [this](const char *icon, const QString &text) {
        return new QAction(QIcon(QLatin1String(icon)), text, this);
    };
    QAction *favorite = action(":/images/libpalette/miniFavorite.png", tr("Add to favorites"));
    QAction *share = action(":/images/libpalette/social.png", tr("Share"));
    QAction *newFolder = action(":/images/libpalette/miniNewFolder.png", tr("Create new folder"));
    QAction *rescan = action(":/images/cursors/rotate.png", tr("Rescan file system"));
    QAction *trash = action(":/images/libpalette/miniTrash.png", tr("Delete"));
    QAction *close = action(":/images/close.svg", tr("Back to folder"));
    QAction *removeFavorite = action(":/images/libpalette/trash_favorite.svg", tr("Remove from favorites"));
    // The search field stands for the search action.
    action(":/images/libpalette/miniSearch.png", tr("Search"));

    // The order of these calls is the order in the bar, so the search field sits between the
    // new-folder and rescan buttons.
    mFavoriteButton = addButton(favorite);
    mShareButton = addButton(share);
    mNewFolderButton = addButton(newFolder);
    mToolBar->addWidget(mSearchField);
    mRescanButton = addButton(rescan);
    mDeleteButton = addButton(trash);
    mCloseButton = addButton(close);
    mRemoveFavoriteButton = addButton(removeFavorite);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mToolBar);

    connect(mSearchField, &QLineEdit::textChanged, this, &OvFeaturesActionBar::onSearchTextChanged);
    connect(newFolder, &QAction::triggered, this, &OvFeaturesActionBar::onActionNewFolder);
    connect(favorite, &QAction::triggered, this, &OvFeaturesActionBar::onActionFavorite);
    connect(removeFavorite, &QAction::triggered, this, &OvFeaturesActionBar::onActionRemoveFavorite);
    connect(trash, &QAction::triggered, this, &OvFeaturesActionBar::onActionTrash);
    connect(rescan, &QAction::triggered, this, &OvFeaturesActionBar::onActionRescanModel);
    // The buttons must accept drops themselves to be sent the drag events, which the filter then
    // handles here for all three.
    for (OvActionButton *target : {mDeleteButton, mFavoriteButton, mRemoveFavoriteButton}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    setAcceptDrops(false);
    // This comes last because it looks up the slots of buttons and uses them unchecked, so each
    // must have gone through addButton before.
    setCurrentState(OvFeaturesActionBarState::RootView);
}

OvActionButton *OvFeaturesActionBar::addButton(QAction *action)
{
    auto *button = new OvActionButton(this, action);
    // The tool bar wraps the button in an action of its own, and that action, not the one the
    // button triggers, governs whether the button shows. The pair is kept because hiding the
    // button directly does not work in a QToolBar.
    mSlots.append(qMakePair(button, mToolBar->addWidget(button)));
    return button;
}

QAction *OvFeaturesActionBar::slotOf(OvActionButton *button) const
{
    for (const auto &slot : mSlots) {
        if (slot.first == button)
            return slot.second;
    }
    return nullptr;
}

// Asks the slot's own visible flag, so the answer can be true while the whole bar is hidden. A
// button without a slot counts as not shown.
bool OvFeaturesActionBar::isShown(OvActionButton *button) const
{
    const QAction *slot = slotOf(button);
    return slot && slot->isVisible();
}

bool OvFeaturesActionBar::isUsable(OvActionButton *button) const
{
    return isShown(button) && button->isEnabled() && isEnabled();
}

void OvFeaturesActionBar::setCurrentState(OvFeaturesActionBarState state)
{
    mState = state;
    using S = OvFeaturesActionBarState;
    const auto show = [this](OvActionButton *button, bool visible) { slotOf(button)->setVisible(visible); };
    // The share and close buttons stay hidden in every state.
    show(mShareButton, false);
    show(mCloseButton, false);
    switch (state) {
    case S::RootView:
    case S::FolderView:
        show(mFavoriteButton, true);
        show(mNewFolderButton, true);
        show(mDeleteButton, true);
        show(mRemoveFavoriteButton, false);
        // At the root both buttons show but stay disabled; only inside a folder can the allowances
        // enable them.
        mNewFolderSlotEnabled = state == S::FolderView;
        mDeleteSlotEnabled = state == S::FolderView;
        break;
    // The two enabling flags keep their former values here and in the favourites, which does no
    // harm to what is seen since both buttons are hidden.
    case S::ElementView:
        show(mFavoriteButton, true);
        show(mNewFolderButton, false);
        show(mDeleteButton, false);
        show(mRemoveFavoriteButton, false);
        break;
    case S::FavoritesView:
        show(mFavoriteButton, false);
        show(mNewFolderButton, false);
        show(mDeleteButton, false);
        show(mRemoveFavoriteButton, true);
        break;
    case S::TrashView:
        show(mFavoriteButton, false);
        show(mNewFolderButton, false);
        show(mDeleteButton, true);
        mDeleteSlotEnabled = true;
        break;
    }
    updateEnabling();
    // Another set of visible buttons needs another width, even when the bar's own has not changed.
    fitButtons(width());
}

void OvFeaturesActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitButtons(event->size().width());
}

// Adds up the margins, the search field and, for each visible button, one spacing plus its width
// with text. With margins of 2 and 2, a field of 100 and three buttons of 60 at spacing 4, the sum
// is 4 + 100 + 3 * 64 = 296: a bar 296 wide shows texts, one of 295 only icons. Measuring with
// text whatever the present style keeps the result from flipping back and forth.
void OvFeaturesActionBar::fitButtons(int width)
{
    const QLayout *items = mToolBar->layout();
    const QMargins margins = items->contentsMargins();
    int needed = margins.left() + margins.right() + mSearchField->sizeHint().width();
    for (const auto &slot : qAsConst(mSlots)) {
        if (slot.second->isVisible())
            needed += items->spacing() + slot.first->widthWithText();
    }
    const Qt::ToolButtonStyle style = needed <= width ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (const auto &slot : qAsConst(mSlots))
        slot.first->setToolButtonStyle(style);
}

// State and allowance must both agree. An allowance given at the root changes nothing visible
// there, but is remembered and takes effect on entering a folder.
void OvFeaturesActionBar::updateEnabling()
{
    mNewFolderButton->setEnabled(mNewFolderSlotEnabled && mNewFolderAllowed);
    mDeleteButton->setEnabled(mDeleteSlotEnabled && mDeleteAllowed);
}

void OvFeaturesActionBar::clearSearchText()
{
    // Clearing a field that held text fires textChanged, so listeners get searchElement with an
    // empty text.
    mSearchField->clear();
}

void OvFeaturesActionBar::onSearchTextChanged(const QString &text)
{
    Q_UNUSED(text);
    // The text sent is the field's own, whatever a direct caller of this slot passes.
    emit searchElement(mSearchField->text());
}

void OvFeaturesActionBar::onActionNewFolder()
{
    emit newFolderToCreate();
}

void OvFeaturesActionBar::onActionFavorite()
{
    emit addElementsToFavorite();
}

void OvFeaturesActionBar::onActionRemoveFavorite()
{
    emit removeElementsFromFavorite();
}

void OvFeaturesActionBar::onActionTrash()
{
    emit deleteSelectedElements();
}

void OvFeaturesActionBar::onActionRescanModel()
{
    emit rescanModel();
}

void OvFeaturesActionBar::lockIt()
{
    // Disables the bar as a whole. The buttons keep their own enabled settings, so unlocking does
    // not enable one that updateEnabling had disabled.
    setEnabled(false);
}

void OvFeaturesActionBar::unlockIt()
{
    setEnabled(true);
}

void OvFeaturesActionBar::allowNewFolderBtn(bool allow)
{
    mNewFolderAllowed = allow;
    updateEnabling();
}

void OvFeaturesActionBar::allowDeleteButton(bool allow)
{
    mDeleteAllowed = allow;
    updateEnabling();
}

// Handles the drags over the three buttons that have this filter. Enter and move events only
// answer whether a drop would be taken; the drop itself emits the signal. Returning true keeps the
// button from handling the event as well.
bool OvFeaturesActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return QWidget::eventFilter(watched, event);
    // Drag-enter and drag-move events derive from QDropEvent, so one cast serves all three kinds.
    auto *drop = static_cast<QDropEvent *>(event);
    const auto *payload = qobject_cast<const OvFeaturesMimeData *>(drop->mimeData());
    // Only elements of the library are taken here.
    if (!payload) {
        drop->ignore();
        return true;
    }
    const QList<OvFeature> elements = payload->features();
    if (event->type() != QEvent::Drop) {
        bool accepted = true;
        if (watched == mDeleteButton) {
            // One element that cannot be deleted refuses the whole drag. Likewise a single folder
            // among the elements refuses the favourite button below, while the remove-favourite
            // button takes any library payload.
            accepted = std::all_of(elements.cbegin(), elements.cend(),
                                   [](const OvFeature &element) { return element.isDeletable(); });
        } else if (watched == mFavoriteButton) {
            accepted = std::none_of(elements.cbegin(), elements.cend(), [](const OvFeature &element) {
                return element.type() == OvFeatureElementType::Folder;
            });
        }
        if (accepted)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    if (watched == mDeleteButton) {
        // The action is set explicitly and confirmed with accept, since acceptProposedAction would
        // put the proposed one back. The drag's source is told a move here and a copy for
        // favourites.
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // The payload belongs to the drag, so receivers must use it during this call and not keep
        // the pointer.
        emit deleteElements(payload);
    } else if (watched == mFavoriteButton) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        emit addToFavorite(payload);
    } else if (watched == mRemoveFavoriteButton) {
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        emit removeFromFavorite(payload);
    }
    return true;
}
