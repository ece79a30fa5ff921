#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "importexport/OvExportDocument.h"

using namespace OvImportExportTest;

// The built program on a real X server, started as a file manager starts it
// with a zipped document: it imports the document and shows its first page.
class tst_OvImportOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startedWithADocumentShowsItsFirstPage();

private:
    static QString run(const QString &tool, const QStringList &arguments, bool *ok = nullptr);
    // The share of the screen's pixels that are the picture's red.
    static double redShare(const QImage &shot);
    // The folders of the documents the program stored whose name is name.
    static QStringList storedDocuments(const QString &name);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvImportOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    // This test's own repository (test mode) is not the program's.
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

QString tst_OvImportOnScreen::run(const QString &tool, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    const bool finished = process.waitForFinished(30000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

double tst_OvImportOnScreen::redShare(const QImage &shot)
{
    qint64 red = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                ++red;
        }
    }
    return double(red) / ((shot.width() / 2) * (shot.height() / 2));
}

QStringList tst_OvImportOnScreen::storedDocuments(const QString &name)
{
    QStringList folders;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"metadata.rdf"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (readBytes(file).contains(">" + name.toUtf8() + "<"))
            folders << QFileInfo(file).path();
    }
    return folders;
}

void tst_OvImportOnScreen::startedWithADocumentShowsItsFirstPage()
{
    // A document whose first page is mostly a red picture, zipped.
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Red lesson"), 2, false);
    QVERIFY(document);
    OvGraphicsScene *first = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    QVERIFY(first);
    first->addPixmap(picture(Qt::red, QSize(700, 500)), nullptr, QPointF(-350, -250));
    first->setModified(true);
    QVERIFY(OvPersistenceManager::instance()->persistDocumentScene(document, first, 0));
    const QString archive = mTemp.path() + "/Red lesson.ovz";
    OvExportDocument exporter;
    QVERIFY(exporter.exportDocumentToFile(document, archive));
    QVERIFY(storedDocuments("Red lesson").isEmpty());

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), {archive});
    QVERIFY(program.waitForStarted());
    QString window;
    for (int i = 0; i < 600 && window.isEmpty(); ++i) {
        QTest::qWait(100);
        QVERIFY(program.state() == QProcess::Running);
        window = run("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"});
    }
    QVERIFY2(!window.isEmpty(), "no visible main window");
    // The board lays itself out and paints before it is read back.
    QTest::qWait(1500);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("import-on-screen.png")));
    const double share = redShare(shot);
    QVERIFY2(share > 0.1, qPrintable(QString("red covers %1 of the screen").arg(share)));
    QCOMPARE(storedDocuments("Red lesson").size(), 1);

    run("xdotool", {"windowfocus", window});
    run("xdotool", {"key", "alt+F4"});
    QVERIFY(program.waitForFinished(30000));
}

QTEST_MAIN(tst_OvImportOnScreen)
#include "tst_OvImportOnScreen.moc"
