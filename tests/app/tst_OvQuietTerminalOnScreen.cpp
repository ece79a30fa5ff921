#include "OvProgramOnScreen.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::runTool;

// The built program on a real X server, started as a teacher starts it,
// without any logging rules: a start, a stroke, a few words typed into a
// text box and quitting print nothing on the terminal.
class tst_OvQuietTerminalOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        for (const char *tool : {"xdotool", "xmllint"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    }

    void aSessionOfDrawingAndTypingPrintsNothing();
};

void tst_OvQuietTerminalOnScreen::aSessionOfDrawingAndTypingPrintsNothing()
{
    ProgramRun program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test runner switches every category on for the tests that read them.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    program.setProcessEnvironment(environment);
    const QString window = OvProgramOnScreen::startProgram(program, {}, QProcess::MergedChannels);
    QVERIFY2(!window.isEmpty(), "no visible main window");
    runTool("xdotool", {"windowfocus", "--sync", window});

    // The pen is the first start's tool.
    OvProgramOnScreen::drag({QPoint(300, 400), QPoint(400, 450), QPoint(500, 500), QPoint(600, 520)});

    QImage shot = OvProgramOnScreen::grabScreen();
    const QPoint textTool = OvProgramOnScreen::findPicture(shot, QStringLiteral(":/images/stylusPalette/text.png"),
                                                           QRect(0, shot.height() - 160, shot.width(), 160));
    QVERIFY2(!textTool.isNull(), "no text tool on the stylus palette");
    OvProgramOnScreen::click(textTool);
    OvProgramOnScreen::drag({QPoint(380, 180), QPoint(500, 210), QPoint(700, 250), QPoint(780, 270)});
    runTool("xdotool", {"type", "--delay", "40", "quiet words"});
    OvProgramOnScreen::settle();
    OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(), "quiet-session.png");
    QVERIFY(OvProgramOnScreen::quit(program));

    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    QVERIFY(OvProgramOnScreen::xpathCount(pages.first(), "//*[local-name()='polygon']") > 0);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(),
                                           "//*[local-name()='itemTextContent'][contains(., 'quiet words')]"),
             1);
    const QString printed = QString::fromLocal8Bit(program.readAll());
    QVERIFY2(printed.isEmpty(), qPrintable(printed));
}

QTEST_MAIN(tst_OvQuietTerminalOnScreen)
#include "tst_OvQuietTerminalOnScreen.moc"
