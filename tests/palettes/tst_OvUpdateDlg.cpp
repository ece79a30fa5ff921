/*
 * Drives the update dialog with no updater behind it: a test builds its own dialog, finds the
 * child widgets by type or text, and clicks or edits them. Within the tests only a QSignalSpy
 * listens to updateFiles, so a click on Update starts nothing. The tests then play the updater's
 * part by calling transitioningFile and onFilesUpdated themselves, and read the label or message
 * box that follows. The temporary folder is shared by the tests of a run.
 */
#include "palettes/OvUpdateDlg.h"

#include "../OvModalAnswerer.h"
#include "app/OvApplication.h"
#include "mainwindow/OvMainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// The dialog of the one-time update of older documents.
class tst_OvUpdateDlg : public QObject
{
    Q_OBJECT

private slots:
    void countHasNoSingular();
    void remindMeLaterEmitsNothing();
    void updateNeedsAWritableFolder();
    void updateShowsProgress();
    void resultIsReported_data();
    void resultIsReported();

private:
    // Made with the test object and deleted with its contents when that object goes, so a file one
    // test leaves in it is still there for the next.
    QTemporaryDir mFolder;
};

void tst_OvUpdateDlg::countHasNoSingular()
{
    OvUpdateDlg dialog(nullptr, 1, mFolder.path());
    QVERIFY(dialog.findChild<QLabel *>() != nullptr);
    QStringList texts;
    // The texts are gathered first so that a failure prints the labels that were found.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    // The number goes in front of a fixed plural, so 1 reads "1 files".
    QVERIFY2(texts.contains(QStringLiteral("1 files require an update.")), qPrintable(texts.join('|')));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Document updater"));
    QCOMPARE(dialog.size(), QSize(450, 110));
    QCOMPARE(dialog.backupPath(), mFolder.path());
}

void tst_OvUpdateDlg::remindMeLaterEmitsNothing()
{
    OvUpdateDlg dialog(nullptr, 3, mFolder.path());
    QSignalSpy update(&dialog, &OvUpdateDlg::updateFiles);
    dialog.show();
    QPushButton *later = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Remind me later"))
            later = button;
    QVERIFY(later);
    later->click();
    QVERIFY(!dialog.isVisible());
    // Rejected is 0, which is also the result of a dialog nobody has answered; the hidden state
    // checked above is what shows that the button closed it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(update.count(), 0);
}

void tst_OvUpdateDlg::updateNeedsAWritableFolder()
{
    // With an empty folder path the button is disabled from the start.
    OvUpdateDlg dialog(nullptr, 3, QString());
    QCOMPARE(dialog.updateButton()->text(), QStringLiteral("Update"));
    QVERIFY(!dialog.updateButton()->isEnabled());
    auto *edit = dialog.findChild<QLineEdit *>();
    // This subfolder is never created.
    edit->setText(mFolder.path() + "/missing");
    QVERIFY(!dialog.updateButton()->isEnabled());
    // Opening for writing creates the file, so the path exists but is not a folder.
    QFile file(mFolder.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    edit->setText(file.fileName());
    QVERIFY(!dialog.updateButton()->isEnabled());
    // The same edit now gets the folder itself, so the button has to follow each change of the
    // text and not just the first path.
    edit->setText(mFolder.path());
    QVERIFY(dialog.updateButton()->isEnabled());
}

void tst_OvUpdateDlg::updateShowsProgress()
{
    OvUpdateDlg dialog(nullptr, 2, mFolder.path());
    QSignalSpy update(&dialog, &OvUpdateDlg::updateFiles);
    dialog.show();
    dialog.updateButton()->click();
    QCOMPARE(update.count(), 1);
    auto *pages = dialog.findChild<QStackedWidget *>();
    QCOMPARE(pages->currentIndex(), 1);
    // Searched from the current page, because the dialog's first label may belong to the other
    // page.
    auto *progress = pages->currentWidget()->findChild<QLabel *>();
    QCOMPARE(progress->text(), QStringLiteral("Please wait the import process will start soon..."));
    dialog.transitioningFile(QStringLiteral("abc.ubz"));
    QCOMPARE(progress->text(), QStringLiteral("Updating file abc.ubz"));
}

void tst_OvUpdateDlg::resultIsReported_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << true
                             << "Files update successful!\nPlease reboot the application to access the updated documents.";
    QTest::newRow("failure") << false << "An error occured during the update. The files have not been affected.";
}

void tst_OvUpdateDlg::resultIsReported()
{
    QFETCH(bool, success);
    QFETCH(QString, text);
    OvMainWindow window;
    OvApplication::mainWindow = &window;
    OvUpdateDlg dialog(nullptr, 2, mFolder.path());
    dialog.show();
    QString title;
    QString told;
    // Has to be in place before onFilesUpdated. The callback copies the title and text while the
    // box is open, since the checks run after it has gone, and accepts it so that the call can
    // return.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        title = box->windowTitle();
        told = box->text();
        box->accept();
    });
    dialog.onFilesUpdated(success);
    // Cleared before the checks: a failing one returns at once and would leave the global pointing
    // at a destroyed window.
    OvApplication::mainWindow = nullptr;
    QVERIFY(!dialog.isVisible());
    QCOMPARE(told, text);
    QCOMPARE(title, QStringLiteral("Files update results"));
}

QTEST_MAIN(tst_OvUpdateDlg)
#include "tst_OvUpdateDlg.moc"
