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

// Writes the tree's file, has xmllint check it and reads it into a new
// tree: that tree's folders, or nothing when a step failed.
QStringList writtenAndReadBack(const OvDocumentTreeModel &model, const QString &path)
{
    const QString xmllint = tool("xmllint");
    if (xmllint.isEmpty()) {
        qWarning("xmllint (Debian package libxml2-utils) is needed to check the folder tree file");
        return QStringList();
    }
    if (!OvFoldersXmlAdaptor::write(&model, path) || runTool(xmllint, {"--noout", path}).isNull())
        return QStringList();
    OvDocumentTreeModel restored;
    OvFoldersXmlAdaptor::read(&restored, path);
    return folderPaths(restored);
}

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

    // Folder trees that a document brings from outside.
    void deepDocumentPathIsCut();
    void deeplyNestedFileIsRead_data();
    void deeplyNestedFileIsRead();
    void manySiblingFolders();
    void unwritableNamesAreCleaned();
    void specialFileIsNotRead_data();
    void specialFileIsNotRead();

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

void tst_OvFoldersXmlAdaptor::deepDocumentPathIsCut()
{
    // A document whose folder path has 20,000 parts once made as many nested
    // folders, a folder tree file of 1.6 GB and every later start fail.
    QStringList parts;
    for (int i = 0; i < 20000; ++i)
        parts << QStringLiteral("level");
    OvDocumentTreeModel model;
    const QModelIndex deepest = model.goTo(parts.join('/'));
    QVERIFY(deepest.isValid());
    QCOMPARE(model.folderDepth(deepest), OvDocumentTreeModel::maximumFolderDepth);
    // The same path leads to the same folder.
    QCOMPARE(model.goTo(parts.join('/')), deepest);

    const QString path = mDir.filePath("deep.xml");
    QCOMPARE(writtenAndReadBack(model, path), folderPaths(model));
    // One line per folder, without indentation that grows with the depth.
    QVERIFY2(QFileInfo(path).size() < 4096, qPrintable(QString::number(QFileInfo(path).size())));
}

void tst_OvFoldersXmlAdaptor::deeplyNestedFileIsRead_data()
{
    QTest::addColumn<int>("depth");
    // Beyond about 25,000 levels the DOM reader ran out of stack.
    QTest::newRow("30,000 levels") << 30000;
    QTest::newRow("100,000 levels") << 100000;
}

void tst_OvFoldersXmlAdaptor::deeplyNestedFileIsRead()
{
    QFETCH(int, depth);
    QByteArray content("<content>");
    for (int i = 0; i < depth; ++i)
        content += "<folder name=\"n\">";
    for (int i = 0; i < depth; ++i)
        content += "</folder>";
    content += "</content>";
    const QString path = mDir.filePath(QStringLiteral("nested-%1.xml").arg(depth));
    QVERIFY(writeAll(path, content));

    OvDocumentTreeModel model;
    OvFoldersXmlAdaptor::read(&model, path);
    QModelIndex deepest = model.goTo(QStringLiteral("n"));
    while (model.rowCount(deepest) > 0)
        deepest = model.index(0, 0, deepest);
    QCOMPARE(model.folderDepth(deepest), OvDocumentTreeModel::maximumFolderDepth);
}

void tst_OvFoldersXmlAdaptor::manySiblingFolders()
{
    // 20,000 folders side by side took 37 s to read when each one was
    // looked for and placed by walking all the others.
    constexpr int count = 20000;
    QByteArray content("<content><folder name=\"MyDocuments\">");
    for (int i = count; i > 0; --i)
        content += "<folder name=\"f" + QByteArray::number(i) + "\"/>";
    content += "</folder></content>";
    const QString path = mDir.filePath("siblings.xml");
    QVERIFY(writeAll(path, content));

    OvDocumentTreeModel model;
    OvFoldersXmlAdaptor::read(&model, path);
    const QStringList names = model.nodeNameList(model.myDocumentsIndex());
    QCOMPARE(names.size(), count + 1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    // Reading the file again finds every folder instead of making it twice.
    OvFoldersXmlAdaptor::read(&model, path);
    QCOMPARE(model.rowCount(model.myDocumentsIndex()), count + 1);
}

void tst_OvFoldersXmlAdaptor::unwritableNamesAreCleaned()
{
    // One folder name holding U+0001 made every later save of the tree fail.
    OvDocumentTreeModel model;
    const QModelIndex folder = model.goTo(QStringLiteral("MyDocuments/bad") + QChar(0x0001) + QStringLiteral("name")
                                          + QChar(0xFFFF) + QStringLiteral("/") + QChar(0xD800));
    QCOMPARE(model.virtualPathForIndex(folder), QStringLiteral("MyDocuments/badname"));
    const QModelIndex longName = model.goTo(QStringLiteral("MyDocuments/") + QString(1000, 'x'));
    QCOMPARE(longName.data().toString().size(), OvDocumentTreeModel::maximumFolderNameLength);
    // Nor can a rename bring such a name in.
    QVERIFY(!model.setData(folder, QStringLiteral("new") + QChar(0x0002)));
    QCOMPARE(folder.data().toString(), QStringLiteral("badname"));

    QCOMPARE(writtenAndReadBack(model, mDir.filePath("cleaned.xml")), folderPaths(model));
}

void tst_OvFoldersXmlAdaptor::specialFileIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << QStringLiteral("fifo");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
}

void tst_OvFoldersXmlAdaptor::specialFileIsNotRead()
{
    QFETCH(QString, kind);
    // A pipe blocked the start; /dev/zero filled the memory.
    const QString path = mDir.filePath(QStringLiteral("special-%1.xml").arg(kind));
    QVERIFY(kind == QLatin1String("fifo") ? makeFifo(path) : linkToEndlessDevice(path));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error reading (?s).*not a regular file"));
    OvDocumentTreeModel model;
    OvFoldersXmlAdaptor::read(&model, path);
    QCOMPARE(folderPaths(model), catalogs);
}

QTEST_MAIN(tst_OvFoldersXmlAdaptor)
#include "tst_OvFoldersXmlAdaptor.moc"
