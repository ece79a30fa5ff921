#include "OvProgramOnScreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>
#include <QVBoxLayout>

using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::keyboardOnScreen;
using OvProgramOnScreen::keyboardSize;
using OvProgramOnScreen::keyCentre;
using OvProgramOnScreen::runTool;

namespace {

// A click as a hand gives it: onto the point, a moment, press and release.
void tap(const QPoint &point)
{
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
    QTest::qWait(60);
    runTool("xdotool", {"click", "1"});
    OvProgramOnScreen::settle();
}

// Clicks the keys named by the words of keys, in order.
void typeOn(const QPoint &origin, const QString &keys)
{
    for (const QString &name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        tap(keyCentre(origin, name));
}

} // namespace

// The built program on a real X server: a teacher switches on the on-screen
// keyboard from the stylus palette, writes into a text item on the board
// with it in Polish (with Alt), French (a dead key) and Russian, choosing the
// layouts from the keyboard's menu, and finds the text stored after a
// restart; then, over the desktop, the same keys type into another
// program's window, which keeps the focus throughout.
class tst_OvKeyboardOnScreen : public QObject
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

    void writesIntoATextItemInThreeLayouts();
    void typesIntoAnotherProgramsWindow();
    void aTextBoxJustMadeTakesTheKeys();

private:
    // Starts the program and switches the keyboard on with the stylus
    // palette's button; returns the keyboard's top left corner and, in
    // textTool, the text tool's button. A step that fails fails the test.
    static void startWithTheKeyboard(QProcess &program, QString *window, QPoint *origin, QPoint *textTool);
    // Chooses the layout of the flag from the layout key's menu.
    static void chooseLayout(const QPoint &origin, const QString &flag);
};

void tst_OvKeyboardOnScreen::startWithTheKeyboard(QProcess &program, QString *window, QPoint *origin,
                                                  QPoint *textTool)
{
    *window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window->isEmpty(), "no visible main window");
    runTool("xdotool", {"windowfocus", *window});
    QImage shot = OvProgramOnScreen::grabScreen();
    const QRect bottom(0, shot.height() - 160, shot.width(), 160);
    const QPoint button = findPicture(shot, QStringLiteral(":/images/extraPalette/keyboard.png"), bottom);
    QVERIFY2(!button.isNull(), "no keyboard button on the stylus palette");
    *textTool = findPicture(shot, QStringLiteral(":/images/stylusPalette/text.png"), bottom);
    QVERIFY2(!textTool->isNull(), "no text tool on the stylus palette");
    QVERIFY2(keyboardOnScreen(shot, QRect(0, 80, shot.width(), button.y() - 120)).isEmpty(),
             "a keyboard before it was asked for");

    tap(button);
    OvProgramOnScreen::settle();
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, "keyboard-shown.png");
    const QRect keyboard = keyboardOnScreen(shot, QRect(0, 80, shot.width(), button.y() - 120));
    QVERIFY2(!keyboard.isEmpty(), "the keyboard button shows no keyboard");
    QCOMPARE(keyboard.size(), keyboardSize);
    // In the middle of the board.
    QVERIFY(qAbs(keyboard.center().x() - shot.width() / 2) < 20);
    *origin = keyboard.topLeft();
}

void tst_OvKeyboardOnScreen::chooseLayout(const QPoint &origin, const QString &flag)
{
    const QPoint layoutKey = keyCentre(origin, QStringLiteral("layout"));
    const QRect menu(layoutKey - QPoint(60, 60), QSize(260, 260));
    // A busy program may show the menu late, or take a tap that came while
    // it was busy as none: the user waits, and taps once more if nothing
    // opens.
    QImage shot;
    QPoint entry;
    for (int tapCount = 0; tapCount < 2 && entry.isNull(); ++tapCount) {
        tap(layoutKey);
        QElapsedTimer waited;
        waited.start();
        do {
            QTest::qWait(200);
            shot = OvProgramOnScreen::grabScreen();
            entry = findPicture(shot, flag, menu & shot.rect(), QSize(16, 16));
        } while (entry.isNull() && waited.elapsed() < 4000);
    }
    OvProgramOnScreen::saveShot(shot, "keyboard-layout-menu.png");
    QVERIFY2(!entry.isNull(), qPrintable("no entry with the flag " + flag + " in the layout menu"));
    tap(entry);
    OvProgramOnScreen::settle();
}

void tst_OvKeyboardOnScreen::writesIntoATextItemInThreeLayouts()
{
    QString window;
    QPoint origin;
    QPoint textTool;
    {
        ProgramRun program;
        startWithTheKeyboard(program, &window, &origin, &textTool);
        if (QTest::currentTestFailed())
            return;
        // A text zone above the keyboard; the new text item has the focus.
        tap(textTool);
        OvProgramOnScreen::drag({QPoint(380, 140), QPoint(500, 170), QPoint(700, 220), QPoint(780, 240)});

        // The first start's layout is Polish: Alt gives its letters.
        typeOn(origin, "37 25 alt 37 alt 21 alt 33 alt 39 space 29 alt 15 alt 26 33 alt 25 space 31 25 alt 38 alt 42");
        // French: the circumflex waits for the e.
        chooseLayout(origin, QStringLiteral(":/images/flags/fr.png"));
        typeOn(origin, "space 23 15 17 16 15");
        chooseLayout(origin, QStringLiteral(":/images/flags/ru.png"));
        typeOn(origin, "space shift 29 30 41 27 17 42");
        OvProgramOnScreen::settle();
        OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(), "keyboard-typed.png");
        QVERIFY(OvProgramOnScreen::quit(program));
    }

    const QString text = QStringLiteral("zażółć gęślą jaźń être Привет");
    const QString stored = "//*[local-name()='itemTextContent'][contains(., '" + text + "')]";
    QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), stored), 1);

    // A new start shows the page again; quitting keeps the text.
    {
        ProgramRun program;
        QVERIFY(!OvProgramOnScreen::startProgram(program, {}).isEmpty());
        QVERIFY(OvProgramOnScreen::quit(program));
    }
    pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), stored), 1);
}

void tst_OvKeyboardOnScreen::typesIntoAnotherProgramsWindow()
{
    // Another program's window with a text field.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    auto *field = new QLineEdit(&other);
    (new QVBoxLayout(&other))->addWidget(field);
    other.setGeometry(60, 60, 400, 80);

    QString window;
    QPoint origin;
    QPoint textTool;
    ProgramRun program;
    startWithTheKeyboard(program, &window, &origin, &textTool);
    if (QTest::currentTestFailed())
        return;
    // The keyboard goes along over the desktop.
    runTool("xdotool", {"key", "ctrl+shift+h"});
    OvProgramOnScreen::settle();
    QImage shot = OvProgramOnScreen::grabScreen();
    const QRect keyboard = keyboardOnScreen(shot, QRect(0, 80, shot.width(), shot.height() - 260));
    OvProgramOnScreen::saveShot(shot, "keyboard-over-the-desktop.png");
    QVERIFY2(!keyboard.isEmpty(), "no keyboard over the desktop");
    origin = keyboard.topLeft();

    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    const QString otherId = QString::number(other.winId());
    runTool("xdotool", {"windowfocus", "--sync", otherId});
    field->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), OvProgramOnScreen::deadline(10000));

    // Typing, the user chooses the Russian layout from the keyboard's menu.
    chooseLayout(origin, QStringLiteral(":/images/flags/ru.png"));
    QCOMPARE(runTool("xdotool", {"getwindowfocus"}), otherId);
    typeOn(origin, "1 2 space shift 29 30 41 27 17 42");
    QTRY_COMPARE_WITH_TIMEOUT(field->text(), QStringLiteral("12 Привет"), OvProgramOnScreen::deadline(5000));
    QCOMPARE(runTool("xdotool", {"getwindowfocus"}), otherId);
    QVERIFY(field->hasFocus());
}

// On a page read back with a text box on it, of two pages, a box made with
// the text tool takes the letters and spaces typed next: none goes to the
// older box, and no space turns the page, which would take the new box away.
void tst_OvKeyboardOnScreen::aTextBoxJustMadeTakesTheKeys()
{
    const auto typeIntoANewBox = [](QProcess &program, const QPoint &at, const QString &keys) {
        QString window;
        QPoint origin;
        QPoint textTool;
        startWithTheKeyboard(program, &window, &origin, &textTool);
        if (QTest::currentTestFailed())
            return;
        chooseLayout(origin, QStringLiteral(":/images/flags/en.png"));
        tap(textTool);
        tap(at);
        typeOn(origin, keys);
        QTest::qWait(500);
    };
    const QString older = "//*[local-name()='itemTextContent'][contains(., 'qwe')]";
    const QString newer = "//*[local-name()='itemTextContent'][contains(., 'zx cv')]";
    {
        ProgramRun program;
        typeIntoANewBox(program, QPoint(150, 400), "13 14 15");
        if (QTest::currentTestFailed())
            return;
        // A second page after this one, where a space would lead.
        runTool("xdotool", {"key", "Insert"});
        runTool("xdotool", {"key", "Home"});
        QTest::qWait(500);
        QVERIFY(OvProgramOnScreen::quit(program));
    }
    {
        ProgramRun program;
        typeIntoANewBox(program, QPoint(150, 650), "37 38 space 39 40");
        if (QTest::currentTestFailed())
            return;
        OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(), "keyboard-new-box.png");
        QVERIFY(OvProgramOnScreen::quit(program));
    }

    int pagesWithTheOlderBox = 0;
    for (const QString &page : OvProgramOnScreen::storedPages()) {
        if (OvProgramOnScreen::xpathCount(page, older) != 1)
            continue;
        ++pagesWithTheOlderBox;
        QVERIFY2(OvProgramOnScreen::xpathCount(page, newer) == 1,
                 "the keys typed after the restart missed the box just made");
    }
    QVERIFY2(pagesWithTheOlderBox == 1, "the keys typed first missed the box just made");
}

QTEST_MAIN(tst_OvKeyboardOnScreen)
#include "tst_OvKeyboardOnScreen.moc"
