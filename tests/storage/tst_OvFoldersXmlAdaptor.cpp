#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "OvStorageTestHelpers.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "storage/OvFoldersXmlAdaptor.h"

using namespace OvStorageTest;

namespace {

// Every folder of the tree as "/"-joined node names, depth first in row order.
QStringList folderPaths(const OvDocumentTreeModel &model, const QModelIndex &parent = QModelIndex(),
                        const QString &prefix = QString())
{
    QStringList paths;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (!model.isFolder(index))
            continue;
        const QString path = prefix + "/" + model.nodeNameList(parent).at(row);
        paths << path << folderPaths(model, index, path);
    }
    return paths;
}

const QStringList catalogs = {"/MyDocuments", "/MyDocuments/UntitledDocuments", "/Models", "/_Trash:"};

} // namespace

class tst_OvFoldersXmlAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void catalogsOnly();
    void roundTripKeepsEmptyFolders();
    void reading_data();
    void reading();
    void missingFileChangesNothing();
    void failedWriteLeavesOldFile();

private:
    QTemporaryDir mDir;
};

void tst_OvFoldersXmlAdaptor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_OvFoldersXmlAdaptor::catalogsOnly()
{
    const QString xmllint = tool("xmllint");
    if (xmllint.isEmpty())
        QFAIL("xmllint (Debian package libxml2-utils) is needed to check the folder tree file");
    OvDocumentTreeModel model;
    const QString path = mDir.filePath("catalogs.xml");
    QVERIFY(OvFoldersXmlAdaptor::write(&model, path));

    QVERIFY(!runTool(xmllint, {"--noout", path}).isNull());
    const auto xpath = [&](const QString &expression) {
        return QString::fromUtf8(runTool(xmllint, {"--xpath", expression, path})).trimmed();
    };
    QCOMPARE(xpath("string(/content/folder[1]/@name)"), QStringLiteral("MyDocuments"));
    QCOMPARE(xpath("count(/content/folder[1]/folder[@name='UntitledDocuments'])"), QStringLiteral("1"));
    QCOMPARE(xpath("string(/content/folder[2]/@name)"), QStringLiteral("Models"));
    QCOMPARE(xpath("string(/content/folder[3]/@name)"), QStringLiteral("_Trash:"));
    QCOMPARE(xpath("count(//folder)"), QStringLiteral("4"));
    QVERIFY(readAll(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void tst_OvFoldersXmlAdaptor::roundTripKeepsEmptyFolders()
{
    OvDocumentTreeModel model;
    model.goTo("MyDocuments/Empty");
    model.goTo("MyDocuments/Maths/Algebra");
    model.goTo("Models/Templates");
    model.goTo("_Trash:/Old");
    model.goTo(QString::fromUtf8("MyDocuments/Géographie & <Cartes>"));
    // A document node is not written, nor anything below it.
    auto *proxy = new OvDocumentProxy(mDir.filePath("doc"));
    proxy->setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("A lesson"));
    proxy->setMetaData(OvDocumentProxy::subjectKey, QStringLiteral("MyDocuments/Maths"));
    model.addDocument(proxy);
    const QStringList expected = folderPaths(model);
    QVERIFY(expected.contains("/MyDocuments/Empty"));

    const QString path = mDir.filePath("roundtrip.xml");
    QVERIFY(OvFoldersXmlAdaptor::write(&model, path));
    QVERIFY(!readAll(path).contains("A lesson"));

    OvDocumentTreeModel restored;
    OvFoldersXmlAdaptor::read(&restored, path);
    QCOMPARE(folderPaths(restored), expected);
}

void tst_OvFoldersXmlAdaptor::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("other root name") << QByteArray("<tree><folder name=\"MyDocuments\"><folder name=\"A\"/>"
                                                   "</folder></tree>")
                                     << QStringList{"/MyDocuments/A"};
    QTest::newRow("folder without name skipped with its content")
        << QByteArray("<content><folder><folder name=\"Lost\"/></folder><folder name=\"\"><folder name=\"Lost2\"/>"
                      "</folder><folder name=\"Models\"><folder name=\"Kept\"/></folder></content>")
        << QStringList{"/Models/Kept"};
    QTest::newRow("top-level folder lies in my documents")
        << QByteArray("<content><folder name=\"Loose\"><folder name=\"Inner\"/></folder></content>")
        << QStringList{"/MyDocuments/Loose", "/MyDocuments/Loose/Inner"};
    QTest::newRow("other elements skipped")
        << QByteArray("<content><document name=\"X\"><folder name=\"Y\"/></document><folder name=\"_Trash:\">"
                      "<folder name=\"Z\"/></folder></content>")
        << QStringList{"/_Trash:/Z"};
    QTest::newRow("names stay tree names") << QByteArray("<content><folder name=\"../../etc\"/></content>")
                                           << QStringList{"/MyDocuments/..", "/MyDocuments/../..", "/MyDocuments/../../etc"};
    QTest::newRow("parse error") << QByteArray("<content><folder name=\"Half\">") << QStringList();
}

void tst_OvFoldersXmlAdaptor::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, added);
    const QString path = mDir.filePath(QString("reading-%1.xml").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(writeAll(path, content));
    if (added.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error reading content of "));
    OvDocumentTreeModel model;
    OvFoldersXmlAdaptor::read(&model, path);
    QStringList folders = folderPaths(model);
    for (const QString &catalog : catalogs)
        folders.removeOne(catalog);
    std::sort(folders.begin(), folders.end());
    std::sort(added.begin(), added.end());
    QCOMPARE(folders, added);
    // Reading makes folder nodes only, nothing on disk.
    QCOMPARE(QDir(mDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void tst_OvFoldersXmlAdaptor::missingFileChangesNothing()
{
    OvDocumentTreeModel model;
    OvFoldersXmlAdaptor::read(&model, mDir.filePath("none.xml"));
    QCOMPARE(folderPaths(model), catalogs);
}

void tst_OvFoldersXmlAdaptor::failedWriteLeavesOldFile()
{
    const QString path = mDir.filePath("kept.xml");
    const QByteArray old("<content><folder name=\"MyDocuments\"><folder name=\"Old\"/></folder></content>\n");
    QVERIFY(writeAll(path, old));
    OvDocumentTreeModel model;
    model.goTo("MyDocuments/New");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^failed to open document .*kept.xml.* for writing"));
    bool written = true;
    {
        FileSizeLimit limit;
        written = OvFoldersXmlAdaptor::write(&model, path);
    }
    QVERIFY(!written);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(mDir.path()).entryList({"kept.xml*"}, QDir::Files | QDir::Hidden), QStringList("kept.xml"));
}

QTEST_MAIN(tst_OvFoldersXmlAdaptor)
#include "tst_OvFoldersXmlAdaptor.moc"
