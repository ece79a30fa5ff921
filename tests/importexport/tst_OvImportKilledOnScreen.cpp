#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "iwb/OvCFFAdaptor.h"

using namespace OvImportExportTest;

namespace {

const QString lesson = QStringLiteral("Killed lesson");
const int pageCount = 40;

// Folders below root (the program's data or its temporary folder) whose
// names begin with prefix.
QStringList foldersBelow(const QString &root, const QString &prefix)
{
    QStringList found;
    QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().startsWith(prefix))
            found << path;
    }
    return found;
}

// What an import leaves while it runs: the package unpacked in the
// temporary folder, the document read beside the repository's documents.
QStringList workInProgress()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return foldersBelow(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                        QStringLiteral("Tremando IWB unpack "))
           + foldersBelow(environment.value("XDG_DATA_HOME"), QStringLiteral(".import "));
}

// The documents of the package the program stored with all its pages.
int wholeDocuments()
{
    int whole = 0;
    for (const QString &folder : OvProgramOnScreen::storedDocuments(lesson))
        whole += QDir(folder).entryList({QStringLiteral("page*.svg")}, QDir::Files).size() == pageCount ? 1 : 0;
    return whole;
}

} // namespace

// The built program started with an IWB package, as a file manager starts
// it, and killed at moments all through the import: the next start shows
// no document of the package and leaves nothing of the import behind.
class tst_OvImportKilledOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedImportLeavesNoDocument();

private:
    // Removes the documents of the package the program stored.
    static void forgetImported();

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    QString mPackage;
};

void tst_OvImportKilledOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    tool(QStringLiteral("xdotool"));
    // This test's own repository (test mode) is not the program's.
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    // Pages of pictures that do not pack small: an import that takes a while.
    OvDocumentProxy *document = makeDocument(QString(), lesson + QStringLiteral(" source"), pageCount, false);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *page = persistence->loadDocumentScene(document, index);
        QVERIFY(page);
        QImage noise(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRandomGenerator::global()->generate() | 0xff000000u;
        }
        page->addPixmap(QPixmap::fromImage(noise), nullptr, QPointF(0, 0));
        page->setModified(true);
        QVERIFY(persistence->persistDocumentScene(document, page, index));
    }
    mPackage = mTemp.filePath(lesson + QStringLiteral(".iwb"));
    OvCFFAdaptor converter;
    QVERIFY(converter.convertOVZToIWB(document->persistencePath(), mPackage));
}

void tst_OvImportKilledOnScreen::cleanupTestCase()
{
    OvPersistenceManager::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvImportKilledOnScreen::forgetImported()
{
    for (const QString &folder : OvProgramOnScreen::storedDocuments(lesson))
        QDir(folder).removeRecursively();
}

void tst_OvImportKilledOnScreen::killedImportLeavesNoDocument()
{
    // A whole import first, to learn how long one takes here.
    qint64 whole = 0;
    {
        ProgramRun program;
        QElapsedTimer clock;
        clock.start();
        const QString window = OvProgramOnScreen::startProgram(program, {mPackage});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        QTRY_VERIFY_WITH_TIMEOUT(wholeDocuments() == 1, 120000);
        whole = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(workInProgress().isEmpty(), 30000);
        OvProgramOnScreen::runTool("xdotool", {"windowfocus", "--sync", window});
        QVERIFY(OvProgramOnScreen::quit(program));
    }
    forgetImported();
    qDebug() << "a whole import took" << whole << "ms";

    int cutShort = 0;
    for (const qreal share : {0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.95}) {
        {
            ProgramRun program;
            program.setProcessChannelMode(QProcess::ForwardedChannels);
            program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), {mPackage});
            QVERIFY(program.waitForStarted());
            // The moment of the kill is the point of the test, not a wait.
            QTest::qWait(int(whole * share));
            program.kill();
            QVERIFY(program.waitForFinished());
        }
        // The document is in the repository whole, or not at all.
        const QStringList stored = OvProgramOnScreen::storedDocuments(lesson);
        const bool finished = !stored.isEmpty();
        QVERIFY2(!finished || (stored.size() == 1 && wholeDocuments() == 1),
                 qPrintable(QString("killed at %1 of the import, a part of the package stands as a document")
                                .arg(share)));
        if (!finished && !workInProgress().isEmpty())
            ++cutShort;
        ProgramRun program;
        const QString window = OvProgramOnScreen::startProgram(program, {});
        QVERIFY2(!window.isEmpty(), "no visible main window after the kill");
        OvProgramOnScreen::runTool("xdotool", {"windowfocus", "--sync", window});
        QVERIFY(OvProgramOnScreen::quit(program));
        QVERIFY2(OvProgramOnScreen::storedDocuments(lesson).size() == (finished ? 1 : 0),
                 qPrintable(QString("killed at %1 of the import, the next start shows the package").arg(share)));
        QVERIFY2(workInProgress().isEmpty(), qPrintable(workInProgress().join(", ")));
        forgetImported();
    }
    // Enough of the kills came while the import was still going on.
    QVERIFY2(cutShort >= 3, qPrintable(QString("%1 kills cut an import short").arg(cutShort)));
}

QTEST_MAIN(tst_OvImportKilledOnScreen)
#include "tst_OvImportKilledOnScreen.moc"
