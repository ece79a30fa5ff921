#include "library/OvFeaturesWidget.h"

#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesController.h"

OvFeaturesWidget::OvFeaturesWidget(QWidget *parent)
    : QWidget(parent)
    , mController(new OvFeaturesController(this))
    , mCentralWidget(new OvFeaturesCentralWidget(this))
{
}

void OvFeaturesWidget::showRootFolder() {}

void OvFeaturesWidget::showBookmarksFolder() {}
