/*
 * Builds the element list over its size slider and passes the slider's value to the list as
 * thumbnail size.
 */
#include "library/OvFeaturesNavigatorWidget.h"

#include "library/OvFeaturesController.h"
#include "library/OvFeaturesListView.h"

#include <QSlider>
#include <QVBoxLayout>

OvFeaturesNavigatorWidget::OvFeaturesNavigatorWidget(QWidget *parent, const char *name)
    : QWidget(parent)
    , mListView(new OvFeaturesListView(this, OvFeaturesController::featureListName.toLatin1().constData()))
    , mSlider(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QLatin1String(name));
    mSlider->setRange(smallestThumbnail, largestThumbnail);
    mSlider->setValue(smallestThumbnail);
    mSlider->setMinimumHeight(30);
    mSlider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 10px; background: #CCCACA; border-radius: 5px; }"
        "QSlider::handle:horizontal { background: #CCCACA; border: 1px solid #555555; width: 18px; height: 20px;"
        " margin: -6px 0; border-radius: 10px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The list takes all spare height; the slider keeps its own.
    layout->addWidget(mListView, 1);
    layout->addWidget(mSlider, 0);
    // Connected after the starting value is set, so that value does not reach the list as if the
    // user had chosen it.
    connect(mSlider, &QSlider::valueChanged, mListView, &OvFeaturesListView::thumbnailSizeChanged);
}

void OvFeaturesNavigatorWidget::setSliderPosition(int value)
{
    // QSlider limits the value to its range, so 150 becomes 100, and signals the list only on a
    // change.
    mSlider->setValue(value);
}
