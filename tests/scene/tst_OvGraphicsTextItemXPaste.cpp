// Pasting into a text item from another program through the X clipboard.
#include "OvInkTestSupport.h"

#include "scene/OvGraphicsTextItem.h"

#include <QClipboard>
#include <QGraphicsSceneContextMenuEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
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
};

void tst_OvGraphicsTextItemXPaste::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "this test needs an X server (xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xclip").isEmpty(), "the tool \"xclip\" is needed (package xclip)");
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsTextItemXPaste::foreignHtmlPastesAsPlainText_data()
{
    QTest::addColumn<bool>("contextMenuFirst");
    QTest::newRow("paste key") << false;
    // The context menu reduces the clipboard before its Paste entry can run.
    QTest::newRow("context menu") << true;
}

void tst_OvGraphicsTextItemXPaste::foreignHtmlPastesAsPlainText()
{
    QFETCH(bool, contextMenuFirst);
    mEnvironment->reset();
    OvGraphicsScene scene(nullptr, false);
    auto *item = new OvGraphicsTextItem;
    scene.addItem(item, true);

    // xclip keeps serving the selection until this program takes it over.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "text/html", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write("<b>x</b>");
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished());
    QTRY_COMPARE(QApplication::clipboard()->mimeData()->html(), QString("<b>x</b>"));

    if (contextMenuFirst) {
        QGraphicsSceneContextMenuEvent menu(QEvent::GraphicsSceneContextMenu);
        // The text's own menu runs modally; it is closed as soon as it shows.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(10);
        scene.sendEvent(item, &menu);
        closer.stop();
        QTRY_COMPARE(QApplication::clipboard()->mimeData()->html(), QString("x"));
    }
    scene.setFocusItem(item);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&scene, &paste);

    QCOMPARE(item->toPlainText(), QString("x"));
    QTextCursor probe(item->document());
    probe.setPosition(1);
    QVERIFY(probe.charFormat().fontWeight() != QFont::Bold);
}

QTEST_MAIN(tst_OvGraphicsTextItemXPaste)
#include "tst_OvGraphicsTextItemXPaste.moc"
