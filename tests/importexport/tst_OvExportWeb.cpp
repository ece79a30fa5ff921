/*
 * Checks the export of a document as a folder that a browser can open: a copy of the document's
 * files with an index.html among them, whose address is then opened. The export tests make a
 * document, answer the modal folder dialog and compare the files written, the messages on the
 * board and the addresses caught. File addresses go to a catcher from initTestCase() to
 * cleanupTestCase(), so no browser starts. init() empties the catcher and resets the environment,
 * which lets a test compare whole lists.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QFileDialog>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvExportWeb.h"

using namespace OvImportExportTest;

namespace {

// Takes the addresses the program would open in the system's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // setUrlHandler() finds this slot by the string "open", so its name and its single QUrl
    // parameter must change together with the call in initTestCase().
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class tst_OvExportWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void copiesTheDocumentAndAddsThePlayer();
    void keepsAnIndexTheDocumentHas();
    void failedCopyOpensNothing();
    void cancelledDialogDoesNothing();
    void appliesToDocumentsOnly();

private:
    // Exports through the folder dialog, answered with folder; the path
    // the export went to.
    QString exportThroughDialog(OvDocumentProxy *document, const QString &folder);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    UrlCatcher mCatcher;
};

void tst_OvExportWeb::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &mCatcher, "open");
}

void tst_OvExportWeb::cleanupTestCase()
{
    // The catcher is a member of the test object, so the handler is withdrawn while the object
    // still exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void tst_OvExportWeb::init()
{
    mEnvironment->reset();
    mCatcher.urls.clear();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    OvSettings::settings()->exportLastExportDirPath->set(mTemp.path());
}

QString tst_OvExportWeb::exportThroughDialog(OvDocumentProxy *document, const QString &folder)
{
    // The dialog is modal and blocks exportDocument(), so the answerer has to be in place before
    // the export starts.
    OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
        typeFileName(dialog, folder);
        // QFileDialog declares accept() protected; through QDialog it is public, and the virtual
        // call still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    OvExportWeb exporter;
    exporter.exportDocument(document);
    // Worked out from the document's name, not read back from the export: "Waves" exported to web
    // gives web/Waves.
    return folder + QLatin1Char('/') + document->name();
}

void tst_OvExportWeb::copiesTheDocumentAndAddsThePlayer()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Waves"), 2, true);
    QVERIFY(document);
    const QString folder = mTemp.filePath(QStringLiteral("web"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = exportThroughDialog(document, folder);

    // The document's files unchanged, and the page beside them.
    const QStringList original = filesBelow(document->persistencePath());
    QStringList expected = original;
    expected << QStringLiteral("index.html");
    // The lists are compared in order, and index.html sorts before page001.svg.
    expected.sort();
    QCOMPARE(filesBelow(target), expected);
    // Runs over the original files, since index.html has no counterpart in the document to compare
    // with.
    for (const QString &file : original)
        QCOMPARE(readBytes(target + "/" + file), readBytes(document->persistencePath() + "/" + file));

    QCOMPARE(mEnvironment->board.messages, (QStringList{"Exporting document...", "Export successful."}));
    QCOMPARE(mCatcher.urls, (QList<QUrl>{QUrl::fromLocalFile(target + "/index.html")}));

    // The browser's reading of the page: valid HTML whose first page is the
    // document's first page file.
    const QString index = target + "/index.html";
    QByteArray out;
    QCOMPARE(run(tool(QStringLiteral("xmllint")), {QStringLiteral("--html"), QStringLiteral("--noout"), index}, &out),
             0);
    QCOMPARE(out, QByteArray());
    // string() yields the first object's data attribute as plain text. The name is relative, so
    // the page file must lie beside index.html for the browser to find it.
    QCOMPARE(run(tool(QStringLiteral("xmllint")),
                 {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("string(//object[1]/@data)"),
                  index},
                 &out),
             0);
    QCOMPARE(out.trimmed(), QByteArray("page001.svg"));
    QVERIFY(QFile::exists(target + "/page001.svg"));
    QCOMPARE(run(tool(QStringLiteral("xmllint")),
                 {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("string(//title)"), index}, &out),
             0);
    QCOMPARE(out.trimmed(), QByteArray("Olvane"));
    // The copy is the user's to change.
    QVERIFY(QFileInfo(index).isWritable());
}

void tst_OvExportWeb::keepsAnIndexTheDocumentHas()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Own page"), 1, false);
    QVERIFY(document);
    // Written into the document's folder before the export, so the copy brings it along and the
    // player must not replace it.
    writeBytes(document->persistencePath() + "/index.html", "<p>the teacher's own</p>");
    const QString target = exportThroughDialog(document, mTemp.path());
    QCOMPARE(readBytes(target + "/index.html"), QByteArray("<p>the teacher's own</p>"));
    // The document's own index is opened just as a generated one is.
    QCOMPARE(mCatcher.urls.size(), 1);
}

void tst_OvExportWeb::failedCopyOpensNothing()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Inside"), 1, false);
    QVERIFY(document);
    // A copy into the document's own folder is refused.
    exportThroughDialog(document, document->persistencePath());
    QCOMPARE(mEnvironment->board.messages, (QStringList{"Exporting document...", "Export failed."}));
    QVERIFY(mCatcher.urls.isEmpty());
}

void tst_OvExportWeb::cancelledDialogDoesNothing()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Cancelled"), 1, false);
    QVERIFY(document);
    // The temporary folder is shared with the other tests, so the check is that nothing was added,
    // not that it is empty.
    const QStringList before = QDir(mTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    OvModalAnswerer<QFileDialog> answer([](QFileDialog *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    OvExportWeb exporter;
    exporter.exportDocument(document);
    // A null document must end quietly too: no message and no address.
    exporter.exportDocument(nullptr);
    QCOMPARE(QDir(mTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(mEnvironment->board.messages.isEmpty());
    QVERIFY(mCatcher.urls.isEmpty());
}

void tst_OvExportWeb::appliesToDocumentsOnly()
{
    OvExportWeb exporter;
    QCOMPARE(exporter.displayName(), QStringLiteral("Export to Web Browser"));
    QCOMPARE(exporter.fileExtension(), QString());
    QVERIFY(!exporter.appliesTo(QModelIndex()));
    OvDocumentProxy *document = makeDocument(QStringLiteral("Physics"), QStringLiteral("Applies"), 1, false);
    QVERIFY(document);
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    const QModelIndex documentIndex = model->indexForProxy(document);
    QVERIFY(documentIndex.isValid());
    QVERIFY(exporter.appliesTo(documentIndex));
    // The node above the document in the tree is valid but is not a document, so it is refused.
    QVERIFY(!exporter.appliesTo(documentIndex.parent()));
}

QTEST_MAIN(tst_OvExportWeb)
#include "tst_OvExportWeb.moc"
