#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QtTest>

#include "OvProgramOnScreen.h"

using OvProgramOnScreen::openDocumentsMode;
using OvProgramOnScreen::runTool;
using OvProgramOnScreen::screen;
using OvProgramOnScreen::selectedRow;
using OvProgramOnScreen::storedDocuments;

// The built program on a real X server: the user draws on the board and
// opens documents mode, the board's document is selected in the tree, and a
// name given to it there is kept after a restart.
class tst_OvDocumentsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void renamedDocumentIsKeptAfterARestart();
    void importDialogLeavesNoFolderInTheSharedSettings();

private:
    static void save(const QImage &shot, const QString &name);
};

void tst_OvDocumentsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
}

void tst_OvDocumentsOnScreen::save(const QImage &shot, const QString &name)
{
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name)));
}

void tst_OvDocumentsOnScreen::renamedDocumentIsKeptAfterARestart()
{
    const QString name = QStringLiteral("Renamed lesson");
    QVERIFY(storedDocuments(name).isEmpty());
    {
        ProgramRun program;
        const QString window = OvProgramOnScreen::startProgram(program, {});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        // A stroke with the pen: an empty new document is not kept.
        runTool("xdotool", {"windowfocus", "--sync", window});
        bool drawn = false;
        runTool("xdotool", {"mousemove", "400", "400", "mousedown", "1", "mousemove", "450", "420", "sleep", "0.05",
                            "mousemove", "500", "440", "sleep", "0.05", "mousemove", "600", "460", "mouseup", "1"},
                &drawn);
        QVERIFY(drawn);
        QTest::qWait(300);
        const QImage shot = openDocumentsMode(window);
        QVERIFY2(!shot.isNull(), "documents mode shows no tree");
        save(shot, "documents-mode.png");
        const QPoint row = selectedRow(shot);
        QVERIFY2(!row.isNull(), "the board's document is not selected in the tree");

        // A double click opens the name for editing, all of it selected.
        bool ok = false;
        runTool("xdotool", {"mousemove", QString::number(row.x()), QString::number(row.y()), "click", "--repeat", "2",
                            "--delay", "80", "1"},
                &ok);
        QVERIFY(ok);
        QTest::qWait(500);
        // A colon is refused: the field turns pink and nothing is kept.
        runTool("xdotool", {"type", "--delay", "30", "a:b"});
        OvProgramOnScreen::settle();
        const QImage pink = screen();
        save(pink, "documents-name-refused.png");
        int pinkPixels = 0;
        for (int x = row.x(); x < row.x() + 100; ++x)
            pinkPixels += pink.pixelColor(x, row.y()) == QColor(0xFF, 0xB3, 0xC8) ? 1 : 0;
        QVERIFY2(pinkPixels > 80, qPrintable(QString("a name with a colon is not shown pink (%1 at %2, %3)")
                                                  .arg(pink.pixelColor(row).name()).arg(row.x()).arg(row.y())));
        runTool("xdotool", {"key", "ctrl+a"});
        runTool("xdotool", {"type", "--delay", "30", name});
        runTool("xdotool", {"key", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(storedDocuments(name).size(), 1, OvProgramOnScreen::deadline(5000));
        save(screen(), "documents-renamed.png");

        QVERIFY(OvProgramOnScreen::quit(program));
    }
    QVERIFY(storedDocuments("a:b").isEmpty());
    const QStringList renamed = storedDocuments(name);
    QCOMPARE(renamed.size(), 1);

    // After a restart the document is still there under its new name, and
    // the tree shows the board's document selected again.
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window after the restart");
    const QImage shot = openDocumentsMode(window);
    QVERIFY2(!shot.isNull(), "documents mode shows no tree after the restart");
    save(shot, "documents-after-restart.png");
    QVERIFY(!selectedRow(shot).isNull());
    QCOMPARE(storedDocuments(name), renamed);
    QVERIFY(OvProgramOnScreen::quit(program));
    QCOMPARE(storedDocuments(name), renamed);
}

// The system settings file beside the program is read by every user of the
// installation: the folder one user's import dialog opens (in that user's
// home) never lands there.
void tst_OvDocumentsOnScreen::importDialogLeavesNoFolderInTheSharedSettings()
{
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QImage shot = openDocumentsMode(window);
    QVERIFY2(!shot.isNull(), "documents mode did not show");
    const QPoint import = OvProgramOnScreen::findPicture(shot, QStringLiteral(":/images/toolbar/import.png"),
                                                         QRect(0, 0, shot.width(), 80), QSize(32, 32));
    QVERIFY2(!import.isNull(), "no import button on the documents toolbar");
    OvProgramOnScreen::click(import);
    QString dialog;
    for (int i = 0; i < 50 && dialog.isEmpty(); ++i) {
        QTest::qWait(200);
        dialog = runTool("xdotool", {"search", "--onlyvisible", "--name", "Open Supported File"});
    }
    QVERIFY2(!dialog.isEmpty(), "no import dialog");
    // Cancelled, as a user does, with its own key.
    for (int i = 0; i < 10 && !dialog.isEmpty(); ++i) {
        runTool("xdotool", {"windowfocus", "--sync", dialog.split('\n').first()});
        runTool("xdotool", {"key", "Escape"});
        OvProgramOnScreen::settle();
        dialog = runTool("xdotool", {"search", "--onlyvisible", "--name", "Open Supported File"});
    }
    QVERIFY2(dialog.isEmpty(), "the import dialog stayed");
    runTool("xdotool", {"windowfocus", "--sync", window});
    QVERIFY(OvProgramOnScreen::quit(program));

    QFile system(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/etc/Olvane.config"));
    QVERIFY(system.open(QIODevice::ReadOnly));
    const QByteArray shared = system.readAll();
    QVERIFY2(!shared.contains(QDir::homePath().toUtf8()), "the shared settings hold this user's folders");
}

QTEST_MAIN(tst_OvDocumentsOnScreen)
#include "tst_OvDocumentsOnScreen.moc"
