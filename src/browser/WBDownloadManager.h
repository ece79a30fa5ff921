#pragma once

#include <QDialog>

// The browser's download list. Not done yet: the table of downloads, the list
// kept between runs and the remove policy.
class WBDownloadManager : public QDialog
{
    Q_OBJECT

public:
    explicit WBDownloadManager(QWidget *parent = nullptr);
};
