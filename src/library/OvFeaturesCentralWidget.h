#pragma once

#include "library/OvFeature.h"

#include <QWidget>

// The central area of the library page. Not done yet: its list, properties
// and search pages; no element is ever shown.
class OvFeaturesCentralWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesCentralWidget(QWidget *parent = nullptr);

    // A copy of the element the properties page shows; the empty element
    // when none.
    OvFeature currentFeature() const { return OvFeature(); }
};
