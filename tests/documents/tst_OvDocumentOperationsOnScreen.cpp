#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QtTest>

#include "OvProgramOnScreen.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"

using OvProgramOnScreen::click;
using OvProgramOnScreen::openDocumentsMode;
using OvProgramOnScreen::runTool;
using OvProgramOnScreen::screen;
using OvProgramOnScreen::selectedRow;

// The built program on a real X server: in documents mode the user makes
// two folders beside the board's document, makes a document and sends it
// to the Trash, and drags the board's document into the first folder; after
// a restart the folders and the document are where the user left them.
class tst_OvDocumentOperationsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void foldersAndTheTrashSurviveARestart();
    void documentDraggedOutOfTheTrashOffersItsButtons();

private:
    static void save(const QImage &shot, const QString &name);
    // Answers the question the program asks in a message box with its
    // default button; false when no question took the keyboard.
    static bool answerQuestion();
    // The "Subject" (folder path) of every stored document.
    static QStringList storedSubjects();
    static QString foldersFile();
    // Starts the program, draws a stroke on its board (an empty new
    // document is not kept) and opens documents mode: what it shows, null
    // when the window or the tree did not show.
    static QImage drawnDocumentInDocumentsMode(QProcess &program, QString *window);
};

namespace {

// Where the documents toolbar and the tree's rows are on a 1024x768 screen.
const QPoint newDocumentButton(77, 30);
const QPoint newFolderButton(127, 30);
const QPoint trashButton(386, 30);
// The rows are 19 pixels high; row 0 is My documents.
QPoint treeRow(int row, int indent)
{
    return QPoint(100 + 20 * indent, 102 + 19 * row);
}

} // namespace

void tst_OvDocumentOperationsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY2(!QStandardPaths::findExecutable("xmllint").isEmpty(), "xmllint is needed (scripts/packages.txt)");
}

void tst_OvDocumentOperationsOnScreen::save(const QImage &shot, const QString &name)
{
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name)));
}

bool tst_OvDocumentOperationsOnScreen::answerQuestion()
{
    const QString question = OvProgramOnScreen::dialog();
    if (question.isEmpty())
        return false;
    OvProgramOnScreen::key("Return", question);
    return OvProgramOnScreen::settle();
}

QStringList tst_OvDocumentOperationsOnScreen::storedSubjects()
{
    QStringList subjects;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"metadata.rdf"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        subjects << OvMetadataDcSubsetAdaptor::load(QFileInfo(it.next()).path())
                        .value(OvDocumentProxy::subjectKey)
                        .toString();
    subjects.sort();
    return subjects;
}

QString tst_OvDocumentOperationsOnScreen::foldersFile()
{
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"folders.xml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QImage tst_OvDocumentOperationsOnScreen::drawnDocumentInDocumentsMode(QProcess &program, QString *window)
{
    *window = OvProgramOnScreen::startProgram(program, {});
    if (window->isEmpty())
        return QImage();
    // A stroke with the pen: an empty new document is not kept.
    OvProgramOnScreen::drag({{400, 400}, {450, 420}, {500, 440}, {600, 460}});
    return openDocumentsMode(*window);
}

void tst_OvDocumentOperationsOnScreen::foldersAndTheTrashSurviveARestart()
{
    {
        ProgramRun program;
        QString window;
        const QImage shot = drawnDocumentInDocumentsMode(program, &window);
        QVERIFY2(!shot.isNull(), "documents mode shows no tree");
        // The board's document: the third row, in Untitled documents.
        QCOMPARE(selectedRow(shot).y(), treeRow(2, 2).y());

        // Two folders beside it, then a new document, which is selected.
        click(newFolderButton);
        click(newFolderButton);
        click(newDocumentButton);
        const QImage made = screen();
        save(made, "operations-made.png");
        // Documents come before folders: the drawn one, the new one selected.
        QCOMPARE(selectedRow(made).y(), treeRow(3, 2).y());

        // To the Trash, after the question: the mark goes back to the drawn
        // document, and the folders move up a row.
        click(trashButton);
        const QImage asked = screen();
        save(asked, "operations-trash-question.png");
        QVERIFY2(answerQuestion(), "no question before the Trash");
        save(screen(), "operations-trashed.png");

        // The drawn document dragged onto "New Folder".
        OvProgramOnScreen::drag({treeRow(2, 2), treeRow(2, 2) + QPoint(5, 5), treeRow(3, 2) - QPoint(0, 4),
                                 treeRow(3, 2)});
        save(screen(), "operations-moved.png");

        QVERIFY(OvProgramOnScreen::quit(program));
    }

    const QString folders = foldersFile();
    QVERIFY2(!folders.isEmpty(), "no folders.xml was written");
    bool wellFormed = false;
    runTool("xmllint", {"--noout", folders}, &wellFormed);
    QVERIFY2(wellFormed, "folders.xml is no well-formed XML");
    QFile file(folders);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray tree = file.readAll();
    QVERIFY2(tree.contains("\"New Folder\"") && tree.contains("\"New Folder 1\""), tree.constData());
    const QStringList subjects = storedSubjects();
    QVERIFY2(subjects.filter(QRegularExpression("/New Folder$")).size() == 1, qPrintable(subjects.join(" | ")));

    // After a restart the board's document is shown inside its folder:
    // Untitled documents, New Folder, then it.
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window after the restart");
    const QImage shot = openDocumentsMode(window);
    QVERIFY2(!shot.isNull(), "documents mode shows no tree after the restart");
    save(shot, "operations-after-restart.png");
    QCOMPARE(selectedRow(shot).y(), treeRow(3, 3).y());
    QVERIFY(OvProgramOnScreen::quit(program));
}

// A document dragged out of the Trash onto My documents: the toolbar at
// once offers what a document there allows (Trash instead of Delete,
// Rename), without a click on it first.
void tst_OvDocumentOperationsOnScreen::documentDraggedOutOfTheTrashOffersItsButtons()
{
    // A first start: the tree holds the board's document alone.
    QVERIFY(OvProgramOnScreen::forgetEarlierStarts());
    ProgramRun program;
    QString window;
    QVERIFY2(!drawnDocumentInDocumentsMode(program, &window).isNull(), "documents mode shows no tree");

    // A new document, sent to the Trash, opened there and selected.
    click(newDocumentButton);
    click(trashButton);
    QVERIFY2(answerQuestion(), "no question before the Trash");
    click(QPoint(9, treeRow(4, 0).y()));
    click(treeRow(5, 1));
    const QRect toolbar(0, 0, 600, 70);
    const auto shows = [&toolbar](const QString &picture) {
        return !OvProgramOnScreen::findPicture(screen(), picture, toolbar, QSize(48, 32)).isNull();
    };
    save(screen(), "operations-in-the-trash.png");
    QVERIFY2(shows(":/images/toolbar/deleteDocument.png"), "no Delete button for the document in the Trash");

    // Dragged onto My documents.
    OvProgramOnScreen::drag({treeRow(5, 1), treeRow(5, 1) + QPoint(5, -5), treeRow(2, 0), treeRow(0, 0)});
    save(screen(), "operations-out-of-the-trash.png");
    QVERIFY2(shows(":/images/trash.png"), "no Trash button for the document out of the Trash");
    QVERIFY2(shows(":/images/toolbar/rename.png"), "no Rename button for the document out of the Trash");
    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvDocumentOperationsOnScreen)
#include "tst_OvDocumentOperationsOnScreen.moc"
