#pragma once

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class WBEditTableView;

// The form of the download list: the table of downloads over a Clean Up
// button and the count of items.
class Ui_DownloadDialog
{
public:
    QGridLayout *gridLayout = nullptr;
    WBEditTableView *downloadsView = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *cleanupButton = nullptr;
    QLabel *itemCount = nullptr;

    void setupUi(QDialog *DownloadDialog);
    void retranslateUi(QDialog *DownloadDialog);
};
