// Pasting into a text item from another program through the X clipboard.
#include "OvInkTestSupport.h"
#include "OvProgramOnScreen.h"

#include "scene/OvGraphicsTextItem.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <QtTest>

class tst_OvGraphicsTextItemXPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void foreignHtmlPastesAsPlainText_data();
    void foreignHtmlPastesAsPlainText();

private:
    OvTestEnvironment *mEnvironment = nullptr;
    std::unique_ptr<QWidget> mWindow;
};

namespace {

// Asks the X server itself, through another client, so that this program
// handles no X event while it waits.
bool foreignClipboardOffersHtml()
{
    QProcess targets;
    targets.start("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    return targets.waitForFinished() && targets.readAllStandardOutput().contains("text/html");
}

// The text item's menu as the toolkit pops it up.
QMenu *shownTextMenu()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(widget);
        if (menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

} // namespace

void tst_OvGraphicsTextItemXPaste::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "this test needs an X server (xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xclip").isEmpty(), "the tool \"xclip\" is needed (package xclip)");
    mEnvironment = new OvTestEnvironment;
    // A shown window gives the toolkit a time from the X server, as the
    // board's window does; another program's copy comes later than it.
    mWindow = std::make_unique<QWidget>();
    mWindow->resize(100, 100);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void tst_OvGraphicsTextItemXPaste::foreignHtmlPastesAsPlainText_data()
{
    QTest::addColumn<bool>("contextMenu");
    // Whether the program can reach the X server through a connection of its
    // own, which gives the toolkit a time later than xclip's copy.
    QTest::addColumn<bool>("ownConnection");
    QTest::newRow("paste key") << false << true;
    // The context menu reduces the clipboard before its Paste entry can run.
    QTest::newRow("context menu") << true << true;
    // The clipboard stays xclip's: the paste still brings plain text.
    QTest::newRow("paste key, clipboard kept by xclip") << false << false;
    QTest::newRow("context menu, clipboard kept by xclip") << true << false;
}

void tst_OvGraphicsTextItemXPaste::foreignHtmlPastesAsPlainText()
{
    QFETCH(bool, contextMenu);
    QFETCH(bool, ownConnection);
    mEnvironment->reset();
    OvGraphicsScene scene(nullptr, false);
    auto *item = new OvGraphicsTextItem;
    scene.addItem(item, true);
    scene.setFocusItem(item);

    // xclip keeps serving the selection until this program takes it over.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "text/html", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write("<b>x</b>");
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished());
    // Nothing of this program runs until xclip holds the clipboard: the
    // toolkit's last X time is then older than xclip's copy.
    QElapsedTimer waited;
    waited.start();
    while (!foreignClipboardOffersHtml())
        QVERIFY2(waited.elapsed() < OvProgramOnScreen::deadline(10000), "xclip did not take the clipboard");

    const QByteArray display = qgetenv("DISPLAY");
    if (!ownConnection) {
        qputenv("DISPLAY", ":65000");
        QTest::ignoreMessage(QtWarningMsg, "QXcbClipboard::setMimeData: Cannot set X11 selection owner");
    }
    if (contextMenu) {
        QGraphicsSceneContextMenuEvent menuEvent(QEvent::GraphicsSceneContextMenu);
        scene.sendEvent(item, &menuEvent);
        QMenu *menu = shownTextMenu();
        QVERIFY(menu);
        QAction *paste = menu->findChild<QAction *>("edit-paste");
        QVERIFY(paste);
        QVERIFY(paste->isEnabled());
        paste->trigger();
        menu->close();
    } else {
        QKeyEvent pasteKey(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&scene, &pasteKey);
    }
    qputenv("DISPLAY", display);

    // Pastes elsewhere get the plain text too, where the clipboard was taken.
    QCOMPARE(QApplication::clipboard()->mimeData()->html(), QString(ownConnection ? "x" : "<b>x</b>"));

    QCOMPARE(item->toPlainText(), QString("x"));
    QTextCursor probe(item->document());
    probe.setPosition(1);
    QVERIFY(probe.charFormat().fontWeight() != QFont::Bold);
    // Giving the clipboard up spares the program the news of the next
    // xclip's copy, which would bring its time up to date.
    if (ownConnection)
        QApplication::clipboard()->clear();
}

QTEST_MAIN(tst_OvGraphicsTextItemXPaste)
#include "tst_OvGraphicsTextItemXPaste.moc"
