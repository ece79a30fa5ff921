/*
 * Packs single documents into .ovz archives and compares the result with the document's folder,
 * using outside ZIP tools so that the exporter is not its own judge. exportDocument() goes through
 * the save dialog and tells its outcome on the status line, while exportDocumentToFile() takes a
 * path and returns a bool. Each test makes its own document, since an export may remove unused
 * media from the folder and one test deletes a page. The archives share one temporary folder and
 * therefore have different names.
 */
#include <QtTest>

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvExportDocument.h"

using namespace OvImportExportTest;

namespace {

// Takes a file away once the packer has reached the second page: a file
// that cannot be read in the middle of an export.
class VanishingFileExport : public OvExportDocument
{
public:
    // Full path of the file to delete; it must be set before the export starts.
    QString victim;
    void reportProgress(const QString &name, int current, int total) override
    {
        // The count passed in starts at 0, though the status line shows it from 1: current 1 is
        // "Page 2 of 3". The file is removed before the base class is called.
        if (current == 1)
            QFile::remove(victim);
        OvExportDocument::reportProgress(name, current, total);
    }
};

} // namespace

class tst_OvExportDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exportsTheDocumentFolder();
    void namesAreUtf8AndFoldersLeaveNoEntries();
    void missingTargetFolderFails();
    void fileThatCannotBeAddedFailsTheExport();
    void appliesToDocumentsOnly();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvExportDocument::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvExportDocument::init()
{
    mEnvironment->reset();
    // Documents without title page number their pages from 001.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

void tst_OvExportDocument::exportsTheDocumentFolder()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Three pages"), 3, true);
    QVERIFY(document);
    const QString folder = document->persistencePath();
    const QStringList pictures = QDir(folder + "/images").entryList(QDir::Files);
    // Also guards pictures.first() further down, which needs a list that is not empty.
    QCOMPARE(pictures.size(), 1);
    // A new UUID as the name makes sure that no page can refer to this picture.
    const QString orphan = QStringLiteral("images/%1.png").arg(QUuid::createUuid().toString());
    writeBytes(folder + "/" + orphan, "no page shows this");

    const QString target = mTemp.path() + "/three.ovz";
    OvExportDocument exporter;
    QCOMPARE(answerSaveDialog(target, [&] { exporter.exportDocument(document); }), QStringLiteral("Three pages.ovz"));
    // The status line counts the pages from 1, then tells the end.
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Exporting document...", "Exporting Page 1 of 3", "Exporting Page 2 of 3",
                          "Exporting Page 3 of 3", "Export successful."}));
    // The unused picture is deleted from the document's own folder, not just left out of the
    // archive.
    QVERIFY(!QFileInfo::exists(folder + "/" + orphan));

    QByteArray out;
    QCOMPARE(run(tool("unzip"), {"-t", target}, &out), 0);
    QVERIFY2(out.contains("No errors detected"), out.constData());
    QCOMPARE(run(tool("zipinfo"), {"-1", target}, &out), 0);
    QStringList names = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    // Sorted because the order of entries in the archive is not part of the check.
    names.sort();
    // Eight names: the picture, the metadata, and a drawing and a thumbnail for each of three
    // pages. The orphan is not among them.
    QCOMPARE(names, QStringList({"images/" + pictures.first(), "metadata.rdf", "page001.svg",
                                 "page001.thumbnail.jpg", "page002.svg", "page002.thumbnail.jpg", "page003.svg",
                                 "page003.thumbnail.jpg"}));
    const QJsonArray entries = pythonEntries(target);
    QCOMPARE(entries.size(), names.size());
    for (const QJsonValue &entry : entries) {
        const QJsonObject e = entry.toObject();
        // Method 8 is deflate in the ZIP format; a file that was merely stored would have 0.
        QCOMPARE(e.value("method").toInt(), 8);
        QVERIFY(!e.value("name").toString().endsWith('/'));
        // Bit 11: the names are UTF-8.
        QVERIFY(e.value("flags").toInt() & 0x800);
    }
    // Each file as it is in the document.
    const QString unpacked = mTemp.path() + "/three";
    QCOMPARE(run(tool("unzip"), {"-q", target, "-d", unpacked}), 0);
    for (const QString &name : qAsConst(names))
        QCOMPARE(readBytes(unpacked + "/" + name), readBytes(folder + "/" + name));
}

void tst_OvExportDocument::namesAreUtf8AndFoldersLeaveNoEntries()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Names"), 1, false);
    QVERIFY(document);
    const QString folder = document->persistencePath();
    // Letters outside ASCII and a space, in a subfolder, test both the encoding and the path of an
    // entry.
    writeBytes(folder + "/files/Żółw ünï.txt", "turtle");
    writeBytes(folder + "/.hidden", "not packed");
    // An empty folder: a packer that wrote folder entries would add "videos/" to the names.
    QVERIFY(QDir().mkpath(folder + "/videos"));

    const QString target = mTemp.path() + "/names.ovz";
    OvExportDocument exporter;
    exporter.setShowStatusMessages(false);
    QVERIFY(exporter.exportDocumentToFile(document, target));
    // With status messages switched off, even the opening and closing lines stay away.
    QVERIFY(mEnvironment->board.messages.isEmpty());

    QStringList names;
    for (const QJsonValue &entry : pythonEntries(target))
        names << entry.toObject().value("name").toString();
    names.sort();
    // Neither ".hidden" nor any entry for "videos" appears among the four names.
    QCOMPARE(names, QStringList({"files/Żółw ünï.txt", "metadata.rdf", "page001.svg", "page001.thumbnail.jpg"}));
}

void tst_OvExportDocument::missingTargetFolderFails()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Nowhere"), 1, false);
    QVERIFY(document);
    const QString target = mTemp.path() + "/no such folder/nowhere.ovz";
    // Has to be in place before exportDocument(), which does not return while its modal dialog is
    // open.
    OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
        // Typed as it stands; the dialog's own checks would keep it open.
        typeFileName(dialog, target);
        // done() is protected in QFileDialog but public in QDialog, hence the cast. Being virtual,
        // it still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    });
    // Must be announced before the export. The test also fails if no such warning comes; the
    // pattern ends at the colon, so the cause itself may vary.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Export failed. Cause: zip.open\\(\\): "));
    OvExportDocument exporter;
    exporter.exportDocument(document);
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export failed."));
    QVERIFY(!QFileInfo::exists(target));
}

void tst_OvExportDocument::fileThatCannotBeAddedFailsTheExport()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Vanishing"), 3, false);
    QVERIFY(document);
    const QString target = mTemp.path() + "/vanishing.ovz";
    // An archive already at the target shows whether a failed export touches it.
    writeBytes(target, "the archive of last week");

    VanishingFileExport exporter;
    // The second page, as init() has the numbering start at 001. It is the one being reported when
    // the export deletes it.
    exporter.victim = document->persistencePath() + "/page002.svg";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Compression of file .*page002.svg.* failed"));
    QVERIFY(!exporter.exportDocumentToFile(document, target));
    // The earlier file stays as it was; no half archive takes its place.
    QCOMPARE(readBytes(target), QByteArray("the archive of last week"));
    // A temporary archive left beside the target under a name that begins with "vanishing" would
    // show up as a second entry.
    QCOMPARE(QDir(mTemp.path()).entryList({"vanishing*"}, QDir::Files | QDir::Hidden), QStringList({"vanishing.ovz"}));
}

void tst_OvExportDocument::appliesToDocumentsOnly()
{
    // Placed in a folder of its own, so that the parent index below stands for a real folder.
    OvDocumentProxy *document = makeDocument(QStringLiteral("Physics"), QStringLiteral("Waves"), 1, false);
    QVERIFY(document);
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    const QModelIndex documentIndex = model->indexForProxy(document);
    QVERIFY(documentIndex.isValid());
    OvExportDocument exporter;
    QVERIFY(exporter.appliesTo(documentIndex));
    QVERIFY(!exporter.appliesTo(documentIndex.parent()));
    // An invalid index, as when nothing is selected, is turned down as well.
    QVERIFY(!exporter.appliesTo(QModelIndex()));
}

QTEST_MAIN(tst_OvExportDocument)
#include "tst_OvExportDocument.moc"
