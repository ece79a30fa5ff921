/*
 * Two widgets fetch the same address from a local server, and each must hand over a downloaded
 * file in a folder of its own. FileKeeper records the path that reaches handleFile(), and the test
 * polls that member until both downloads have ended. The progress bar is checked apart from any
 * finished transfer, by calling downloadProgress by name with chosen byte counts.
 */
#include "OvFixtureServer.h"
#include "app/OvSettings.h"
#include "web/OvWebPluginWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class tst_OvWebPluginWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadsIntoAFolderOfItsOwn();
    void progressBar();
};

namespace {

// Keeps the file it is handed.
class FileKeeper : public OvWebPluginWidget
{
public:
    using OvWebPluginWidget::OvWebPluginWidget;
    QString file;

protected:
    void paintEvent(QPaintEvent *) override {}
    void handleFile(const QString &filePath) override { file = filePath; }
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison with the expected bytes
    // fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_OvWebPluginWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
}

void tst_OvWebPluginWidget::downloadsIntoAFolderOfItsOwn()
{
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    FileKeeper first(server.url("/chain/0"));
    FileKeeper second(server.url("/chain/0"));
    QCOMPARE(first.title(), QStringLiteral("Loading..."));
    QProgressBar *bar = first.findChild<QProgressBar *>();
    QVERIFY(bar);
    QTRY_VERIFY_WITH_TIMEOUT(!first.file.isEmpty() && !second.file.isEmpty(), 10000);

    const QFileInfo firstFile(first.file);
    const QFileInfo secondFile(second.file);
    QCOMPARE(firstFile.fileName(), QStringLiteral("0"));
    QVERIFY(firstFile.absolutePath().contains(QRegularExpression("/OvWebPluginTemplate\\d+$")));
    QVERIFY(secondFile.absolutePath().contains(QRegularExpression("/OvWebPluginTemplate\\d+$")));
    // Both widgets load the same address, so only separate folders keep one download from
    // overwriting the other.
    QVERIFY(firstFile.absolutePath() != secondFile.absolutePath());
    QCOMPARE(contentOf(first.file), QByteArray("chain end"));
    QVERIFY(bar->isHidden());
}

void tst_OvWebPluginWidget::progressBar()
{
    FileKeeper widget(QUrl(QStringLiteral("http://127.0.0.1:9/never")));
    QProgressBar *bar = widget.findChild<QProgressBar *>();
    QVERIFY(bar);
    // A total of -1 stands for an unknown size: the range becomes 0 to 0, which Qt draws as a busy
    // bar. The second call, 30 of 120, must bring a normal range back.
    QVERIFY(QMetaObject::invokeMethod(&widget, "downloadProgress", Q_ARG(qint64, 10), Q_ARG(qint64, -1)));
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(bar->minimum(), 0);
    QVERIFY(QMetaObject::invokeMethod(&widget, "downloadProgress", Q_ARG(qint64, 30), Q_ARG(qint64, 120)));
    QCOMPARE(bar->maximum(), 120);
    QCOMPARE(bar->value(), 30);

}

QTEST_MAIN(tst_OvWebPluginWidget)
#include "tst_OvWebPluginWidget.moc"
