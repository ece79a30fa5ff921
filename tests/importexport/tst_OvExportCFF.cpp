/*
 * Exports documents to IWB files and checks three results: the file written, the status messages
 * and the window that lists warnings. A subclass with a replaced convert() supplies chosen
 * warnings; the other tests run OvExportCFF's own conversion. The environment has to exist before
 * the first document is made, and it is reset before each test because the messages are compared
 * as whole lists or by their last entry. Warning windows outlive an export, so the tests that look
 * at them also close them.
 */
#include <QtTest>

#include <QApplication>
#include <QPlainTextEdit>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvExportCFF.h"
#include "palettes/OvMessagesDialog.h"

using namespace OvImportExportTest;

namespace {

// In place of the IWB converter: writes the package and reports the
// warnings it is given.
class ConvertingExporter : public OvExportCFF
{
public:
    QStringList warnings;
    QString from;

protected:
    bool convert(const QString &documentFolder, const QString &filePath, QStringList &messages) override
    {
        // Kept so that the test can compare it with the document's persistence path.
        from = documentFolder;
        messages = warnings;
        QFile package(filePath);
        // "package" is 7 bytes long, so a short write counts as a failed conversion. The file is
        // closed when the local QFile goes out of scope, so the bytes can be read back afterwards.
        return package.open(QIODevice::WriteOnly) && package.write("package") == 7;
    }
};

// Returns one string for each text box in the visible message windows, and an empty list if there
// is no such window. Reading also closes the windows, so a second call does not report the same
// warnings again.
QStringList shownWarnings()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<OvMessagesDialog *>(widget);
        if (!window || !window->isVisible())
            continue;
        for (const QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>())
            texts << box->toPlainText();
        // close() hides the window at once, while deleteLater() waits for the event loop. Until
        // then the isVisible() test above skips it.
        window->close();
        window->deleteLater();
    }
    return texts;
}

} // namespace

class tst_OvExportCFF : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void warningsAreListedAfterTheExport_data();
    void warningsAreListedAfterTheExport();
    void writesAPackage();
    void windowKeepsTurningDuringALargeExport();
    void failureIsExplained();
    void appliesToDocuments();

private:

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    // Made once in initTestCase(), used by several tests and not deleted here.
    OvDocumentProxy *mDocument = nullptr;
};

void tst_OvExportCFF::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    mDocument = makeDocument(QString(), QStringLiteral("Whiteboard"), 1, false);
    QVERIFY(mDocument);
}

void tst_OvExportCFF::init()
{
    mEnvironment->reset();
    OvSettings::settings()->exportLastExportFilePath->set(mTemp.path());
}

void tst_OvExportCFF::warningsAreListedAfterTheExport_data()
{
    QTest::addColumn<QStringList>("warnings");
    // The row names also become file names, "none.iwb" and "two.iwb", so they must differ and be
    // valid in a path.
    QTest::newRow("none") << QStringList();
    QTest::newRow("two") << QStringList({"Unknown element skipped", "Picture too large"});
}

void tst_OvExportCFF::warningsAreListedAfterTheExport()
{
    QFETCH(QStringList, warnings);
    ConvertingExporter exporter;
    exporter.warnings = warnings;
    const QString file = mTemp.path() + "/" + QTest::currentDataTag() + ".iwb";
    // The returned text is the name the dialog proposed, made of the document's name and the
    // extension. The file is written to the path given as the answer.
    QCOMPARE(answerSaveDialog(file, [&] { exporter.exportDocument(mDocument); }), QStringLiteral("Whiteboard.iwb"));
    QCOMPARE(exporter.from, mDocument->persistencePath());
    QCOMPARE(readBytes(file), QByteArray("package"));
    // Something left out is no plain success.
    const QString done = warnings.isEmpty() ? "Export successful." : "Export finished with warnings.";
    // No page lines are expected here, because the replaced convert() reports no progress.
    QCOMPARE(mEnvironment->board.messages, QStringList({"Exporting document...", done}));
    QCOMPARE(shownWarnings(), warnings);
}

void tst_OvExportCFF::writesAPackage()
{
    OvExportCFF exporter;
    const QString file = mTemp.path() + "/real.iwb";
    answerSaveDialog(file, [&] { exporter.exportDocument(mDocument); });
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Exporting document...", "Exporting Page 1 of 1", "Export successful."}));
    // unzip -t reads every entry and checks its checksum; it returns 0 only if the whole archive
    // is in order.
    QCOMPARE(run(tool("unzip"), {"-t", file}), 0);
    QVERIFY(shownWarnings().isEmpty());
}

void tst_OvExportCFF::windowKeepsTurningDuringALargeExport()
{
    // Enough ink that converting the document takes seconds.
    constexpr int pageCount = 60;
    OvDocumentProxy *large = makeInkDocument(QStringLiteral("Large"), pageCount);
    QVERIFY(large);

    // The window's own timer counts the turns of its event loop.
    QElapsedTimer clock;
    // Starts at 0, as the clock does, so the wait before the first timeout is counted too.
    qint64 lastTurn = 0;
    qint64 longestWait = 0;
    QTimer turns;
    turns.setInterval(20);
    connect(&turns, &QTimer::timeout, [&] {
        // The gap since the previous timeout, normally near the interval of 20 ms. With timeouts
        // at 40 ms and 1900 ms the gap is 1860 ms, which breaks the limit of 1500 ms below.
        longestWait = qMax(longestWait, clock.elapsed() - lastTurn);
        lastTurn = clock.elapsed();
    });
    OvExportCFF exporter;
    const QString file = mTemp.path() + "/large.iwb";
    clock.start();
    turns.start();
    answerSaveDialog(file, [&] { exporter.exportDocument(large); });
    turns.stop();
    // A standstill that lasts until the export returns is followed by no timeout, so the last gap
    // is added by hand.
    longestWait = qMax(longestWait, clock.elapsed() - lastTurn);

    QVERIFY2(longestWait < 1500, qPrintable(QStringLiteral("the window stood still for %1 ms of %2 ms")
                                                .arg(longestWait)
                                                .arg(clock.elapsed())));
    // Every page is said as it is done, the document's own first page too,
    // then the end.
    const int pages = QDir(large->persistencePath()).entryList({QStringLiteral("page???.svg")}).size();
    // Each question mark stands for one character, so page001.svg matches and
    // page001.thumbnail.jpg does not. The 60 ink pages and the first page make 61.
    QCOMPARE(pages, pageCount + 1);
    QStringList expected{"Exporting document..."};
    for (int index = 1; index <= pages; ++index)
        expected << QStringLiteral("Exporting Page %1 of %2").arg(index).arg(pages);
    expected << "Export successful.";
    // The whole list is compared, so a page left out, repeated or out of order fails: 1 opening
    // line, 61 page lines and 1 closing line, 63 in all.
    QCOMPARE(mEnvironment->board.messages, expected);
    QCOMPARE(run(tool("unzip"), {"-t", file}), 0);
}

void tst_OvExportCFF::failureIsExplained()
{
    // A page cut off in the middle.
    OvDocumentProxy *damaged = makeDocument(QString(), QStringLiteral("Damaged"), 2, false);
    QVERIFY(damaged);
    // The text ends inside a tag, so it is not well-formed XML and no parser can read it to the
    // end.
    writeBytes(damaged->persistencePath() + "/page001.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><ima");
    OvExportCFF exporter;
    const QString file = mTemp.path() + "/damaged.iwb";
    answerSaveDialog(file, [&] { exporter.exportDocument(damaged); });
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export failed."));
    QVERIFY(!QFileInfo::exists(file));
    const QStringList shown = shownWarnings();
    // QCOMPARE leaves the test on a mismatch, so first() below is not called on an empty list.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains("could not be read"), qPrintable(shown.first()));
}

void tst_OvExportCFF::appliesToDocuments()
{
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    const QModelIndex document = model->indexForProxy(mDocument);
    OvExportCFF exporter;
    QVERIFY(exporter.appliesTo(document));
    // The parent index is the folder that holds the document; this exporter takes only the
    // document itself.
    QVERIFY(!exporter.appliesTo(document.parent()));
    QCOMPARE(exporter.fileExtension(), QStringLiteral(".iwb"));
}

QTEST_MAIN(tst_OvExportCFF)
#include "tst_OvExportCFF.moc"
