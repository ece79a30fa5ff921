#pragma once

class QGridLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QWidget;

// The form of a blackout screen: a big product picture over the line that
// tells how to come back, centred on black.
class Ui_BlackoutWidget
{
public:
    QGridLayout *gridLayout = nullptr;
    QSpacerItem *verticalSpacerTop = nullptr;
    QToolButton *iconButton = nullptr;
    QSpacerItem *verticalSpacerBottom = nullptr;
    QLabel *labelClickToReturn = nullptr;
    QSpacerItem *horizontalSpacerLeft = nullptr;
    QSpacerItem *horizontalSpacerRight = nullptr;

    void setupUi(QWidget *BlackoutWidget);
    void retranslateUi(QWidget *BlackoutWidget);
};
