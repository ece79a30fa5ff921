#pragma once

#include "library/OvFeature.h"

#include <QAbstractListModel>
#include <QList>

class OvFeaturesController;
class OvFeaturesThumbnailCache;

// The one model of the library: a flat list of every element of every
// folder, over the controller's list, which it changes but does not own.
// Views see it through the proxies that pick one folder, the search results
// or the path to the folder shown. Elements are dragged as an
// OvFeaturesMimeData; drops move library elements into a folder and copy
// dropped files and pictures into the library.
class OvFeaturesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role of the element's virtual directory (text) and of the element.
    static constexpr int VirtualDirectoryRole = Qt::UserRole;
    static constexpr int FeatureRole = Qt::UserRole + 1;

    // The controller is the parent.
    OvFeaturesModel(QList<OvFeature> *elements, OvFeaturesController *controller);
    ~OvFeaturesModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Elements are dragged and dropped as copies or moves.
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // The element of a row, read where it is (the proxies filter thousands
    // of rows as the scan adds them); null for a row that is not there.
    const OvFeature *elementAt(int row) const;
    // The same for an index of any model over this one, or of another model.
    static OvFeature elementOf(const QModelIndex &index);

    // Replaces the whole list.
    void setElements(const QList<OvFeature> &elements);
    void removeItemAt(int row, const QModelIndex &parent = QModelIndex());
    void removeItem(const OvFeature &element);
    // Removes the copy of an element under the Favorites category.
    void removeFavoriteItem(const QString &fullPath);
    // Moves the element's file or folder into the destination folder and
    // lists it there; false, with nothing listed, when the file could not
    // be moved (a file of that name is there already, or the disk refused).
    bool moveElement(const OvFeature &source, const OvFeature &destination, bool removeSource);
    // The same to that path (a new name in another folder, say), whatever
    // the trash register says.
    bool moveElement(const OvFeature &source, const OvFeature &destination, bool removeSource,
                     const QString &targetPath);
    // Renames the file or folder on disk (a file keeps its extension), then
    // the element; false when the disk refused.
    bool renameElement(OvFeature &element, const QString &newName);

public slots:
    void addItem(const OvFeature &element);
    // Appends the elements in one insertion.
    void addItems(const QList<OvFeature> &elements);

private:
    OvFeaturesController *controller() const;
    static bool moveOnDisk(OvFeaturesController &library, const QString &sourcePath, const QString &targetPath);
    void thumbnailLoaded(const QString &path);

    QList<OvFeature> *mElements;
    OvFeaturesThumbnailCache *mThumbnails;
};
