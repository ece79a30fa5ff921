/*
 * Drives the file entry through its real button and modal file dialog, then checks the entry's
 * path, fields, saved attributes and signals together with the files left on disk. init() gives
 * each test a fresh temporary folder with a document folder inside it, and hooks that document
 * into the shared board; cleanup() undoes this in reverse. Tests that pick a file go through
 * choose(), which answers the dialog from a timer while the click is still blocked. The closing
 * test instead builds a tree row and presses its close button, with decoy files placed where a
 * careless removal would hit them.
 */
#include "OvTestEnvironment.h"

#include "../OvTypeFileName.h"

#include "documents/OvDocumentProxy.h"
#include "palettes/OvLineEdit.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGActionColumn.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Replaces existing content and makes missing parent folders. A failed mkpath is not checked
// itself, but shows as a failed open and so as false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that is missing or cannot be opened reads as empty, so comparing with non-empty bytes
// also proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The file entry copies what the teacher picks into the document and
// removes its copies, never anything outside the document's guide folder.
class tst_OvTGFileWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingAFileCopiesItIntoTheDocument();
    void titleIsKeptUnlessBlank_data();
    void titleIsKeptUnlessBlank();
    void secondChoiceReplacesTheFirstCopy();
    void choosingTheStoredFileAgainKeepsIt();
    void cancellingChangesNothing();
    void failedCopyKeepsTheEntry();
    void closingRemovesOnlyWhatLiesInTheGuideFolder_data();
    void closingRemovesOnlyWhatLiesInTheGuideFolder();
    void loadAndCopyKeepThePath();

private:
    // Clicks "..." and picks the file in the dialog, or cancels it when empty.
    void choose(OvTGFileWidget &entry, const QString &file);
    // Valid only between init() and cleanup(), since it dereferences mDocument.
    QString doc() const { return mDocument->persistencePath(); }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
};

void tst_OvTGFileWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
}

// Runs before every test and every data row, so files removed or added by one case cannot
// influence the next.
void tst_OvTGFileWidget::init()
{
    mDir.reset(new QTemporaryDir);
    mDocument.reset(new OvDocumentProxy(mDir->filePath("doc")));
    QVERIFY(QDir().mkpath(doc()));
    // The board gets a plain pointer while mDocument keeps ownership, so cleanup() must clear it
    // before the document is destroyed.
    mEnvironment->board.document = mDocument.get();
    QVERIFY(writeFile(mDir->filePath("report.pdf"), "report"));
    QVERIFY(writeFile(mDir->filePath("sheet.odt"), "sheet"));
    // Two decoys: this one lies beside the document folder, the page below lies in the document
    // but outside its guide folder.
    QVERIFY(writeFile(mDir->filePath("victim"), "victim"));
    QVERIFY(writeFile(doc() + "/page001.svg", "page"));
}

void tst_OvTGFileWidget::cleanup()
{
    mEnvironment->board.document = nullptr;
    // The environment outlives the single test, so messages left here would upset the exact count
    // in failedCopyKeepsTheEntry().
    mEnvironment->board.messages.clear();
    mDocument.reset();
    mDir.reset();
}

// A failed check in here returns from this helper only; the calling test carries on, with the
// failure recorded.
void tst_OvTGFileWidget::choose(OvTGFileWidget &entry, const QString &file)
{
    // The dialog is answered from inside its own event loop, again on every
    // tick while it stays open: on a busy machine the dialog may still be
    // reading its folder and refuse the first answer with a message box.
    // Nothing here may return early without an answer, or click() would
    // never come back; past the deadline the dialog is cancelled.
    QStringList titles;
    QStringList refusals;
    bool gaveUp = false;
    QElapsedTimer clock;
    clock.start();
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, &answerer, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A refusal box is modal above the file dialog, so it becomes the active modal widget and
        // must go first. Its text is kept for the failure message, and the next tick finds the
        // dialog again and retries.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            refusals << box->text();
            box->reject();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        titles << dialog->windowTitle();
        // With no file the first tick cancels and gaveUp stays false; with a file only the
        // 20-second deadline leads here and sets it.
        if (file.isEmpty() || clock.elapsed() > 20000) {
            gaveUp = !file.isEmpty();
            dialog->reject();
            return;
        }
        typeFileName(dialog, file);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    answerer.start(10);
    // Blocks until the dialog closes, so the locals captured by reference outlive every tick that
    // uses them.
    entry.selectButton()->click();
    answerer.stop();
    QVERIFY2(!titles.isEmpty(), "no file dialog was shown");
    // Each retry appends the title again, so the list may hold more than one; the first is enough.
    QCOMPARE(titles.first(), QString("Select File"));
    QVERIFY2(!gaveUp, qPrintable("the dialog refused the file: " + refusals.join('\n')));
}

void tst_OvTGFileWidget::choosingAFileCopiesItIntoTheDocument()
{
    OvTGFileWidget entry(nullptr);
    QSignalSpy changed(&entry, &OvTGFileWidget::changed);
    choose(entry, mDir->filePath("report.pdf"));
    QCOMPARE(changed.count(), 1);
    // The 36 characters between the braces are a UUID's 32 hexadecimal digits and 4 hyphens.
    QVERIFY2(QRegularExpression(R"(^teacherGuideObjects/files/\{[0-9a-f-]{36}\}/report\.pdf$)")
                 .match(entry.path())
                 .hasMatch(),
             qPrintable(entry.path()));
    QCOMPARE(readFile(doc() + "/" + entry.path()), QByteArray("report"));
    QCOMPARE(entry.titleEdit()->text(), QString("report.pdf"));
    QCOMPARE(entry.fileNameEdit()->text(), QString("report.pdf"));
    QVERIFY(!entry.fileNameEdit()->isEnabled());
    std::unique_ptr<sTeacherGuideElement> element(entry.saveData());
    QCOMPARE(element->name, QString("file"));
    QCOMPARE(element->attributes, (QMap<QString, QString>{{"path", entry.path()}, {"title", "report.pdf"}}));
}

void tst_OvTGFileWidget::titleIsKeptUnlessBlank_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty") << "" << "report.pdf";
    QTest::newRow("spaces only") << "   " << "report.pdf";
    QTest::newRow("a title") << "Lesson plan" << "Lesson plan";
}

void tst_OvTGFileWidget::titleIsKeptUnlessBlank()
{
    QFETCH(QString, title);
    QFETCH(QString, after);
    OvTGFileWidget entry(nullptr);
    entry.titleEdit()->setText(title);
    choose(entry, mDir->filePath("report.pdf"));
    QCOMPARE(entry.titleEdit()->text(), after);
}

void tst_OvTGFileWidget::secondChoiceReplacesTheFirstCopy()
{
    OvTGFileWidget entry(nullptr);
    choose(entry, mDir->filePath("report.pdf"));
    const QString first = entry.path();
    choose(entry, mDir->filePath("sheet.odt"));
    QVERIFY(entry.path().endsWith("/sheet.odt"));
    QVERIFY(!QFileInfo::exists(doc() + "/" + first));
    // The folder made for the first copy must go too, not just the file in it.
    QVERIFY(!QFileInfo::exists(QFileInfo(doc() + "/" + first).absolutePath()));
    QCOMPARE(readFile(doc() + "/" + entry.path()), QByteArray("sheet"));
    // The first choice filled the blank title, so the second finds a title to keep and only the
    // file name follows.
    QCOMPARE(entry.titleEdit()->text(), QString("report.pdf"));
    QCOMPARE(entry.fileNameEdit()->text(), QString("sheet.odt"));
    QVERIFY(QFileInfo::exists(mDir->filePath("report.pdf")));
}

void tst_OvTGFileWidget::choosingTheStoredFileAgainKeepsIt()
{
    OvTGFileWidget entry(nullptr);
    choose(entry, mDir->filePath("report.pdf"));
    const QString stored = entry.path();
    // Created after the first choice, so that its signal is not counted.
    QSignalSpy changed(&entry, &OvTGFileWidget::changed);
    // Source and stored copy are the same file here; removing the old copy as for any new choice
    // would lose the only content.
    choose(entry, doc() + "/" + stored);
    QCOMPARE(entry.path(), stored);
    QCOMPARE(readFile(doc() + "/" + stored), QByteArray("report"));
    QCOMPARE(changed.count(), 0);
}

void tst_OvTGFileWidget::cancellingChangesNothing()
{
    OvTGFileWidget entry(nullptr);
    QSignalSpy changed(&entry, &OvTGFileWidget::changed);
    choose(entry, QString());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(entry.path(), QString());
    QVERIFY(!QFileInfo::exists(doc() + "/teacherGuideObjects"));
}

void tst_OvTGFileWidget::failedCopyKeepsTheEntry()
{
    const QString stored = "teacherGuideObjects/old/plan.pdf";
    QVERIFY(writeFile(doc() + "/" + stored, "plan"));
    // A file where the folder of the copies goes: no copy can be made.
    QVERIFY(writeFile(doc() + "/teacherGuideObjects/files", "in the way"));
    OvTGFileWidget entry(nullptr);
    entry.loadElement({{"path", stored}, {"title", "Plan"}});
    QSignalSpy changed(&entry, &OvTGFileWidget::changed);
    choose(entry, mDir->filePath("sheet.odt"));
    QCOMPARE(entry.path(), stored);
    QCOMPARE(entry.fileNameEdit()->text(), QString("plan.pdf"));
    QCOMPARE(readFile(doc() + "/" + stored), QByteArray("plan"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(mEnvironment->board.messages.size(), 1);
    QVERIFY(mEnvironment->board.messages.first().contains("sheet.odt"));
}

void tst_OvTGFileWidget::closingRemovesOnlyWhatLiesInTheGuideFolder_data()
{
    QTest::addColumn<QString>("path");
    // With the document in "doc", the two ".." steps lead out of teacherGuideObjects and then out
    // of "doc", to the victim beside it. This path and the next start with the guide folder's
    // name, so comparing the unresolved text would not catch them.
    QTest::newRow("escaping") << "teacherGuideObjects/../../victim";
    QTest::newRow("a page") << "teacherGuideObjects/../page001.svg";
    // The null string is a marker: Qt Test builds the rows before init() runs, when there is no
    // temporary folder to name, so the test fills in the path.
    QTest::newRow("absolute") << QString();
    QTest::newRow("empty") << "";
    QTest::newRow("other folder") << "page001.svg";
}

void tst_OvTGFileWidget::closingRemovesOnlyWhatLiesInTheGuideFolder()
{
    QFETCH(QString, path);
    if (path.isNull())
        path = mDir->filePath("victim");
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects"));
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto *addRow = new OvAddItem("Add a file", eOvTGAddItemType_File, &tree);
    QTreeWidgetItem *row = OvTGEntryRow::create(addRow);
    auto *entry = new OvTGFileWidget(row);
    entry->loadElement({{"path", path}, {"title", "Hostile"}});
    OvTGEntryRow::place(row, entry);
    // Closing takes the row out of the tree, so neither row nor entry is used after this click.
    qobject_cast<OvTGActionColumn *>(tree.itemWidget(row, 1))->closeButton()->click();
    QCOMPARE(addRow->childCount(), 0);
    QCOMPARE(readFile(mDir->filePath("victim")), QByteArray("victim"));
    QCOMPARE(readFile(doc() + "/page001.svg"), QByteArray("page"));
    QVERIFY(QFileInfo(doc() + "/teacherGuideObjects").isDir());
}

void tst_OvTGFileWidget::loadAndCopyKeepThePath()
{
    OvTGFileWidget entry(nullptr);
    // No such file is written to disk: loading only takes over the path and shows its last part as
    // the file name.
    entry.loadElement({{"path", "teacherGuideObjects/files/{u}/plan.pdf"}, {"title", "Plan"}});
    QCOMPARE(entry.fileNameEdit()->text(), QString("plan.pdf"));
    std::unique_ptr<OvTGFileWidget> copy(entry.makeCopy());
    QCOMPARE(copy->path(), QString("teacherGuideObjects/files/{u}/plan.pdf"));
    QCOMPARE(copy->titleEdit()->text(), QString("Plan"));
    QCOMPARE(copy->fileNameEdit()->text(), QString("plan.pdf"));
    QCOMPARE(copy->selectButton()->objectName(), QString("OvTGPushButton"));
    OvTGFileWidget empty(nullptr);
    empty.loadElement({});
    std::unique_ptr<sTeacherGuideElement> element(empty.saveData());
    // Both attributes are saved even though the loaded map held neither.
    QCOMPARE(element->attributes, (QMap<QString, QString>{{"path", ""}, {"title", ""}}));
}

QTEST_MAIN(tst_OvTGFileWidget)
#include "tst_OvTGFileWidget.moc"
