#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>

#include "../support/OvFixtureServer.h"
#include "app/OvSettings.h"
#include "browser/OvNetworkAccessManager.h"

// The network's questions on a real X screen, answered with the keyboard and
// the mouse through xdotool as a user would; the dialogs are left as
// screenshots in the build folder for a person to look at.
class tst_OvNetworkDialogsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginTypedByTheUser();
    void tlsQuestionAnsweredByTheUser();

private:
    // Once a visible modal widget of type W shows, starts xdotool with the
    // arguments made from it, without blocking its event loop.
    template<typename W>
    void whenShown(const std::function<QStringList(W *)> &arguments);
    QNetworkReply::NetworkError fetch(const QUrl &url, QByteArray *body = nullptr);
    void activate();

    QWidget mWindow;
    QProcess mXdotool;
    QTimer mPoll;
    QString mXdotoolPath;
};

void tst_OvNetworkDialogsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    mXdotoolPath = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!mXdotoolPath.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
    mWindow.setWindowTitle(QCoreApplication::applicationName());
    mWindow.resize(800, 600);
    mWindow.move(0, 0);
    mWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mWindow));
}

void tst_OvNetworkDialogsOnScreen::activate()
{
    mWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mWindow));
}

template<typename W>
void tst_OvNetworkDialogsOnScreen::whenShown(const std::function<QStringList(W *)> &arguments)
{
    mPoll.disconnect();
    connect(&mPoll, &QTimer::timeout, this, [this, arguments]() {
        auto *widget = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible() || !widget->isActiveWindow())
            return;
        mPoll.stop();
        widget->repaint();
        const QImage shot = widget->screen()->grabWindow(widget->winId()).toImage();
        shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(QString("%1.png").arg(QTest::currentTestFunction())));
        mXdotool.start(mXdotoolPath, arguments(widget));
    });
    mPoll.start(50);
}

QNetworkReply::NetworkError tst_OvNetworkDialogsOnScreen::fetch(const QUrl &url, QByteArray *body)
{
    QNetworkReply *reply = OvNetworkAccessManager::defaultAccessManager()->get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(30000);
    mXdotool.waitForFinished(10000);
    const QNetworkReply::NetworkError error = reply->error();
    if (body)
        *body = reply->readAll();
    delete reply;
    return error;
}

void tst_OvNetworkDialogsOnScreen::loginTypedByTheUser()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    activate();
    QString title;
    whenShown<QDialog>([&title](QDialog *dialog) {
        title = dialog->windowTitle();
        // The user name field has the focus: type it, go on to the password, confirm.
        return QStringList{"key", "--delay", "20", "a", "n", "n", "Tab", "p", "a", "space", "s", "s", "Return"};
    });
    QByteArray body;
    QCOMPARE(fetch(server.url("/auth?user=ann&password=pa%20ss"), &body), QNetworkReply::NoError);
    QCOMPARE(title, QString("Authentication Required"));
    QCOMPARE(mXdotool.exitCode(), 0);
    const QString authorization = OvFixtureServer::headers(QJsonDocument::fromJson(body).object()).value("authorization");
    QCOMPARE(authorization, QString("Basic " + QByteArray("ann:pa ss").toBase64()));
}

void tst_OvNetworkDialogsOnScreen::tlsQuestionAnsweredByTheUser()
{
    OvFixtureServer server(OvFixtureServer::Options::https());
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    // Enter takes the default answer, which keeps the errors.
    activate();
    whenShown<QMessageBox>([](QMessageBox *) { return QStringList{"key", "Return"}; });
    QCOMPARE(fetch(server.url("/echo")), QNetworkReply::SslHandshakeFailedError);

    // A click on "Yes" lets this and later requests to the server pass.
    activate();
    whenShown<QMessageBox>([](QMessageBox *box) {
        QPoint centre;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == "Yes")
                centre = button->mapToGlobal(button->rect().center());
        }
        return QStringList{"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"};
    });
    QCOMPARE(fetch(server.url("/echo")), QNetworkReply::NoError);
    activate();
    QCOMPARE(fetch(server.url("/echo?later")), QNetworkReply::NoError);
}

QTEST_MAIN(tst_OvNetworkDialogsOnScreen)
#include "tst_OvNetworkDialogsOnScreen.moc"
