/*
 * Checks the file helpers for document folders: naming pages, removing and copying trees, reading
 * a page into a DOM, and turning a reference into a path inside the document. The cases work on
 * real files below one temporary folder and look at the result on disk as well as at the return
 * value. Links get special attention: removal must take the link and not its target, copying must
 * not bring in outside content, and a reference must not lead out through one. Listings are made
 * with hidden entries and folders included, since leftovers of either kind are part of what is
 * tested.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "MaintenanceFixture.h"
#include "OvStorageTestHelpers.h"
#include "storage/OvDocumentFolderUtils.h"

using namespace OvStorageTest;
using namespace OvMaintenanceTest;

namespace {

// Every entry below root, hidden ones included, as sorted relative paths;
// folders end with "/".
QStringList tree(const QString &root)
{
    QStringList entries;
    // The iterator does not follow links to folders, so a link is one entry and the content behind
    // it stays out.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // isDir() is also true for a link to a folder, so links are excluded by hand. "deep/" is
        // thus a real folder, while a link named "escape" would be listed without the slash.
        entries << QDir(root).relativeFilePath(info.filePath()) + (info.isDir() && !info.isSymLink() ? "/" : "");
    }
    // The iterator gives no fixed order. After sorting, a folder stands before its content, as
    // "x/" before "x/y/", and dot-files come before names that begin with a letter.
    entries.sort();
    return entries;
}

} // namespace

class tst_OvDocumentFolderUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageFileName_data();
    void pageFileName();
    void removeTree();
    void removeMissingPath();
    void removeLinkLeavesTarget();
    void copy_data();
    void copy();
    void copyLeavesOutsideLinks();
    void readDomFile_data();
    void readDomFile();
    void documentFilePath_data();
    void documentFilePath();

private:
    QTemporaryDir mDir;
};

void tst_OvDocumentFolderUtils::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_OvDocumentFolderUtils::pageFileName_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // Numbers are padded to three digits but not cut: 7 gives page007.svg and 1234 gives
    // page1234.svg.
    QTest::newRow("0") << 0 << "page000.svg";
    QTest::newRow("7") << 7 << "page007.svg";
    QTest::newRow("123") << 123 << "page123.svg";
    QTest::newRow("1234") << 1234 << "page1234.svg";
}

void tst_OvDocumentFolderUtils::pageFileName()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    // The leading "::" is needed because the test slot has the same name and would hide the free
    // function.
    QCOMPARE(::pageFileName(number), name);
}

void tst_OvDocumentFolderUtils::removeTree()
{
    // Hidden entries go with the tree: a dot-file in a widget package must
    // not keep an orphaned folder alive.
    const QString root = mDir.filePath("remove");
    writeFiles(root, {"a.png", ".hidden", "sub/b.png", "sub/.keep"});
    // The same call takes a single file and, below, a whole folder with its content.
    QVERIFY(rm_rf(root + "/a.png"));
    QVERIFY(!QFile::exists(root + "/a.png"));
    QVERIFY(rm_rf(root));
    QVERIFY(!QFileInfo::exists(root));
}

void tst_OvDocumentFolderUtils::removeMissingPath()
{
    // The parent is missing as well. A path that does not exist counts as a failure, and the
    // attempt must not create the parent.
    const QString path = mDir.filePath("nothing/here");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("does not exist"));
    QVERIFY(!rm_rf(path));
    QVERIFY(!QFileInfo::exists(mDir.filePath("nothing")));
}

void tst_OvDocumentFolderUtils::removeLinkLeavesTarget()
{
    const QString outside = mDir.filePath("outside");
    writeFiles(outside, {"precious.txt", "deep/precious.txt"});
    const QString doc = mDir.filePath("linkdoc");
    writeFiles(doc, {"images/{a}.png"});
    // One link names a folder and the other a file, since a recursive removal could go wrong in
    // different ways: by entering the first or by deleting the target of the second.
    QVERIFY(QFile::link(outside, doc + "/images/{b}.wgt"));
    QVERIFY(QFile::link(outside + "/precious.txt", doc + "/images/{c}.png"));

    // First a link given directly, then, with the whole document, a link met on the way down.
    QVERIFY(rm_rf(doc + "/images/{c}.png"));
    QVERIFY(rm_rf(doc));
    QVERIFY(!QFileInfo::exists(doc));
    // The outside folder must be complete, including its subfolder.
    QCOMPARE(tree(outside), QStringList({"deep/", "deep/precious.txt", "precious.txt"}));
}

void tst_OvDocumentFolderUtils::copy_data()
{
    QTest::addColumn<QStringList>("sourceFiles");      // below "src"
    QTest::addColumn<QStringList>("destinationFiles"); // below "dst", before the copy
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after"); // tree of "dst" afterwards

    // The missing folders x and y are made on the way to the target.
    QTest::newRow("file into missing folders")
        << QStringList{"a.png"} << QStringList{} << "src/a.png" << "dst/x/y/b.png" << true << ""
        << QStringList{"x/", "x/y/", "x/y/b.png"};
    QTest::newRow("file over a file")
        << QStringList{"a.png"} << QStringList{"b.png"} << "src/a.png" << "dst/b.png" << true << ""
        << QStringList{"b.png"};
    QTest::newRow("empty folder")
        << QStringList{} << QStringList{} << "src" << "dst/empty" << true << "" << QStringList{"empty/"};
    // The target folder is replaced and not merged: old.txt and objects/x are gone afterwards, and
    // the hidden .config is copied with the rest.
    QTest::newRow("folder over a folder")
        << QStringList{"w/index.html", "w/.config", "w/objects/o.png"} << QStringList{"w/old.txt", "w/objects/x"}
        << "src/w" << "dst/w" << true << ""
        << QStringList{"w/", "w/.config", "w/index.html", "w/objects/", "w/objects/o.png"};
    // The names differ in case only. The folder cannot take the place of the file, so the copy
    // fails and the file stays.
    QTest::newRow("folder onto a file of its name")
        << QStringList{"Data/a.txt"} << QStringList{"data"} << "src/Data" << "dst/data" << false
        << "can't copy dir" << QStringList{"data"};
    QTest::newRow("missing source")
        << QStringList{} << QStringList{} << "src/none.png" << "dst/none.png" << false << "does not exist"
        << QStringList{};
    // Both paths name one file, though they are spelled differently. Clearing the target before
    // copying would destroy the source, so the call must succeed and leave the file there.
    QTest::newRow("same path")
        << QStringList{} << QStringList{"a.png"} << "dst/a.png" << "dst/./a.png" << true << ""
        << QStringList{"a.png"};
}

void tst_OvDocumentFolderUtils::copy()
{
    QFETCH(QStringList, sourceFiles);
    QFETCH(QStringList, destinationFiles);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(bool, result);
    QFETCH(QString, message);
    QFETCH(QStringList, after);

    // Each row gets its own root, so files of one row cannot show up in the tree of another.
    const QString root = mDir.filePath(QStringLiteral("copy-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(root + "/src"));
    QVERIFY(QDir().mkpath(root + "/dst"));
    writeFiles(root + "/src", sourceFiles);
    writeFiles(root + "/dst", destinationFiles);
    // Escaped, so that the text is matched literally and not read as a pattern.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(message)));
    QCOMPARE(cp_rf(root + "/" + source, root + "/" + destination), result);
    QCOMPARE(tree(root + "/dst"), after);
    // Contents are compared for single files only. As writeFiles() stores the relative path as
    // text, b.png holds "b.png" before the copy over it and "a.png" after, so a copy that did
    // nothing is noticed.
    if (result && QFileInfo(root + "/" + source).isFile())
        QCOMPARE(readAll(root + "/" + destination), readAll(root + "/" + source));
}

void tst_OvDocumentFolderUtils::copyLeavesOutsideLinks()
{
    const QString outside = mDir.filePath("secret");
    writeFiles(outside, {"key.txt"});
    const QString root = mDir.filePath("copylinks");
    writeFiles(root, {"w/index.html"});
    // Two links lead out, one to a folder and one to a file; the third points to a file within the
    // tree being copied.
    QVERIFY(QFile::link(outside, root + "/w/escape"));
    QVERIFY(QFile::link(outside + "/key.txt", root + "/w/key.txt"));
    QVERIFY(QFile::link(root + "/w/index.html", root + "/w/start.html"));

    // Links left out on the way do not make the copy of a tree fail.
    QVERIFY(cp_rf(root + "/w", root + "/copy"));
    // The link inside the tree is copied as the file it names; nothing of
    // the outside folder is.
    QCOMPARE(tree(root + "/copy"), QStringList({"index.html", "start.html"}));

    // When the outside link is itself the source, there is nothing else to copy, so the call fails
    // with a message and makes no target.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("not copying the link"));
    QVERIFY(!cp_rf(root + "/w/key.txt", root + "/stolen.txt"));
    QVERIFY(!QFileInfo::exists(root + "/stolen.txt"));
}

void tst_OvDocumentFolderUtils::readDomFile_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("root");
    // A missing file gives an empty document without a message, while a file that exists but
    // cannot be parsed is reported.
    QTest::newRow("missing") << QByteArray() << "" << "";
    QTest::newRow("empty") << QByteArray("") << "Error reading content of " << "";
    QTest::newRow("truncated") << QByteArray("<svg><image") << "Error reading content of " << "";
    // The attribute must be found under its full name "xlink:href". The two bytes c3 a9 are one
    // character in UTF-8, which shows that the encoding is honoured.
    QTest::newRow("prefixed names")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                      "<image xlink:href=\"images/{\xc3\xa9}.png\"/></svg>")
        << "" << "svg";
}

void tst_OvDocumentFolderUtils::readDomFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, root);
    const QString path = mDir.filePath(QStringLiteral("dom-%1.svg").arg(QTest::currentDataTag()));
    // Null means that no file is written, while an empty array writes an empty file.
    if (!content.isNull())
        QVERIFY(writeAll(path, content));
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(message)));
    const QDomDocument document = ::readDomFile(path);
    // After a failed read the document has no root element, and the tag name of a null element is
    // empty, which matches the "" of those rows.
    QCOMPARE(document.documentElement().tagName(), root);
    if (!root.isEmpty()) {
        const QDomElement image = document.documentElement().firstChildElement("image");
        QCOMPARE(image.attribute("xlink:href"), QString::fromUtf8("images/{\xc3\xa9}.png"));
    }
}

void tst_OvDocumentFolderUtils::documentFilePath_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("inside");
    QTest::newRow("picture") << "images/{a}.png" << true;
    // Backslashes count as separators, so this row gives the same path as the one above.
    QTest::newRow("backslashes") << "images\\{a}.png" << true;
    // The path need not exist: videos is never created here, yet the reference lies inside the
    // document.
    QTest::newRow("missing folder") << "videos/{v}.mp4" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("folder itself") << "." << false;
    // The first parent step only leaves images; the second leaves the document. Looking at the
    // start of the text would not be enough.
    QTest::newRow("parent step") << "images/../../victim" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:/x/videos/a.wmv" << false;
    QTest::newRow("address") << "http://example.org/a.png" << false;
    // By its text this path is inside. Only resolving the link on disk shows that it leads to the
    // outside folder.
    QTest::newRow("through a link out") << "linked/passwd" << false;
}

void tst_OvDocumentFolderUtils::documentFilePath()
{
    QFETCH(QString, reference);
    QFETCH(bool, inside);
    const QString doc = mDir.filePath("confined");
    writeFiles(doc, {"images/{a}.png"});
    const QString outside = mDir.filePath("confined-outside");
    writeFiles(outside, {"passwd"});
    // Not checked, because the slot runs once for each row in the same folder: from the second row
    // on the link is already there and the call returns false.
    QFile::link(outside, doc + "/linked");
    const QString path = ::documentFilePath(doc, reference);
    // For "images\{a}.png" the expected path is the document folder followed by "/images/{a}.png".
    // A refused reference gives an empty string.
    if (inside)
        QCOMPARE(path, QDir::cleanPath(doc + "/" + QString(reference).replace('\\', '/')));
    else
        QCOMPARE(path, QString());
}

// The helpers work on files and strings, so a core application is enough.
QTEST_GUILESS_MAIN(tst_OvDocumentFolderUtils)
#include "tst_OvDocumentFolderUtils.moc"
