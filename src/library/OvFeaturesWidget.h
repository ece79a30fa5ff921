#pragma once

#include "palettes/OvDockPaletteWidget.h"

class QByteArray;
class QImage;
class QSize;
class QUrl;

class OvFeaturesCentralWidget;
class OvFeaturesController;

// The library page of the right dock, with its tab in board, web and
// desktop mode. Not done yet: the path bar, the element list, the action bar
// and what they do; the library's content is reached through the controller
// only.
class OvFeaturesWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesWidget(QWidget *parent = nullptr, const char *name = "OvFeaturesWidget");

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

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

public slots:
    // Stores what a download for the library brought.
    void onAddDownloadedFileToLibrary(bool success, const QUrl &sourceUrl, const QString &contentType,
                                      const QByteArray &data, const QString &title);

private:
    OvFeaturesController *mController;
    OvFeaturesCentralWidget *mCentralWidget;
};
