/*
 * Asks for a backup folder and then turns into a progress display; the dialog itself converts no
 * document. Pressing Update makes onUpdate switch to the second page and emit updateFiles.
 * Progress comes back in through transitioningFile and the result through onFilesUpdated, which
 * hides the dialog. The Update button is enabled or disabled by enableUpdate, which runs at each
 * change of the path text, typed or browsed.
 */
#include "palettes/OvUpdateDlg.h"

#include "app/OvApplication.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvLineEdit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

OvUpdateDlg::OvUpdateDlg(QWidget *parent, int fileCount, const QString &backupPath)
    : QDialog(parent)
    , mFilesLabel(new QLabel(QString::number(fileCount) + tr(" files require an update."), this))
    , mBackupPathEdit(new OvLineEdit(this))
    , mBrowseButton(new QPushButton(tr("Browse"), this))
    , mButtonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this))
    , mPages(new QStackedWidget(this))
    , mProgressPage(new QWidget(mPages))
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->addWidget(mPages);

    auto *question = new QWidget(mPages);
    auto *pageLayout = new QVBoxLayout(question);
    pageLayout->addWidget(mFilesLabel);
    auto *backupRow = new QHBoxLayout();
    backupRow->addWidget(new QLabel(tr("Backup path: "), question), 0);
    backupRow->addWidget(mBackupPathEdit, 1);
    backupRow->addWidget(mBrowseButton, 0);
    pageLayout->addLayout(backupRow);
    pageLayout->addWidget(mButtonBox);
    // Only the texts change: the buttons keep their Ok and Cancel roles, so they still raise
    // accepted and rejected, and updateButton() still finds the first by its role.
    mButtonBox->button(QDialogButtonBox::Ok)->setText(tr("Update"));
    mButtonBox->button(QDialogButtonBox::Cancel)->setText(tr("Remind me later"));
    // Nothing keeps this pointer: the layout installs itself on the page, and onUpdate reaches it
    // through layout(), which would return null without this line.
    new QHBoxLayout(mProgressPage);
    mPages->addWidget(question);
    mPages->addWidget(mProgressPage);
    mPages->setCurrentIndex(0);

    setFixedSize(450, 110);
    setModal(true);
    setWindowTitle(tr("Document updater"));

    // Set before textChanged is connected, so the explicit enableUpdate() at the end gives the
    // button its first state.
    mBackupPathEdit->setText(backupPath);
    connect(mBackupPathEdit, &QLineEdit::textChanged, this, &OvUpdateDlg::enableUpdate);
    connect(mBrowseButton, &QPushButton::clicked, this, &OvUpdateDlg::onBrowse);
    connect(mButtonBox, &QDialogButtonBox::accepted, this, &OvUpdateDlg::onUpdate);
    connect(mButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    enableUpdate();
}

QString OvUpdateDlg::backupPath() const
{
    return mBackupPathEdit->text();
}

QPushButton *OvUpdateDlg::updateButton() const
{
    return mButtonBox->button(QDialogButtonBox::Ok);
}

void OvUpdateDlg::enableUpdate()
{
    const QFileInfo folder(backupPath());
    // A path that names a file, a missing folder or a read-only one disables the button.
    updateButton()->setEnabled(!backupPath().isEmpty() && folder.isDir() && folder.isWritable());
}

void OvUpdateDlg::onBrowse()
{
    // The chooser opens at the current path. A new choice goes through setText and so through
    // textChanged, which checks the folder again.
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select a backup folder"), backupPath(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled choice keeps the path the user had.
    if (!folder.isEmpty())
        mBackupPathEdit->setText(folder);
}

void OvUpdateDlg::onUpdate()
{
    // Created on the first update and reused afterwards. While it is null, transitioningFile drops
    // the names it gets.
    if (!mProgressLabel) {
        mProgressLabel = new QLabel(tr("Please wait the import process will start soon..."), mProgressPage);
        mProgressPage->layout()->addWidget(mProgressLabel);
    }
    // The label and page come before the signal: a directly connected receiver runs inside the
    // emit and may report its first file at once.
    mPages->setCurrentWidget(mProgressPage);
    emit updateFiles();
}

void OvUpdateDlg::transitioningFile(const QString &fileName)
{
    if (mProgressLabel)
        mProgressLabel->setText(tr("Updating file ") + fileName);
}

void OvUpdateDlg::onFilesUpdated(bool success)
{
    // Hiding emits neither accepted nor rejected; the outcome is told only by the message below,
    // and without a main window it is not shown.
    hide();
    const QString text =
        success ? tr("Files update successful!\nPlease reboot the application to access the updated documents.")
                : tr("An error occured during the update. The files have not been affected.");
    if (OvApplication::mainWindow)
        OvApplication::mainWindow->information(tr("Files update results"), text);
}
