#include "app/OvLogging.h"
#include "library/OvFeaturesController.h"

#include "library/OvFeaturesItemDelegate.h"
#include "library/OvFeaturesModel.h"
#include "library/OvFeaturesPathItemDelegate.h"
#include "library/OvFeaturesPathProxyModel.h"
#include "library/OvFeaturesProxyModel.h"
#include "library/OvFeaturesSearchProxyModel.h"

#include <QDebug>
#include <QDir>
#include <QListView>

namespace {

// A static list turns dragging and dropping off, on its viewport too,
// where the drops of the window arrive: the mode comes after it, and the
// viewport takes drops again.
void setDropMode(QListView *view, QAbstractItemView::DragDropMode mode)
{
    view->setDragDropMode(mode);
    view->viewport()->setAcceptDrops(true);
}

} // namespace

const QString OvFeaturesController::pathListName = QStringLiteral("PathList");
const QString OvFeaturesController::featureListName = QStringLiteral("FeatureList");

void OvFeaturesController::assignFeaturesListView(QListView *view)
{
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setResizeMode(QListView::Adjust);
    view->setViewMode(QListView::IconMode);
    // Icons stay in their grid: a drop on the list moves elements between
    // folders, never icons about.
    view->setMovement(QListView::Static);
    setDropMode(view, QAbstractItemView::DragDrop);
    // One size for every item: a folder of thousands lays out without
    // reading each element.
    view->setUniformItemSizes(true);
    view->setIconSize(QSize(40, 40));
    view->setGridSize(QSize(60, 60));
    view->setItemDelegate(new OvFeaturesItemDelegate(this, view));
    view->setModel(mFolderProxy);
    mCurrentListModel = mFolderProxy;
}

void OvFeaturesController::assignPathListView(QListView *view)
{
    view->setViewMode(QListView::IconMode);
    view->setIconSize(QSize(30, 30));
    view->setGridSize(QSize(50, 40));
    view->setFixedHeight(60);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(false);
    view->setMovement(QListView::Static);
    setDropMode(view, QAbstractItemView::DropOnly);
    view->setModel(mPathProxy);
    view->setItemDelegate(new OvFeaturesPathItemDelegate(this));
}

void OvFeaturesController::siftElements(const QString &virtualPath)
{
    mFolderProxy->setFolder(virtualPath);
    mFolderProxy->invalidate();
    mPathProxy->setPath(virtualPath);
    mPathProxy->invalidate();
    if (mCurrentElement != rootElement())
        mFolderProxy->sort(0, Qt::AscendingOrder);
}

OvFeature OvFeaturesController::getFeature(const QModelIndex &index, const QString &viewName) const
{
    const QAbstractItemModel *model = nullptr;
    if (viewName == pathListName)
        model = mPathProxy;
    else if (viewName == featureListName)
        model = mCurrentListModel;
    if (!model || index.model() != model)
        return OvFeature();
    return model->data(index, OvFeaturesModel::FeatureRole).value<OvFeature>();
}

void OvFeaturesController::searchStarted(const QString &pattern, QListView *view)
{
    if (pattern.isEmpty()) {
        view->setModel(mFolderProxy);
        mFolderProxy->invalidate();
        mCurrentListModel = mFolderProxy;
    } else if (pattern.size() > 1) {
        mSearchProxy->setPattern(QLatin1Char('*') + pattern + QLatin1Char('*'));
        view->setModel(mSearchProxy);
        mSearchProxy->invalidate();
        mCurrentListModel = mSearchProxy;
    }
}

void OvFeaturesController::refreshModels()
{
    mFolderProxy->invalidate();
    mSearchProxy->invalidate();
    mPathProxy->invalidate();
}

void OvFeaturesController::rescanModel()
{
    mModel->removeRows(0, mElements.size());
    resetElementList();
    refreshModels();
    // Without it the library would list nothing of its folders until the
    // next start.
    scanFS();
}

QStringList OvFeaturesController::currentFolderNames() const
{
    QStringList names;
    if (!mCurrentListModel)
        return names;
    for (int row = 0; row < mCurrentListModel->rowCount(); ++row) {
        const QModelIndex index = mCurrentListModel->index(row, 0);
        if (!index.isValid()) {
            qCDebug(lcLibrary) << "incorrect model index catched";
            continue;
        }
        const OvFeature element = index.data(OvFeaturesModel::FeatureRole).value<OvFeature>();
        if (element.type() == OvFeatureElementType::Folder)
            names << QFileInfo(element.fullPath().toLocalFile()).fileName();
    }
    return names;
}

bool OvFeaturesController::addNewFolder(const QString &name)
{
    // The name is a single entry of the folder shown, nothing more.
    // A name beginning with a dot would hide the folder from the next scan.
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QChar(0))) {
        qWarning().noquote() << "The library refuses the folder name" << name;
        showBoardMessage(tr("A folder cannot have that name."));
        return false;
    }
    const QString currentPath = mCurrentElement.fullVirtualPath();
    if (currentPath == rootElement().fullVirtualPath())
        return false;
    const QString folder = placeOnDisk(mCurrentElement);
    // A folder without a place on disk (the favourites) holds no folders.
    if (folder.isEmpty()) {
        qWarning().noquote() << "The library has no folder on disk for" << currentPath;
        return false;
    }
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        qWarning().noquote() << "The library could not create the folder" << path;
        showBoardMessage(tr("The folder could not be created."));
        return false;
    }
    addElement(OvFeature(currentPath + QLatin1Char('/') + name, thumbnailForType(path, OvFeatureElementType::Folder),
                         name, QUrl::fromLocalFile(path), OvFeatureElementType::Folder, OvFeature::AllPermissions));
    mFolderProxy->invalidate();
    return true;
}

bool OvFeaturesController::addNewFolder(const QString &name, const OvFeature &parent)
{
    const OvFeature current = mCurrentElement;
    mCurrentElement = parent;
    const bool made = addNewFolder(name);
    mCurrentElement = current;
    return made;
}
