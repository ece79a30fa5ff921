#include "library/OvFeaturesListView.h"

#include "library/OvFeaturesController.h"
#include "library/OvFeaturesMimeData.h"
#include "library/OvFeaturesModel.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

OvFeaturesListView::OvFeaturesListView(QWidget *parent, const char *name)
    : QListView(parent)
    , mRestorePalette(new OvActionPalette(this))
    , mRestoreAction(new QAction(this))
    , mRestoreOne(tr("Restore element"))
    , mRestoreMany(tr("Restore %1 elements"))
{
    setObjectName(QLatin1String(name));
    setStyleSheet(QStringLiteral("border-radius: 2px;"));
    mLongPressTimer.setSingleShot(true);
    mLongPressTimer.setInterval(longPressMilliseconds);
    connect(&mLongPressTimer, &QTimer::timeout, this, &OvFeaturesListView::onLongPressEvent);

    mRestoreAction->setText(mRestoreOne);
    // An arrow back, and the words: the Trash's bin would read as "delete for good".
    mRestoreAction->setIcon(QIcon(restoreIcon));
    mRestorePalette->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mRestorePalette->addAction(mRestoreAction);
    mRestorePalette->setClosable(true);
    // It opens where the user holds the mouse, not in a corner of the list.
    mRestorePalette->setCustomPosition(true);
    mRestorePalette->hide();
    connect(mRestoreAction, &QAction::triggered, this, &OvFeaturesListView::emitRestoreFeature);
}

OvFeature OvFeaturesListView::elementAt(const QPoint &position) const
{
    return indexAt(position).data(OvFeaturesModel::FeatureRole).value<OvFeature>();
}

void OvFeaturesListView::thumbnailSizeChanged(int size)
{
    setIconSize(QSize(size, size));
    setGridSize(QSize(size + 20, size + 20));
    OvSettings::settings()->featureSliderPosition->set(size);
}

void OvFeaturesListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasImage())
        event->acceptProposedAction();
    else
        event->ignore();
}

void OvFeaturesListView::dragMoveEvent(QDragMoveEvent *event)
{
    mLongPressTimer.stop();
    const QMimeData *data = event->mimeData();
    if (const auto *payload = qobject_cast<const OvFeaturesMimeData *>(data)) {
        const QModelIndex index = indexAt(event->pos());
        const OvFeature target = index.data(OvFeaturesModel::FeatureRole).value<OvFeature>();
        // Library elements go into a folder that takes them, never into
        // themselves.
        if (!index.isValid() || !target.isFolder() || !target.testPermissions(OvFeature::AcceptsItems)
            || payload->features().contains(target)) {
            event->ignore();
            return;
        }
    }
    if (data->hasUrls() || data->hasImage())
        event->acceptProposedAction();
    else
        event->ignore();
}

void OvFeaturesListView::dropEvent(QDropEvent *event)
{
    // Dragged within the element list, elements move.
    const bool fromElementList
        = event->source() && event->source()->objectName() == OvFeaturesController::featureListName;
    if (fromElementList)
        event->setDropAction(Qt::MoveAction);
    QListView::dropEvent(event);
    // The standard drop reports the drag's proposed action (a copy) back:
    // the list the elements came from removes their rows only after a move.
    if (fromElementList && event->isAccepted())
        event->setDropAction(Qt::MoveAction);
}

void OvFeaturesListView::mousePressEvent(QMouseEvent *event)
{
    if (objectName() == OvFeaturesController::featureListName) {
        const OvFeature element = elementAt(event->pos());
        if (element.isInTrash() && element.type() != OvFeatureElementType::Trash) {
            mRestorePalette->move(viewport()->mapToParent(event->pos()));
            mLongPressTimer.start();
        }
    }
    QListView::mousePressEvent(event);
}

void OvFeaturesListView::mouseReleaseEvent(QMouseEvent *event)
{
    mLongPressTimer.stop();
    // The release that ends a long press neither clicks nor selects.
    if (!mRestorePalette->isVisible())
        QListView::mouseReleaseEvent(event);
}

void OvFeaturesListView::onLongPressEvent()
{
    const int selected = selectedIndexes().size();
    mRestoreAction->setText(selected == 1 ? mRestoreOne : mRestoreMany.arg(selected));
    // The palette's buttons are square; this one is as wide as its words.
    if (QToolButton *button = mRestorePalette->buttonForAction(mRestoreAction)) {
        const int textWidth = button->fontMetrics().horizontalAdvance(mRestoreAction->text());
        button->setMinimumWidth(button->iconSize().width() + textWidth + 16);
    }
    const QPoint pressedAt = mRestorePalette->pos();
    mRestorePalette->adjustSizeAndPosition(false);
    mRestorePalette->moveInsideParent(pressedAt);
    mRestorePalette->show();
    mRestorePalette->raise();
}

void OvFeaturesListView::emitRestoreFeature()
{
    QVector<OvFeature> elements;
    const QModelIndexList indexes = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    for (const QModelIndex &index : indexes)
        elements << index.data(OvFeaturesModel::FeatureRole).value<OvFeature>();
    hideContextMenu();
    emit restoreFeature(elements);
}

void OvFeaturesListView::hideContextMenu()
{
    mRestorePalette->hide();
}
