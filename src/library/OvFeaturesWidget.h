#pragma once

#include <QWidget>

class OvFeaturesCentralWidget;
class OvFeaturesController;

// The library page of the right dock. Not done yet: the folder tree, its
// views and every action on the library's content.
class OvFeaturesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesWidget(QWidget *parent = nullptr);

    void showRootFolder();
    void showBookmarksFolder();

    OvFeaturesController *featuresController() const { return mController; }
    OvFeaturesCentralWidget *centralWidget() const { return mCentralWidget; }

private:
    OvFeaturesController *mController;
    OvFeaturesCentralWidget *mCentralWidget;
};
