#pragma once

#include "palettes/OvDownloadProgressDelegate.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// The application's download queue as a list: each running download with
// its name, a cancel icon and a progress row, then each waiting one by name,
// and a Cancel button that stops them all.
class OvDownloadWidget : public QWidget
{
    Q_OBJECT

public:
    OvDownloadWidget(QWidget *parent, const char *objectName);

    QTreeWidget *tree() const { return mTree; }

public slots:
    void onFileAddedToDownload();
    void onDownloadUpdated(int id, qint64 received, qint64 total);
    void onDownloadFinished(int id);
    void onCancelClicked();
    void onItemClicked(QTreeWidgetItem *item, int column);

private:
    void refill();

    QVBoxLayout *mMainLayout;
    QHBoxLayout *mButtonLayout;
    QTreeWidget *mTree;
    QPushButton *mCancelButton;
    OvDownloadProgressDelegate mProgressDelegate;
    QList<int> mProgressRows;
};
