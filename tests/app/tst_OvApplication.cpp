/*
 * Runs the real application object once inside the test process, from start through its event loop
 * and closing to cleanup(), then checks its static helpers, clipboard conversion and serial port
 * watching. The slots depend on their order: the first runs and cleans up the application, and the
 * next two use the surviving window and the missing controllers. ClosingSteps records the closing
 * sequence through signals and a file on disk. For the port test, DebugLines captures log lines
 * while the ioctl() defined here answers modem queries from fakeDsr. main() builds the application
 * itself, because its whole life is under test.
 */
#include "SocatPtyPair.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvTextFunctions.h"
#include "board/OvBoardController.h"
#include "mainwindow/OvMainWindow.h"
#include "storage/OvPersistenceManager.h"

#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdarg>
#include <dlfcn.h>
#include <memory>
#include <sys/ioctl.h>

namespace {

// A pseudo-terminal has no modem lines: while this is 0 or 1, every query
// of the lines in this process answers DSR down or up.
std::atomic<int> fakeDsr{-1};

// While it lives, the debug lines of the process are kept, and the modem
// lines are faked from fakeDsr.
class DebugLines
{
public:
    DebugLines()
    {
        // A Qt message handler is a plain function without user data, so it finds the list through
        // a static pointer. That allows one live DebugLines at a time.
        sKept = &mLines;
        sPrevious = qInstallMessageHandler(keep);
        // The line starts as down, so a later change to 1 is a real transition that the port's
        // watcher can report.
        fakeDsr = 0;
    }
    ~DebugLines()
    {
        // From here ioctl() passes modem queries to the system again.
        fakeDsr = -1;
        qInstallMessageHandler(sPrevious);
        sKept = nullptr;
    }
    // The static pointer holds the address of this object's own list, so a copy would have a list
    // that never fills and a destructor that ends the capture early.
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;
    // Matches a whole message, not a part of one: "port open OK" is not found inside a longer
    // line.
    bool contains(const QString &line) const { return mLines.contains(line); }
    QString text() const { return mLines.join('\n'); }

private:
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Warnings and other types are not kept, but every message is passed on to the earlier
        // handler, so the test log still shows it.
        if (sKept && type == QtDebugMsg)
            sKept->append(message);
        sPrevious(type, context, message);
    }
    static inline QStringList *sKept = nullptr;
    static inline QtMessageHandler sPrevious = nullptr;
    QStringList mLines;
};

// The closing steps of the running program in the order they were taken,
// each told by what it leaves behind: the board frees the undo history, the
// application controller writes the folder tree, the settings drop the
// credentials that do not persist.
class ClosingSteps : public QObject
{
public:
    // The file at folderTree must not exist yet, since its mere existence counts as the step. The
    // history should hold a command, so that emptying it moves the index.
    ClosingSteps(QUndoStack *history, OvSetting *username, const QString &folderTree)
        : mFolderTree(folderTree)
    {
        // A push also changes the index, but leaves a count of at least 1, so it is not taken for
        // the closing.
        connect(history, &QUndoStack::indexChanged, this, [this, history] {
            if (history->count() == 0)
                note("board closed");
        });
        connect(username, &OvSetting::changed, this, [this](const QVariant &value) {
            if (value.toString().isEmpty())
                note("credentials dropped");
        });
    }

    QStringList steps()
    {
        // A last look catches a file written after the final signal.
        noteFolderTree();
        return mSteps;
    }

private:
    void note(const QString &step)
    {
        // Looking for the file before adding the step keeps the order right. If the file appears
        // between the board's closing and the loss of the credentials, the list becomes "board
        // closed", "folder tree written", "credentials dropped".
        noteFolderTree();
        mSteps << step;
    }
    // The folder tree has no signal of its own: it is seen written by the
    // next step, or at the end.
    void noteFolderTree()
    {
        const QString written = "folder tree written";
        // The check on the list lets this run any number of times and still record the file once.
        if (!mSteps.contains(written) && QFileInfo::exists(mFolderTree))
            mSteps << written;
    }

    const QString mFolderTree;
    QStringList mSteps;
};

} // namespace

// A definition in the executable is found before the C library's, so calls from the linked
// libraries land here too. The signature has to match the system header's, including the variable
// arguments.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list arguments;
    va_start(arguments, request);
    // The request's argument is taken as a pointer whatever its real type, and handed on unchanged
    // below.
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    // Read once, so that the test and the answer use the same value even if another thread changes
    // it in between.
    const int dsr = fakeDsr;
    // The descriptor is not looked at: while faking is on, a modem query on any port gets this
    // answer. Other requests still reach the system.
    if (request == TIOCMGET && dsr >= 0) {
        *static_cast<int *>(argument) = dsr ? TIOCM_DSR : 0;
        return 0;
    }
    using Ioctl = int (*)(int, unsigned long, ...);
    // RTLD_NEXT skips this definition and finds the following one; a plain call to ioctl would
    // recurse forever. The static keeps the result, so the lookup happens once.
    static const Ioctl real = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    return real(fd, request, argument);
}

// The application object of this very process: one run of its event loop,
// ended by the main window's close request, then the clean-up.
class tst_OvApplication : public QObject
{
    Q_OBJECT

private slots:
    void runsAndClosesInOrder();
    void quitActionClosesToo();
    void pingChangesNothing();
    void isFromWeb_data();
    void isFromWeb();
    void urlFromHtml_data();
    void urlFromHtml();
    void stripNulCharacters_data();
    void stripNulCharacters();
    void htmlBodyOf_data();
    void htmlBodyOf();
    void clipboardHtmlBecomesPlainText();
    void clipboardWithoutHtmlStaysAlone();
    void startMode_data();
    void startMode();
    void portChangeWatchesTheNewPortsDsr();

private:
    bool toolBarAtTopInUserFile();
};

// Reads the saved file instead of asking the running settings, so it tells what was written at
// close. A missing key also gives false.
bool tst_OvApplication::toolBarAtTopInUserFile()
{
    QSettings user(OvSettings::userDataDirectory() + "/OlvaneUser.config", QSettings::IniFormat);
    return user.value("App/ToolBarPositionedAtTop").toBool();
}

// Everything that needs the running program happens in a timer callback inside exec(). The results
// go into locals and are checked after the loop has ended.
void tst_OvApplication::runsAndClosesInOrder()
{
    OvApplication *app = OvApplication::application();
    QVERIFY(app);
    QCOMPARE(QCoreApplication::applicationName(), QString("Tremando IWB"));
    QCOMPARE(QCoreApplication::organizationName(), QString("Tremando IWB"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString("2.2.0"));
    QCOMPARE(QApplication::startDragDistance(), 8);
    QVERIFY(OvApplication::undoStack);
    // The window is made during exec(), not by the constructor.
    QVERIFY(!OvApplication::mainWindow);

    bool allMade = false;
    // Deliberately not the expected mode, so the comparison below fails if the callback never ran.
    OvApplicationController::MainMode startMode = OvApplicationController::Presentation;
    QString folderTree;
    std::unique_ptr<ClosingSteps> closing;
    // The timer fires once the loop is running. A failing QVERIFY in the lambda would leave just
    // the lambda, so it stores what it sees. Capturing by reference works because exec() returns
    // before these locals go.
    QTimer::singleShot(0, app, [&] {
        allMade = OvApplication::mainWindow && OvApplication::boardController && OvApplication::webController
                  && OvApplication::documentController && OvApplication::applicationController
                  // The board's palettes replace the start-up's empty
                  // entries by user 0's stylus palette.
                  && OvApplication::stylusPalettes.size() == 1 && OvApplication::stylusPalettes.first();
        startMode = OvApplication::applicationController->mainMode();
        // Gives the board something to free: with an empty history the closing would send no index
        // change, and the step would go unseen.
        OvApplication::undoStack->push(new QUndoCommand("step"));
        // Credentials without persistence do not outlive the run.
        OvSettings *settings = OvSettings::settings();
        settings->setCommunityUsername("teacher");
        settings->youTubeUserEMail->set("teacher@example.org");
        settings->setPassword("teacher@example.org", "secret");
        // The toolbar moved to the bottom is recorded at close.
        OvMainWindow *window = OvApplication::mainWindow;
        folderTree = OvPersistenceManager::instance()->documentRepositoryPath() + "/folders.xml";
        QFile::remove(folderTree);
        // Made after the user name is set and the old file removed, so it sees the closing alone.
        closing = std::make_unique<ClosingSteps>(OvApplication::undoStack, settings->communityUsernameSetting,
                                                 folderTree);
        window->addToolBar(Qt::BottomToolBarArea, window->boardToolBar);
        window->close();
    });
    // Blocks until the close request posted by the callback has ended the loop; 0 is the normal
    // exit code.
    QCOMPARE(app->exec(QString()), 0);

    QVERIFY(allMade);
    QCOMPARE(startMode, OvApplicationController::Board);
    // The board closes first, then the application controller writes the
    // folder tree, and only then do the credentials go. (The web controller
    // closes between the two controllers and the settings, but its closing
    // leaves nothing to see.)
    QVERIFY(closing);
    // Comparing the full list checks the order and also that no step is missing or recorded twice.
    QCOMPARE(closing->steps(), QStringList({"board closed", "folder tree written", "credentials dropped"}));
    QCOMPARE(OvApplication::undoStack->count(), 0);
    QVERIFY(QFileInfo::exists(folderTree));
    QVERIFY(!toolBarAtTopInUserFile());
    {
        QSettings user(OvSettings::userDataDirectory() + "/OlvaneUser.config", QSettings::IniFormat);
        // An absent key reads as an empty string too, so both a cleared and a removed entry pass.
        // The password below must have no key at all.
        QCOMPARE(user.value("Community/Username").toString(), QString());
        QCOMPARE(user.value("YouTube/UserEMail").toString(), QString());
        QVERIFY(!user.contains("Vault/teacher@example.org"));
    }

    app->cleanup();
    QVERIFY(!OvApplication::applicationController);
    QVERIFY(!OvApplication::boardController);
    QVERIFY(!OvApplication::webController);
    QVERIFY(!OvApplication::documentController);
    // The window lives until the application object goes.
    QVERIFY(OvApplication::mainWindow);
}

void tst_OvApplication::quitActionClosesToo()
{
    OvMainWindow *window = OvApplication::mainWindow;
    QVERIFY(window);
    // The run before left the toolbar recorded at the bottom, so a true value in the file can come
    // from this quit alone.
    window->addToolBar(Qt::TopToolBarArea, window->boardToolBar);
    window->actionQuit->trigger();
    // Checked straight after the trigger, with no event loop in between: the action has to save
    // before it returns.
    QVERIFY(toolBarAtTopInUserFile());
}

// Runs after cleanup(), so there is no application controller. Both messages have to be handled
// without one and must not bring one into being.
void tst_OvApplication::pingChangesNothing()
{
    OvApplication::application()->handleOpenMessage(OvApplication::olvanePing);
    // Not a file: nothing is imported and nothing fails.
    OvApplication::application()->handleOpenMessage("relative/path.ovz");
    QVERIFY(!OvApplication::applicationController);
}

void tst_OvApplication::isFromWeb_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("fromWeb");

    // The rows fix a narrow rule: the lower-case tool scheme, file URLs and paths starting with
    // "/" are local. The remaining rows count as web, even a drive letter or the tool scheme in
    // capitals.
    QTest::newRow("tool") << "olvaneTool://ruler" << false;
    QTest::newRow("file url") << "file:///tmp/a.png" << false;
    QTest::newRow("absolute path") << "/tmp/a.png" << false;
    QTest::newRow("web") << "https://example.org/a.png" << true;
    QTest::newRow("drive letter") << "C:/pictures/a.png" << true;
    QTest::newRow("tool, other case") << "OLVANETOOL://ruler" << true;
}

void tst_OvApplication::isFromWeb()
{
    QFETCH(QString, url);
    QFETCH(bool, fromWeb);
    QCOMPARE(OvApplication::isFromWeb(url), fromWeb);
}

void tst_OvApplication::urlFromHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("url");

    QTest::newRow("image") << "<img src=\"http://a.org/p.png\"/>" << "http://a.org/p.png";
    // The NUL is added as a QChar because one inside the literal would end the string there.
    QTest::newRow("comment and nul") << QString("<!-- dropped -->") + QChar(0) + "<img src=\"x.png\"/>" << "x.png";
    // The closing tag makes this well-formed XML; the next-to-last row shows that an unclosed
    // image yields no address.
    QTest::newRow("meta first") << "<meta charset=\"utf-8\"><img src=\"y.png\"/></meta>" << "y.png";
    QTest::newRow("no src") << "<img alt=\"none\"/>" << "";
    QTest::newRow("not xml") << "<img src=\"z.png\">" << "";
    // 30,000 levels ran the DOM reader out of stack.
    QTest::newRow("nested 30,000 deep") << QString("<b>").repeated(30000) + "<img src=\"d.png\"/>"
                                               + QString("</b>").repeated(30000)
                                        << "";
}

void tst_OvApplication::urlFromHtml()
{
    QFETCH(QString, html);
    QFETCH(QString, url);
    QCOMPARE(OvApplication::urlFromHtml(html), url);
}

void tst_OvApplication::stripNulCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("none") << "page text" << "page text";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("inside") << QString("a") + QChar(0) + "b" + QChar(0) << "ab";
}

void tst_OvApplication::stripNulCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    // The leading :: is needed, since the test slot of the same name hides the free function
    // inside the class. The same goes for htmlBodyOf.
    QCOMPARE(::stripNulCharacters(text), stripped);
}

void tst_OvApplication::htmlBodyOf_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("body");

    QTest::newRow("upper case") << "<HTML><BODY class=\"x\">Hi</BODY></HTML>" << "<BODY class=\"x\">Hi</BODY";
    // With no body element, or one that is not closed, the text comes back whole.
    QTest::newRow("no body") << "<p>Hi</p>" << "<p>Hi</p>";
    QTest::newRow("no closing tag") << "<body>Hi" << "<body>Hi";
}

void tst_OvApplication::htmlBodyOf()
{
    QFETCH(QString, html);
    QFETCH(QString, body);
    QCOMPARE(::htmlBodyOf(html), body);
}

void tst_OvApplication::clipboardHtmlBecomesPlainText()
{
    // The clipboard takes ownership in setMimeData(), so the test must not delete the object.
    auto *data = new QMimeData;
    data->setHtml("<p><b>Bold</b> words</p>");
    // A second format with different words shows that the result is built from the HTML and that
    // the old plain text is dropped.
    data->setText("other");
    QApplication::clipboard()->setMimeData(data);

    QVERIFY(convertClipboardHtmlToPlainText());

    const QMimeData *now = QApplication::clipboard()->mimeData();
    QCOMPARE(now->html(), QString("Bold words"));
    QCOMPARE(now->formats(), QStringList({"text/html"}));
}

void tst_OvApplication::clipboardWithoutHtmlStaysAlone()
{
    QApplication::clipboard()->setText("plain only");
    // The address is compared, not just the content: putting equal data back would also count as a
    // change.
    const QMimeData *before = QApplication::clipboard()->mimeData();
    QVERIFY(convertClipboardHtmlToPlainText());
    QCOMPARE(QApplication::clipboard()->mimeData(), before);
    QCOMPARE(QApplication::clipboard()->text(), QString("plain only"));
}

void tst_OvApplication::startMode_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("desktop");
    // The rows agree with reading the value as a number and testing it for non-zero: "01" gives 1
    // and starts on the desktop, while "desktop" and an empty value give 0.
    QTest::newRow("empty, the default") << "" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("leading zero") << "01" << true;
    QTest::newRow("not a number") << "desktop" << false;
}

void tst_OvApplication::startMode()
{
    QFETCH(QString, value);
    QFETCH(bool, desktop);
    OvSetting *setting = OvSettings::settings()->appStartMode;
    // The settings are shared by the whole process, so the value is kept and put back for the
    // tests that follow.
    const QVariant before = setting->get();
    setting->set(value);
    QCOMPARE(OvApplication::startsInDesktopMode(), desktop);
    setting->set(before);
}

// A port named in the preferences reports the device going on and off.
void tst_OvApplication::portChangeWatchesTheNewPortsDsr()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SocatPtyPair pair;
    // The application opens the "program" end, so the test needs no real serial hardware.
    pair.start(folder.filePath("program"), folder.filePath("device"));
    OvSetting *portName = OvSettings::settings()->appPortName;
    const QVariant configured = portName->get();
    {
        // The inner block ends the capture and the faked line before the configured port is opened
        // again.
        DebugLines lines;
        portName->set(folder.filePath("program"));
        OvApplication::application()->reopenSerialPort();
        QVERIFY2(lines.contains("port open OK"), qPrintable(lines.text()));
        fakeDsr = 1;
        // The macro keeps the event loop turning for up to five seconds, which gives the
        // application time to notice the changed line.
        QTRY_VERIFY_WITH_TIMEOUT(lines.contains("device was turned on"), 5000);
        fakeDsr = 0;
        QTRY_VERIFY_WITH_TIMEOUT(lines.contains("device was turned off"), 5000);
    }
    // Back on the configured port, which does not exist here.
    portName->set(configured);
    OvApplication::application()->reopenSerialPort();
}

// Written by hand because QTEST_MAIN would create its own QApplication, and a process can have
// just one.
int main(int argc, char *argv[])
{
    // Must come before the application exists, so that the paths it asks for lead to the test
    // locations and not to the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    int code = 0;
    {
        // The block destroys the test object first and then the application, both before the
        // process returns its code.
        OvApplication app("tst_OvApplication", argc, argv);
        tst_OvApplication test;
        code = QTest::qExec(&test, argc, argv);
    }
    return code;
}

#include "tst_OvApplication.moc"
