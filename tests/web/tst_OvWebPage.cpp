#include "OvFixtureServer.h"
#include "web/OvWebPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebFrame>

class tst_OvWebPage : public QObject
{
    Q_OBJECT

private slots:
    void sameUserAgentForEveryAddress();
    void consoleMessagesReachTheLog();
};

namespace {

// The User-Agent header the fixture server received for the page's request.
QString receivedUserAgent(OvWebPage &page, const QUrl &url)
{
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(url);
    if (!loaded.wait(10000))
        return QStringLiteral("(no answer)");
    const QJsonObject echo = QJsonDocument::fromJson(page.mainFrame()->toPlainText().toUtf8()).object();
    for (const QJsonValue &header : echo.value(QStringLiteral("headers")).toArray())
        if (header.toArray().at(0).toString().compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0)
            return header.toArray().at(1).toString();
    return QString();
}

QStringList logged;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

} // namespace

void tst_OvWebPage::sameUserAgentForEveryAddress()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    OvWebPage page;
    page.networkAccessManager()->setProxy(QNetworkProxy::NoProxy);
    const QString first = receivedUserAgent(page, server.url("/echo/first"));
    QVERIFY(!first.isEmpty());
    QCOMPARE(receivedUserAgent(page, server.url("/echo/second?x=1")), first);
    QCOMPARE(receivedUserAgent(page, server.url("/echo/third", "127.0.0.2")), first);
    QCOMPARE(page.mainFrame()->evaluateJavaScript("navigator.userAgent").toString(), first);
}

void tst_OvWebPage::consoleMessagesReachTheLog()
{
    QTemporaryDir lesson;
    QFile script(lesson.filePath("lesson.js"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The engine names the file and line of an error (a console.log call
    // reaches the page without them).
    script.write("var a = 1;\n\nnoSuchFunction();\n");
    script.close();
    QFile html(lesson.filePath("page.html"));
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write("<html><head><script src=\"lesson.js\"></script></head></html>");
    html.close();

    OvWebPage page;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(QUrl::fromLocalFile(lesson.filePath("page.html")));
    QVERIFY(loaded.wait(10000));
    qInstallMessageHandler(previous);
    const QString expected = QStringLiteral("JavaScript> ReferenceError: Can't find variable: noSuchFunction (%1:3)")
                                 .arg(QUrl::fromLocalFile(lesson.filePath("lesson.js")).toString());
    QVERIFY2(logged.contains(expected), qPrintable(logged.join('\n')));
}

QTEST_MAIN(tst_OvWebPage)
#include "tst_OvWebPage.moc"
