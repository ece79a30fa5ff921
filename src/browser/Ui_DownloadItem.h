#pragma once

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;
class WBSqueezeLabel;

// The form of one row of the download list: the file's icon, its name, a
// progress bar and a line of progress text, with Try Again, Stop and Open.
class Ui_DownloadItem
{
public:
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *fileIcon = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    WBSqueezeLabel *fileNameLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    WBSqueezeLabel *downloadInfoLabel = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QPushButton *tryAgainButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *openButton = nullptr;

    void setupUi(QWidget *DownloadItem);
    void retranslateUi(QWidget *DownloadItem);
};
