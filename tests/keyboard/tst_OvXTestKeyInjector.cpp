#include "OvProgramOnScreen.h"

#include "keyboard/platform/OvKeyInjector.h"
#include "keyboard/platform/OvXTestKeyInjector.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QtTest>

#include <X11/Xlib.h>

#include <memory>

namespace {

// How many keys of the display's keyboard mapping have the keysym.
int keysBoundTo(unsigned long keysym)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    KeySym *mapping = XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
    int bound = 0;
    for (int key = 0; key <= maxKeycode - minKeycode; ++key) {
        bool types = false;
        for (int level = 0; level < perKeycode; ++level)
            types = types || mapping[key * perKeycode + level] == keysym;
        bound += types ? 1 : 0;
    }
    XFree(mapping);
    XCloseDisplay(display);
    return bound;
}

} // namespace

// Keys typed through XTest on a real X server: they reach the window that
// has the focus as the characters and keys asked for, in every layout's
// alphabet, and the keyboard mapping is left as it was found.
class tst_OvXTestKeyInjector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void charactersReachTheFocusedWindow_data();
    void charactersReachTheFocusedWindow();
    void controlKeys();
    void anotherClientSeesTheCharacter();
    void spareKeysAreGivenBackAfterAPause();

private:
    void type(const QString &text);

    std::unique_ptr<QPlainTextEdit> mTarget;
    std::unique_ptr<OvKeyInjector> mInjector;
};

void tst_OvXTestKeyInjector::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xev"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    mTarget = std::make_unique<QPlainTextEdit>();
    mTarget->setWindowTitle(QStringLiteral("typing target"));
    mTarget->setGeometry(100, 100, 500, 300);
    mTarget->show();
    QVERIFY(QTest::qWaitForWindowExposed(mTarget.get()));
    // No window manager gives the focus: the target takes it as a user
    // would by clicking it.
    bool ok = false;
    OvProgramOnScreen::runTool("xdotool", {"windowfocus", "--sync", QString::number(mTarget->winId())}, &ok);
    QVERIFY(ok);
    QTRY_VERIFY(mTarget->hasFocus());
    mInjector = OvKeyInjector::createForDisplay();
    QVERIFY(dynamic_cast<OvXTestKeyInjector *>(mInjector.get()));
}

void tst_OvXTestKeyInjector::init()
{
    mTarget->clear();
}

void tst_OvXTestKeyInjector::type(const QString &text)
{
    for (QChar character : text)
        mInjector->typeCodeUnit(character.unicode());
}

void tst_OvXTestKeyInjector::charactersReachTheFocusedWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "keyboard 1";
    QTest::newRow("shifted") << "Shift+1 = !";
    QTest::newRow("Polish") << "zażółć gęślą jaźń ZAŻÓŁĆ";
    QTest::newRow("French") << "être ÿ à ç";
    QTest::newRow("German") << "Größe ^`´°§";
    QTest::newRow("Russian") << "Привет, ёж";
    QTest::newRow("one character again and again") << "ąąąąą";
}

void tst_OvXTestKeyInjector::charactersReachTheFocusedWindow()
{
    QFETCH(QString, text);
    type(text);
    QTRY_COMPARE(mTarget->toPlainText(), text);
}

void tst_OvXTestKeyInjector::controlKeys()
{
    type(QStringLiteral("ab"));
    for (int key : {OvKeyInjector::Backspace, OvKeyInjector::Space, OvKeyInjector::Tab, OvKeyInjector::Enter})
        mInjector->tapVirtualKey(key);
    type(QStringLiteral("ą"));
    QTRY_COMPARE(mTarget->toPlainText(), QStringLiteral("a \t\ną"));
}

void tst_OvXTestKeyInjector::anotherClientSeesTheCharacter()
{
    // xev, an X client of its own, listens to the target's keys.
    QProcess xev;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xev.setProcessEnvironment(environment);
    xev.start(QStandardPaths::findExecutable("xev"),
              {"-id", QString::number(mTarget->winId()), "-event", "keyboard"});
    QVERIFY(xev.waitForStarted());
    QTest::qWait(500);
    type(QStringLiteral("ą"));
    QTRY_COMPARE(mTarget->toPlainText(), QStringLiteral("ą"));
    QString output;
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromUtf8(xev.readAllStandardOutput())).contains("KeyRelease"), 5000);
    xev.kill();
    xev.waitForFinished();
    QVERIFY2(output.contains(QStringLiteral("keysym 0x1000105")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("(c4 85) \"ą\"")), qPrintable(output));
}

void tst_OvXTestKeyInjector::spareKeysAreGivenBackAfterAPause()
{
    const unsigned long russianYo = 0x01000451;
    // The keys bound by the cases before are given back first.
    QTest::qWait(OvXTestKeyInjector::restoreDelayMs + 500);
    QCOMPARE(keysBoundTo(russianYo), 0);
    type(QStringLiteral("ё"));
    QTRY_COMPARE(mTarget->toPlainText(), QStringLiteral("ё"));
    QCOMPARE(keysBoundTo(russianYo), 1);
    QTest::qWait(OvXTestKeyInjector::restoreDelayMs + 500);
    QCOMPARE(keysBoundTo(russianYo), 0);
    // Typed again later, the character finds a key again.
    type(QStringLiteral("ё"));
    QTRY_COMPARE(mTarget->toPlainText(), QStringLiteral("ёё"));
}

QTEST_MAIN(tst_OvXTestKeyInjector)
#include "tst_OvXTestKeyInjector.moc"
