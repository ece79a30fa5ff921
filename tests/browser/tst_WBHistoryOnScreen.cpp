/*
 * Drives a history menu and an eliding label with input sent from a separate xdotool process, so
 * clicks, keys and resizes reach the widgets through the X server. The tool is looked up once in
 * initTestCase, and the later calls depend on that path. Each test builds its own window at the
 * top left of the screen, waits until it is exposed, sends input and then polls for the effect,
 * because the input arrives asynchronously. The history test follows one choice down to the
 * openUrl signal; the label test compares pixels with those of a plain QLabel.
 */
#include <QtTest>

#include "OvProgramOnScreen.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/OvSettings.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBHistoryMenu.h"
#include "browser/WBSqueezeLabel.h"

// The history menu and the eliding label on a real X screen, used with the
// mouse and keyboard through xdotool as a user would; the screens are left
// as pictures in the build folder for a person to look at.
class tst_WBHistoryOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void visitOfAnEarlierDayChosenFromItsFolder();
    void labelElidesAsTheWindowNarrows();

private:
    void xdotool(const QStringList &arguments);

    QString mXdotoolPath;
    QProcess mXdotool;
};

void tst_WBHistoryOnScreen::initTestCase()
{
    // xdotool speaks to X11 only, so with another platform plugin the run ends here; a failure in
    // initTestCase skips the tests that follow.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    mXdotoolPath = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!mXdotoolPath.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    // Test mode has to be on before the settings are first touched, so that standard paths lead to
    // test folders and not to the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
}

// A failed check in here returns from this function only: the test is marked as failed, but its
// caller goes on to the next line.
void tst_WBHistoryOnScreen::xdotool(const QStringList &arguments)
{
    mXdotool.start(mXdotoolPath, arguments);
    QVERIFY(mXdotool.waitForStarted());
    // Polling keeps this program's event loop running while xdotool works. A blocking wait would
    // stall the windows that have to react, and with --sync the tool itself waits for an effect.
    QTRY_COMPARE_WITH_TIMEOUT(mXdotool.state(), QProcess::NotRunning, OvProgramOnScreen::deadline(10000));
    QCOMPARE(mXdotool.exitCode(), 0);
}

void tst_WBHistoryOnScreen::visitOfAnEarlierDayChosenFromItsFolder()
{
    WBHistoryManager *history = WBBrowserWindow::historyManager();
    const QDate today = QDate::currentDate();
    // The second visit is a minute newer than the first, so it must head yesterday's folder.
    const QDateTime yesterday(today.addDays(-1), QTime(12, 0));
    history->addEntry(WBHistoryItem("http://older.test/first", yesterday, "Older first"));
    history->addEntry(WBHistoryItem("http://older.test/second", yesterday.addSecs(60), "Older second"));
    // Sixteen visits are one more than the fifteen shown at the top. They lie at 00:01 to 00:16,
    // so number 16 with the long title comes first and "Today 1" alone is left for the folder.
    for (int n = 1; n <= 16; ++n) {
        const QString title = n == 16 ? "A title far too long for any menu " + QString(80, 'w') + " that ends here"
                                      : QString("Today %1").arg(n);
        history->addEntry(WBHistoryItem(QString("http://today.test/%1").arg(n),
                                        QDateTime(today, QTime(0, 0)).addSecs(60 * n), title));
    }

    QWidget window;
    window.setWindowTitle("History");
    auto *button = new QPushButton("History", &window);
    auto *menu = new WBHistoryMenu(button);
    // Popped up without a nested event loop, so that the test goes on.
    connect(button, &QPushButton::clicked, menu,
            [button, menu]() { menu->popup(button->mapToGlobal(button->rect().bottomLeft())); });
    button->move(20, 20);
    window.resize(400, 120);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy opened(menu, &WBHistoryMenu::openUrl);

    // A click on the button opens the menu.
    const QPoint centre = button->mapToGlobal(button->rect().center());
    // With --sync the click waits until the pointer has arrived, so it lands on the button.
    xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), OvProgramOnScreen::deadline(10000));
    QTest::qWait(200);
    OvProgramOnScreen::grabWidget(menu, "historyMenu");
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    // Fifteen visits, one separator and two day folders make 18 entries. The separator has index
    // 15, which puts the first folder at 16.
    QCOMPARE(texts.size(), 15 + 1 + 2);
    QVERIFY(texts.first().startsWith("A title far too long"));
    QVERIFY(texts.first().contains(QChar(0x2026)));
    QCOMPARE(texts.at(16), QString("Earlier Today"));

    // Up goes to the last entry, yesterday's folder; Right opens it and
    // Return takes its newest visit.
    QMenu *folder = menu->actions().last()->menu();
    // The delay between the keys lets the menu act on Up before Right arrives.
    xdotool({"key", "--delay", "100", "Up", "Right"});
    QTRY_VERIFY_WITH_TIMEOUT(folder->isVisible(), OvProgramOnScreen::deadline(10000));
    QTest::qWait(200);
    OvProgramOnScreen::grabWidget(folder, "historyMenuFolder");
    QCOMPARE(folder->actions().size(), 2);
    QCOMPARE(folder->actions().first()->text(), QString("Older second"));
    xdotool({"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, OvProgramOnScreen::deadline(10000));
    // The polling above stops at the first signal; the pause and the second count would catch
    // another signal for the same choice.
    QTest::qWait(200);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toUrl(), QUrl("http://older.test/second"));
    QVERIFY(!menu->isVisible());
}

void tst_WBHistoryOnScreen::labelElidesAsTheWindowNarrows()
{
    const QString name = "lecture-notes-of-the-third-term-with-all-the-exercises-and-their-answers.pdf";
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new WBSqueezeLabel(&window);
    label->setText(name);
    // The Ignored policy makes the layout disregard the label's width hint, so a long text cannot
    // keep the window from shrinking to 180 pixels.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label);
    window.resize(800, 30);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString id = QString::number(window.winId());

    for (const int width : {800, 180}) {
        xdotool({"windowsize", "--sync", id, QString::number(width), "30"});
        QTRY_COMPARE_WITH_TIMEOUT(window.width(), width, OvProgramOnScreen::deadline(10000));
        QTest::qWait(200);
        const QString expected = label->fontMetrics().elidedText(name, Qt::ElideMiddle, label->width());
        // Makes sure that the two widths test different cases: the whole name fits at 800 and is
        // cut at 180.
        QCOMPARE(expected == name, width == 800);
        QLabel reference(expected);
        reference.resize(label->size());
        const QImage onScreen = OvProgramOnScreen::grabWidget(&window, QString("squeezeLabel%1").arg(width)).copy(label->geometry());
        // QTest compares the format of images as well as their pixels, so the reference is brought
        // to RGB32 first.
        QCOMPARE(onScreen, reference.grab().toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(label->text(), name);
    }
}

// The test class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(tst_WBHistoryOnScreen)
#include "tst_WBHistoryOnScreen.moc"
