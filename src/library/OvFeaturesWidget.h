#pragma once

#include "library/OvFeature.h"
#include "library/OvFeaturesActionBar.h"
#include "palettes/OvDockPaletteWidget.h"

#include <QItemSelection>
#include <QMap>
#include <QModelIndex>
#include <QPointF>
#include <QSize>
#include <QUrl>

class QByteArray;
class QImage;
class QVBoxLayout;
class OvDownloadHttpFile;
class OvFeaturesCentralWidget;
class OvFeaturesController;
class OvFeaturesListView;
class OvFeaturesMimeData;

// The library page of the right dock, with its tab in board, web and
// desktop mode: the path bar, the element list or the page of one element
// or of the search, and the action bar. It owns the library's controller;
// the rest of the program reaches the library through it.
class OvFeaturesWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesWidget(QWidget *parent = nullptr, const char *name = "OvFeaturesWidget");

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

    // The folder in the list, without touching the action bar.
    void showFolder(const OvFeature &element);
    void showRootFolder();
    void showBookmarksFolder();
    // Stores the picture under the name among the library's pictures (a
    // free name beside one that is taken); false when it could not be written.
    bool importImage(const QImage &image, const QString &name);
    // Keeps the address under the title among the library's bookmarks; false
    // when it could not be written.
    bool addBookmark(const QString &title, const QString &url);
    // Keeps the address, its size and embedding HTML as a link named after
    // name in the library's folder for the type; false when it could not.
    bool addLink(const QString &name, const QString &url, const QSize &size, const QString &mimeType,
                 const QString &embedCode);

    OvFeaturesController *featuresController() const { return mController; }
    OvFeaturesCentralWidget *centralWidget() const { return mCentralWidget; }
    OvFeaturesListView *pathList() const { return mPathList; }
    OvFeaturesActionBar *actionBar() const { return mActionBar; }

    // The addresses the library opens in the browser: web pages only.
    static bool isWebAddress(const QUrl &url);

public slots:
    void searchStarted(const QString &pattern);
    void currentSelected(const QModelIndex &index);
    void createNewFolder();
    void deleteElements(const OvFeaturesMimeData *payload);
    void deleteSelectedElements();
    void rescanModel();
    void lockIt(bool lock);
    void processViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void addToFavorite(const OvFeaturesMimeData *payload);
    void removeFromFavorite(const OvFeaturesMimeData *payload);
    void addElementsToFavorite();
    void removeElementsFromFavorite();
    // A result the library's search page picked.
    void onDisplayMetadata(const QMap<QString, QString> &metadata);
    void onPreviewLoaded(int id, bool success, const QUrl &sourceUrl, const QUrl &contentUrl,
                         const QString &contentType, const QByteArray &data, const QPointF &position,
                         const QSize &size, bool isBackground);
    // Stores what a download for the library brought.
    void onAddDownloadedFileToLibrary(bool success, const QUrl &sourceUrl, const QString &contentType,
                                      const QByteArray &data, const QString &title);

signals:
    void sendFileNameList(const QStringList &names);
    void allowNewFolderButton(bool allow);
    void allowDeleteButton(bool allow);

private:
    // The delete button and the selection follow the model the list shows.
    void followListSelection();
    // The status message of the mode shown: the board's in board mode, the
    // web's in any other.
    void showModeMessage(const QString &message) const;
    // Opens the address a bookmark file holds in web mode.
    void openBookmark(const OvFeature &element);

    OvFeaturesController *mController;
    QVBoxLayout *mLayout;
    OvFeaturesListView *mPathList;
    OvFeaturesCentralWidget *mCentralWidget;
    OvFeaturesActionBar *mActionBar;
    OvDownloadHttpFile *mPreviewDownloader = nullptr;
    QMetaObject::Connection mSelectionConnection;
};
