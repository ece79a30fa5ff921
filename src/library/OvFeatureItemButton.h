#pragma once

#include <QPushButton>

// A flat grey button of the library's properties page.
class OvFeatureItemButton : public QPushButton
{
    Q_OBJECT

public:
    explicit OvFeatureItemButton(QWidget *parent = nullptr, const char *name = "OvFeatureItemButton");
};
