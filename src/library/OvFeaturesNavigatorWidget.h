#pragma once

#include <QWidget>

class QSlider;
class OvFeaturesListView;

// The library's element list with the slider of its thumbnail size under it.
class OvFeaturesNavigatorWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int smallestThumbnail = 20;
    static constexpr int largestThumbnail = 100;

    OvFeaturesNavigatorWidget(QWidget *parent, const char *name = "OvFeaturesNavigatorWidget");

    OvFeaturesListView *listView() const { return mListView; }
    QSlider *slider() const { return mSlider; }
    void setSliderPosition(int value);

private:
    OvFeaturesListView *mListView;
    QSlider *mSlider;
};
