/*
 * Checks that an archive holding several documents is unpacked into one folder per document. The
 * round trip goes through OvDocumentManager: a folder of the tree is exported, its documents are
 * deleted, and the archive is imported twice and placed in the tree. The other tests call
 * OvImportDocumentSetAdaptor directly with small files written for the purpose, and look at the
 * returned list of folders and at what lies below the destination. An archive that is refused or
 * cannot be opened gives an empty list, the same as one without entries.
 */
#include <QtTest>

#include <QRegularExpression>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportDocumentSetAdaptor.h"
#include "importexport/OvImportDocumentSetAdaptor.h"

using namespace OvImportExportTest;

namespace {

// Keeps the order of the list, so comparing the result with a sorted list also checks the order
// the importer returns.
QStringList names(const QList<QFileInfo> &folders)
{
    QStringList result;
    for (const QFileInfo &folder : folders)
        result << folder.fileName();
    return result;
}

// The names of the documents of a folder of the documents tree that are
// still there.
QStringList documentsIn(const QString &path)
{
    OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    QStringList result;
    for (const OvDocumentTreeNode *child : model->nodeFromIndex(model->goTo(path))->children()) {
        // A deleted document can leave its node behind without a proxy; such nodes are not
        // counted. Documents of the same name are listed once each, so the result can hold
        // duplicates.
        if (child->nodeType() == OvDocumentTreeNode::Document && child->proxyData())
            result << child->nodeName();
    }
    result.sort();
    return result;
}

} // namespace

class tst_OvImportDocumentSetAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void importsEachDocumentOnce();
    void emptyArchiveGivesNothing();
    void topLevelFilesAreIgnored();
    void refusedEntriesImportNothing_data();
    void refusedEntriesImportNothing();
    void notAnArchive();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvImportDocumentSetAdaptor::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    // Set once and not in init(), as no test in this class changes it.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

void tst_OvImportDocumentSetAdaptor::init()
{
    mEnvironment->reset();
}

void tst_OvImportDocumentSetAdaptor::importsEachDocumentOnce()
{
    // Two documents in a folder and a third in its subfolder, exported and
    // gone from the repository again.
    OvDocumentProxy *a = makeDocument(QStringLiteral("Lessons"), QStringLiteral("A"), 2, true);
    OvDocumentProxy *b = makeDocument(QStringLiteral("Lessons"), QStringLiteral("B"), 1, false);
    OvDocumentProxy *c = makeDocument(QStringLiteral("Lessons/Deeper"), QStringLiteral("C"), 1, false);
    QVERIFY(a && b && c);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    const QString archive = mTemp.path() + "/lessons.ovx";
    OvExportDocumentSetAdaptor exporter;
    // The index exported is the parent of A, the folder "Lessons". B comes along as its sibling,
    // and C through the subfolder "Deeper".
    QVERIFY(exporter.persistIndex(persistence->documentTreeModel()->indexForProxy(a).parent(), archive));
    QStringList original{QFileInfo(a->persistencePath()).fileName(), QFileInfo(b->persistencePath()).fileName(),
                         QFileInfo(c->persistencePath()).fileName()};
    // The imported folders are expected in the order of their names, without being sorted here
    // first.
    original.sort();
    const QString copies = mTemp.path() + "/originals";
    for (OvDocumentProxy *document : {a, b, c}) {
        // Copied before the deletion, under the same folder name, so that a folder in the
        // repository and its copy can be matched by name alone.
        QVERIFY(OvFileSystemUtils::copyDir(document->persistencePath(),
                                           copies + "/" + QFileInfo(document->persistencePath()).fileName()));
        persistence->deleteDocument(document);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString repository = OvSettings::userDocumentDirectory();
    const QStringList temporaries = temporaryEntries();

    const QList<QFileInfo> first = OvDocumentManager::instance()->importDocumentSet(archive, repository);
    QCOMPARE(names(first), original);
    for (const QString &name : original) {
        for (const QString &file : filesBelow(copies + "/" + name))
            QCOMPARE(readBytes(repository + "/" + name + "/" + file), readBytes(copies + "/" + name + "/" + file));
    }

    // Again: new names beside the first ones, which stay as they are.
    const QList<QFileInfo> second = OvDocumentManager::instance()->importDocumentSet(archive, repository);
    QCOMPARE(second.size(), 3);
    QSet<QString> all;
    for (const QFileInfo &folder : first + second) {
        QCOMPARE(folder.path(), repository);
        all.insert(folder.fileName());
    }
    // Three folders from each import make six different names in the set; a folder used twice
    // would make it smaller.
    QCOMPARE(all.size(), 6);
    for (const QString &name : original)
        QCOMPARE(filesBelow(repository + "/" + name), filesBelow(copies + "/" + name));
    QCOMPARE(temporaryEntries(), temporaries);

    // Each document finds its place in the tree by its own "Subject".
    persistence->createDocumentProxiesStructure(first + second, false);
    QCOMPARE(documentsIn(QStringLiteral("Lessons")), QStringList({"A", "A", "B", "B"}));
    QCOMPARE(documentsIn(QStringLiteral("Lessons/Deeper")), QStringList({"C", "C"}));
}

void tst_OvImportDocumentSetAdaptor::emptyArchiveGivesNothing()
{
    const QString archive = mTemp.path() + "/empty.ovx";
    // A valid archive without entries: it opens, so unlike in notAnArchive() no warning is
    // expected.
    writePythonArchive(archive, {});
    const QString destination = mTemp.path() + "/empty";
    QVERIFY(QDir().mkpath(destination));
    OvImportDocumentSetAdaptor importer;
    QVERIFY(importer.importDocumentSet(archive, destination).isEmpty());
    QVERIFY(filesBelow(destination).isEmpty());
}

void tst_OvImportDocumentSetAdaptor::topLevelFilesAreIgnored()
{
    // Written by a ZIP tool, with entries for the folders.
    const QString archive = mTemp.path() + "/tool.ovx";
    // Names ending in a slash are entries for folders and carry no data. "stray.txt" lies in no
    // folder, so it belongs to no document and must not be unpacked.
    writePythonArchive(archive, {{"stray.txt", "top"},
                                 {"Doc one/", QByteArray()},
                                 {"Doc one/metadata.rdf", "<rdf/>"},
                                 {"Doc one/images/", QByteArray()},
                                 {"Doc one/page001.svg", "<svg/>"}});
    const QString destination = mTemp.path() + "/tool";
    QVERIFY(QDir().mkpath(destination));
    OvImportDocumentSetAdaptor importer;
    QCOMPARE(names(importer.importDocumentSet(archive, destination)), QStringList{"Doc one"});
    QCOMPARE(filesBelow(destination), QStringList({"Doc one/metadata.rdf", "Doc one/page001.svg"}));
    // Checked on its own because the folder is empty, and the list of files above cannot show it.
    QVERIFY(QFileInfo(destination + "/Doc one/images").isDir());
}

void tst_OvImportDocumentSetAdaptor::refusedEntriesImportNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../x.svg";
    QTest::newRow("absolute") << "/x.svg";
    QTest::newRow("parent inside") << "Doc/../../x";
    QTest::newRow("parent, Windows separator") << "..\\x";
}

void tst_OvImportDocumentSetAdaptor::refusedEntriesImportNothing()
{
    QFETCH(QString, name);
    const QString archive = mTemp.path() + "/evil.ovx";
    // The first entry is a proper document. One refused entry has to fail the whole archive, so
    // "Doc" must not be left behind either.
    writePythonArchive(archive, {{"Doc/page001.svg", "<svg/>"}, {name, "outside"}});
    // The destination is one level deeper than the row's own folder. An entry such as
    // "Doc/../../x" would then land beside "documents", still inside that folder, where the search
    // below finds it.
    const QString destination = mTemp.path() + "/" + QTest::currentDataTag() + "/documents";
    QVERIFY(QDir().mkpath(destination));
    const QStringList temporaries = temporaryEntries();
    OvImportDocumentSetAdaptor importer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause: entry outside the folder: "));
    QVERIFY(importer.importDocumentSet(archive, destination).isEmpty());
    QVERIFY(filesBelow(QFileInfo(destination).path()).isEmpty());
    // The absolute name would land outside the folder searched above, so it needs a check of its
    // own.
    QVERIFY(!QFileInfo::exists("/x.svg"));
    QCOMPARE(temporaryEntries(), temporaries);
}

void tst_OvImportDocumentSetAdaptor::notAnArchive()
{
    const QString file = mTemp.path() + "/notes.ovx";
    writeBytes(file, "just text");
    OvImportDocumentSetAdaptor importer;
    // The text has to name zip.open(): plain text is turned down on opening, before there are any
    // entries to look at.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause zip.open\\(\\): "));
    QVERIFY(importer.importDocumentSet(file, mTemp.path()).isEmpty());
}

QTEST_MAIN(tst_OvImportDocumentSetAdaptor)
#include "tst_OvImportDocumentSetAdaptor.moc"
