#include "library/OvFeaturesWidget.h"

OvFeaturesWidget::OvFeaturesWidget(QWidget *parent)
    : QWidget(parent)
{
}

void OvFeaturesWidget::showRootFolder() {}

void OvFeaturesWidget::showBookmarksFolder() {}
