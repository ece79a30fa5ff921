#pragma once

#include "palettes/OvDockPaletteWidget.h"

class QImage;

class OvFeaturesCentralWidget;
class OvFeaturesController;

// The library page of the right dock, with its tab in board, web and
// desktop mode. Not done yet: the folder tree, its views and every action on
// the library's content.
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
    // Stores the picture under the name among the user's pictures, where the
    // library's pictures folder lists it; false when it could not be written.
    bool importImage(const QImage &image, const QString &name);
    // Keeps the address under the title among the library's bookmarks.
    void addBookmark(const QString &title, const QString &url);

    OvFeaturesController *featuresController() const { return mController; }
    OvFeaturesCentralWidget *centralWidget() const { return mCentralWidget; }

private:
    OvFeaturesController *mController;
    OvFeaturesCentralWidget *mCentralWidget;
};
