#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class OvLineEdit;

// The "Document updater": tells how many documents of the older data folder
// need an update, takes a backup folder and either starts the update or
// postpones it.
class OvUpdateDlg : public QDialog
{
    Q_OBJECT

public:
    OvUpdateDlg(QWidget *parent, int fileCount, const QString &backupPath);

    QString backupPath() const;
    QPushButton *updateButton() const;

signals:
    void updateFiles();

public slots:
    void onBrowse();
    void onUpdate();
    void onFilesUpdated(bool success);
    void transitioningFile(const QString &fileName);

private:
    // Update needs a folder the backup can be written to.
    void enableUpdate();

    QLabel *mFilesLabel;
    OvLineEdit *mBackupPathEdit;
    QPushButton *mBrowseButton;
    QDialogButtonBox *mButtonBox;
    QStackedWidget *mPages;
    QWidget *mProgressPage;
    QLabel *mProgressLabel = nullptr;
};
