#pragma once

#include <QWidget>

class QAction;
class QToolBar;
class OvActionButton;
class OvFeaturesController;
class OvFeaturesMimeData;
class OvLineEdit;

// What the library's dock page shows in the action bar.
enum class OvFeaturesActionBarState { RootView, FolderView, ElementView, FavoritesView, TrashView };

// The bar under the library's lists: the search field and the buttons that
// favour, unfavour, delete and make folders, each shown as the state of the
// page asks. Library elements dragged onto the delete, favourite and
// remove-favourite buttons are deleted, favoured or unfavoured. In a dock
// too narrow for the buttons' texts they show their icons only, so that
// every button the state shows stays in the bar.
class OvFeaturesActionBar : public QWidget
{
    Q_OBJECT

public:
    OvFeaturesActionBar(OvFeaturesController *controller, QWidget *parent, const char *name = "OvFeaturesActionBar");

    void setCurrentState(OvFeaturesActionBarState state);
    OvFeaturesActionBarState currentState() const { return mState; }
    void clearSearchText();

    OvLineEdit *searchField() const { return mSearchField; }
    OvActionButton *favoriteButton() const { return mFavoriteButton; }
    OvActionButton *newFolderButton() const { return mNewFolderButton; }
    OvActionButton *deleteButton() const { return mDeleteButton; }
    OvActionButton *removeFavoriteButton() const { return mRemoveFavoriteButton; }
    OvActionButton *rescanButton() const { return mRescanButton; }
    // Whether a button shows in the bar, and can be pressed there.
    bool isShown(OvActionButton *button) const;
    bool isUsable(OvActionButton *button) const;

public slots:
    void onSearchTextChanged(const QString &text);
    void onActionNewFolder();
    void onActionFavorite();
    void onActionRemoveFavorite();
    void onActionTrash();
    void onActionRescanModel();
    void lockIt();
    void unlockIt();
    void allowNewFolderBtn(bool allow);
    void allowDeleteButton(bool allow);

signals:
    void searchElement(const QString &text);
    void newFolderToCreate();
    void deleteElements(const OvFeaturesMimeData *payload);
    void addToFavorite(const OvFeaturesMimeData *payload);
    void removeFromFavorite(const OvFeaturesMimeData *payload);
    void addElementsToFavorite();
    void removeElementsFromFavorite();
    void deleteSelectedElements();
    void rescanModel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OvActionButton *addButton(QAction *action);
    QAction *slotOf(OvActionButton *button) const;
    void updateEnabling();
    // The buttons show their texts under their icons where the bar is wide
    // enough for them and a search field of its usual size, else their
    // icons only, their texts staying as their tool tips.
    void fitButtons(int width);

    OvFeaturesActionBarState mState = OvFeaturesActionBarState::RootView;
    // What the state lets the new-folder and delete buttons do, and what
    // the folder shown and the selection allow.
    bool mNewFolderSlotEnabled = false;
    bool mDeleteSlotEnabled = false;
    bool mNewFolderAllowed = false;
    bool mDeleteAllowed = false;
    OvLineEdit *mSearchField;
    QToolBar *mToolBar;
    OvActionButton *mFavoriteButton = nullptr;
    OvActionButton *mShareButton = nullptr;
    OvActionButton *mNewFolderButton = nullptr;
    OvActionButton *mRescanButton = nullptr;
    OvActionButton *mDeleteButton = nullptr;
    OvActionButton *mCloseButton = nullptr;
    OvActionButton *mRemoveFavoriteButton = nullptr;
    QList<QPair<OvActionButton *, QAction *>> mSlots;
};
