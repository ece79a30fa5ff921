/*
 * Packs all documents below a folder of the document tree into one .ovx archive, where each
 * document lies in a top-level folder named like its folder on disk. The set comes from an index
 * given to persistIndex(), from a document given to exportDocument(), or from the tree selection
 * if that document is null. Three documents are made once and shared by the tests, so a test that
 * changed one would affect those after it. The archives are read back with outside tools.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvExportDocumentSetAdaptor.h"

using namespace OvImportExportTest;

class tst_OvExportDocumentSetAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void documentsBelowAFolder();
    void oneDocument();
    void selectedFolderWithoutDocument();
    void nothingSelected();
    void emptyFolderGivesAnEmptyArchive();
    void appliesToFolders();

private:
    // The top-level names of an archive's entries, and whether every entry
    // is a deflated file.
    static QSet<QString> topFolders(const QString &archive, bool *allDeflatedFiles);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    OvDocumentProxy *mA = nullptr;
    OvDocumentProxy *mB = nullptr;
    OvDocumentProxy *mC = nullptr;
    // Path relative to the folder of mA, with forward slashes, so it fits both the document and
    // its unpacked copy.
    QString mOrphan;
};

void tst_OvExportDocumentSetAdaptor::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    // "Sets" holds A, B and the folder "Sub", which holds C. The parent of A therefore gives a set
    // of three, and the parent of C a set of one.
    mA = makeDocument(QStringLiteral("Sets"), QStringLiteral("A"), 2, true);
    mB = makeDocument(QStringLiteral("Sets"), QStringLiteral("B"), 1, false);
    mC = makeDocument(QStringLiteral("Sets/Sub"), QStringLiteral("C"), 1, false);
    QVERIFY(mA && mB && mC);
    // Sets are written as they stand: no media are removed.
    mOrphan = QStringLiteral("images/%1.png").arg(QUuid::createUuid().toString());
    writeBytes(mA->persistencePath() + "/" + mOrphan, "no page shows this");
}

void tst_OvExportDocumentSetAdaptor::init()
{
    mEnvironment->reset();
    OvSettings::settings()->exportLastExportFilePath->set(mTemp.path());
}

// Writes through the pointer in every case, so callers pass a variable even if they only want the
// names. An archive without entries gives an empty set and leaves the flag true.
QSet<QString> tst_OvExportDocumentSetAdaptor::topFolders(const QString &archive, bool *allDeflatedFiles)
{
    QSet<QString> tops;
    *allDeflatedFiles = true;
    for (const QJsonValue &value : pythonEntries(archive)) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value("name").toString();
        // The part before the first slash: "x/images/y.png" gives "x". A name without a slash is
        // returned whole.
        tops.insert(name.section('/', 0, 0));
        // An entry passes if it is deflated (method 8), is no folder entry and lies inside a
        // folder. "x/page001.svg" can pass; "x/" and a bare "page001.svg" cannot.
        if (entry.value("method").toInt() != 8 || name.endsWith('/') || !name.contains('/'))
            *allDeflatedFiles = false;
    }
    return tops;
}

void tst_OvExportDocumentSetAdaptor::documentsBelowAFolder()
{
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    const QModelIndex folder = model->indexForProxy(mA).parent();
    const QString archive = mTemp.path() + "/sets.ovx";
    OvExportDocumentSetAdaptor exporter;
    // Takes the index and the path directly, so no save dialog has to be answered.
    QVERIFY(exporter.persistIndex(folder, archive));

    QByteArray out;
    QCOMPARE(run(tool("unzip"), {"-t", archive}, &out), 0);
    bool deflatedFiles = false;
    QSet<QString> expected;
    // The folder's name on disk is expected, not the document's title.
    for (OvDocumentProxy *document : {mA, mB, mC})
        expected.insert(QFileInfo(document->persistencePath()).fileName());
    // C is found at the top level like A and B, although it lies one folder deeper in the tree:
    // "Sub" leaves no trace in the paths.
    QCOMPARE(topFolders(archive, &deflatedFiles), expected);
    QVERIFY(deflatedFiles);
    QCOMPARE(run(tool("unzip"), {"-q", archive, "-d", mTemp.path() + "/sets"}), 0);
    for (OvDocumentProxy *document : {mA, mB, mC}) {
        const QString unpacked = mTemp.path() + "/sets/" + QFileInfo(document->persistencePath()).fileName();
        QCOMPARE(filesBelow(unpacked), filesBelow(document->persistencePath()));
    }
    // Checked separately, because the comparison above would also hold if the export had deleted
    // the picture from the document and so from both sides.
    QVERIFY(QFileInfo::exists(mTemp.path() + "/sets/" + QFileInfo(mA->persistencePath()).fileName() + "/" + mOrphan));
}

void tst_OvExportDocumentSetAdaptor::oneDocument()
{
    const QString archive = mTemp.path() + "/one.ovx";
    OvExportDocumentSetAdaptor exporter;
    QCOMPARE(answerSaveDialog(archive, [&] { exporter.exportDocument(mB); }), QStringLiteral("B.ovx"));
    // Unlike the export of a single document as .ovz, a set reports no pages, only the start and
    // the end.
    QCOMPARE(mEnvironment->board.messages, QStringList({"Exporting document...", "Export successful."}));
    bool deflatedFiles = false;
    QCOMPARE(topFolders(archive, &deflatedFiles), QSet<QString>{QFileInfo(mB->persistencePath()).fileName()});
}

void tst_OvExportDocumentSetAdaptor::selectedFolderWithoutDocument()
{
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    // With no document passed, the exporter has only this selection to go by.
    mEnvironment->board.selectedTreeIndex = model->indexForProxy(mC).parent();
    const QString archive = mTemp.path() + "/deeper set.ovx";
    OvExportDocumentSetAdaptor exporter;
    // The folder's name is proposed.
    QCOMPARE(answerSaveDialog(archive, [&] { exporter.exportDocument(nullptr); }), QStringLiteral("Sub.ovx"));
    bool deflatedFiles = false;
    const QStringList tops = topFolders(archive, &deflatedFiles).values();
    // Only C: its neighbours one level up, A and B, must not come along.
    QCOMPARE(tops, QStringList{QFileInfo(mC->persistencePath()).fileName()});
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export successful."));
}

void tst_OvExportDocumentSetAdaptor::nothingSelected()
{
    // Sets no selection itself and depends on the reset in init() to start without the one made by
    // the test before.
    OvExportDocumentSetAdaptor exporter;
    // The text must match exactly and be announced beforehand; the test fails if it is not
    // printed.
    QTest::ignoreMessage(QtDebugMsg, "failed to export");
    // No dialog is answered here, so the export has to give up before it asks for a file name.
    exporter.exportDocument(nullptr);
    // The single line shows that the opening "Exporting document..." is not sent when there is
    // nothing to export.
    QCOMPARE(mEnvironment->board.messages, QStringList{"Failed to export..."});
}

void tst_OvExportDocumentSetAdaptor::emptyFolderGivesAnEmptyArchive()
{
    OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    const QModelIndex empty = model->goTo(QStringLiteral("Nothing here"));
    QVERIFY(empty.isValid());
    const QString archive = mTemp.path() + "/empty.ovx";
    OvExportDocumentSetAdaptor exporter;
    // A folder without documents counts as success: the call returns true and leaves a readable
    // archive with no entries.
    QVERIFY(exporter.persistIndex(empty, archive));
    QVERIFY(QFileInfo::exists(archive));
    QVERIFY(pythonEntries(archive).isEmpty());
}

void tst_OvExportDocumentSetAdaptor::appliesToFolders()
{
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    const QModelIndex document = model->indexForProxy(mA);
    OvExportDocumentSetAdaptor exporter;
    // The reverse of the .ovz exporter: folders are accepted and documents refused. This concerns
    // the tree index only, as exportDocument() still takes a single document in oneDocument().
    QVERIFY(exporter.appliesTo(document.parent()));
    QVERIFY(!exporter.appliesTo(document));
    QVERIFY(!exporter.appliesTo(QModelIndex()));
}

// QTEST_MAIN supplies main() with the application object. The .moc file has to be included because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_OvExportDocumentSetAdaptor)
#include "tst_OvExportDocumentSetAdaptor.moc"
