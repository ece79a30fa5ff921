#include "mainwindow/OvMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// Shows the frameless window on a real X server, looks at it with the X tools
// and leaves a screenshot in the build folder for a person to look at.
class tst_OvMainWindowOnScreen : public QObject
{
    Q_OBJECT
private slots:
    void shownWindow();

private:
    static QString runTool(const QString &tool, const QStringList &arguments);
    static QImage grab(QWidget &window, const QString &name);
};

// Takes the window's pixels from the X screen. The repaint sends them to the
// server before the screen is read back on the same connection.
QImage tst_OvMainWindowOnScreen::grab(QWidget &window, const QString &name)
{
    window.repaint();
    const QImage shot = window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height()).toImage();
    const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    if (!shot.save(file))
        return QImage();
    qInfo("screenshot: %s", qPrintable(file));
    return shot;
}

QString tst_OvMainWindowOnScreen::runTool(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is needed (scripts/packages.txt)").arg(tool)), __FILE__, __LINE__);
        return QString();
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()))),
                     __FILE__, __LINE__);
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void tst_OvMainWindowOnScreen::shownWindow()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_NativeWindow);
    window.move(0, 0);
    // The page navigator takes the page buttons onto a toolbar of its own.
    QToolBar pageNavigator;
    window.pagesAction = pageNavigator.addWidget(window.pagesButton);
    window.previousPageAction = pageNavigator.addWidget(window.previousPageButton);
    window.nextPageAction = pageNavigator.addWidget(window.nextPageButton);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString ids = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Tremando IWB$")});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ids.split(QLatin1Char('\n')).size(), 1);
    QCOMPARE(ids.toULongLong(), quint64(window.winId()));

    // Frameless: the Motif hints ask for no decorations at all.
    const QString hints = runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), ids, QStringLiteral("_MOTIF_WM_HINTS")});
    if (QTest::currentTestFailed())
        return;
    const QStringList fields = hints.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    QVERIFY2(fields.size() >= 3, qPrintable(hints));
    bool ok = false;
    QVERIFY2(fields.at(0).trimmed().toUInt(&ok, 16) & 0x2, qPrintable(hints));
    QCOMPARE(fields.at(2).trimmed().toUInt(&ok, 16), 0u);

    const QImage plainShot = grab(window, QStringLiteral("mainwindow-screenshot-plain.png"));
    // The program's style sheet gives the window the dark ground that the
    // buttons' light text is made for; look at the window under such a sheet too.
    qApp->setStyleSheet(QStringLiteral("QMainWindow, QToolBar { background-color: #3a3d41; border: none; }"));
    const QImage shot = grab(window, QStringLiteral("mainwindow-screenshot.png"));
    QVERIFY(!plainShot.isNull() && !shot.isNull());

    // Every toolbar row shows its buttons: the pixels of each board button hold
    // more than a flat fill.
    for (QToolBar *bar : {window.boardToolBar, window.webToolBar, window.documentToolBar}) {
        QVERIFY(bar->isVisible());
        QVERIFY(bar->height() > 0);
    }
    for (QToolButton *button : qAsConst(window.toolBarButtons)) {
        QVERIFY(button->isVisible());
        const QRect area(button->mapTo(&window, QPoint(0, 0)), button->size());
        QSet<QRgb> colours;
        const QImage part = shot.copy(area);
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x)
                colours.insert(part.pixel(x, y));
        }
        QVERIFY2(colours.size() > 8, qPrintable(button->objectName()));
    }
}

QTEST_MAIN(tst_OvMainWindowOnScreen)
#include "tst_OvMainWindowOnScreen.moc"
