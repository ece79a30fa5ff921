#include "library/OvFeaturesCentralWidget.h"

OvFeaturesCentralWidget::OvFeaturesCentralWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OvFeaturesCentralWidget"));
}
