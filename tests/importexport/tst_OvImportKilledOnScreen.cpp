#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "iwb/OvCFFAdaptor.h"

using namespace OvImportExportTest;

namespace {

const QString lesson = QStringLiteral("Killed lesson");
const int pageCount = 40;
// A handout whose pages are made one by one behind the first on the board.
const QString handout = QStringLiteral("Killed handout");
const int handoutPageCount = 80;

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

// The documents of that name the program stored with all their pages.
int wholeDocuments(const QString &name, int pages)
{
    int whole = 0;
    for (const QString &folder : OvProgramOnScreen::storedDocuments(name))
        whole += QDir(folder).entryList({QStringLiteral("page*.svg")}, QDir::Files).size() == pages ? 1 : 0;
    return whole;
}

} // namespace

// The built program started with an IWB package or a PDF file, as a file
// manager starts it, and killed at moments all through the import: the next
// start shows no document of the file and leaves nothing of the import behind.
class tst_OvImportKilledOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedImportLeavesNoDocument_data();
    void killedImportLeavesNoDocument();

private:
    // Removes the documents of that name the program stored.
    static void forgetImported(const QString &name);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    QString mPackage;
    QString mHandout;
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

    QList<OvPdfFixture::Page> pages;
    for (int page = 0; page < handoutPageCount; ++page)
        pages.append({QSizeF(595, 842), {QRectF(60, 60 + page % 600, 200, 40)}, 0});
    mHandout = mTemp.filePath(handout + QStringLiteral(".pdf"));
    QVERIFY(OvPdfFixture::write(mHandout, pages));
}

void tst_OvImportKilledOnScreen::cleanupTestCase()
{
    OvPersistenceManager::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvImportKilledOnScreen::forgetImported(const QString &name)
{
    for (const QString &folder : OvProgramOnScreen::storedDocuments(name))
        QDir(folder).removeRecursively();
}

void tst_OvImportKilledOnScreen::killedImportLeavesNoDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pages");
    QTest::newRow("IWB package") << mPackage << lesson << pageCount;
    QTest::newRow("many-page PDF") << mHandout << handout << handoutPageCount;
}

void tst_OvImportKilledOnScreen::killedImportLeavesNoDocument()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(int, pages);
    const auto wholeDocuments = [&] { return ::wholeDocuments(name, pages); };
    // Started as a file manager starts it, the program imports the file.
    const auto startImport = [&file](QProcess &program) {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), {file});
        return program.waitForStarted();
    };
    // A whole import first, to learn how long one takes here: timed by the
    // document alone, as the kills below are, and not by the waits for the
    // window at rest, which on a quick import end well after it.
    qint64 whole = 0;
    {
        ProgramRun program;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(startImport(program));
        QVERIFY2(OvProgramOnScreen::waitFor([&] { return wholeDocuments() == 1; }, 120000),
                 "the whole import stored no document");
        whole = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(workInProgress().isEmpty(), 30000);
        const QString window =
            OvProgramOnScreen::runTool("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"})
                .section('\n', 0, 0);
        QVERIFY2(!window.isEmpty(), "no visible main window");
        QVERIFY(OvProgramOnScreen::quit(program, window));
    }
    forgetImported(name);
    qDebug() << "a whole import took" << whole << "ms";

    int cutShort = 0;
    for (const qreal share : {0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.95}) {
        {
            ProgramRun program;
            QVERIFY(startImport(program));
            // The moment of the kill is the point of the test, not a wait.
            QTest::qWait(int(whole * share));
            program.kill();
            QVERIFY(program.waitForFinished());
        }
        // The document is in the repository whole, or not at all.
        const QStringList stored = OvProgramOnScreen::storedDocuments(name);
        const bool finished = !stored.isEmpty();
        QVERIFY2(!finished || (stored.size() == 1 && wholeDocuments() == 1),
                 qPrintable(QString("killed at %1 of the import, a part of the file stands as a document")
                                .arg(share)));
        if (!finished && !workInProgress().isEmpty())
            ++cutShort;
        ProgramRun program;
        const QString window = OvProgramOnScreen::startProgram(program, {});
        QVERIFY2(!window.isEmpty(), "no visible main window after the kill");
        OvProgramOnScreen::runTool("xdotool", {"windowfocus", "--sync", window});
        QVERIFY(OvProgramOnScreen::quit(program));
        QVERIFY2(OvProgramOnScreen::storedDocuments(name).size() == (finished ? 1 : 0),
                 qPrintable(QString("killed at %1 of the import, the next start shows the file").arg(share)));
        QVERIFY2(workInProgress().isEmpty(), qPrintable(workInProgress().join(", ")));
        forgetImported(name);
    }
    // Enough of the kills came while the import was still going on.
    QVERIFY2(cutShort >= 3, qPrintable(QString("%1 kills cut an import short").arg(cutShort)));
}

QTEST_MAIN(tst_OvImportKilledOnScreen)
#include "tst_OvImportKilledOnScreen.moc"
