/*
 * Exercises PageCopier::copyPage on real folders: within one document and between two, with
 * references that lead out of the document, with sources or destinations that must make it fail,
 * and with the other page numbering. Small helpers read the pages back through the DOM, so that a
 * source and its copy can be compared reference by reference. The tests share one temporary
 * directory and stay apart by using subfolders named after the test or the data row. The page
 * numbering setting is global, so it is set again before every test.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "MaintenanceFixture.h"
#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "storage/OvDocumentFolderUtils.h"
#include "storage/PageCopier.h"

using namespace OvStorageTest;
using namespace OvMaintenanceTest;

namespace {

// One attribute and the place it was found. Lists of these from a page and its copy are compared
// index by index, so element and attribute show whether two entries really belong together.
struct Reference
{
    QString element; // tag name, or "tag/child" inside "teacherGuide" and "groups"
    QString attribute;
    QString value;
};

// Every attribute value of the page that names a file, in document order.
QList<Reference> references(const QString &pagePath)
{
    QList<Reference> result;
    const QDomElement root = readDomFile(pagePath).documentElement();
    const QStringList names{"xlink:href", "ov:src", "ov:actionFirstParameter", "relativePath", "path"};
    // A std::function, because the lambda has to call itself by name. The path grows on the way
    // down: a media element inside teacherGuide is reported as "teacherGuide/media".
    std::function<void(const QDomElement &, const QString &)> walk = [&](const QDomElement &e, const QString &at) {
        // An element with several of these attributes gives one entry for each, in the order of
        // this list and not in that of the file. An audio element with xlink:href and
        // ov:actionFirstParameter therefore gives two entries.
        for (const QString &name : names) {
            if (e.hasAttribute(name))
                result << Reference{at + e.tagName(), name, e.attribute(name)};
        }
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c, at + e.tagName() + "/");
    };
    // Starting at the root's children keeps the root's tag out of the paths; the root's own
    // attributes are not collected.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        walk(e, QString());
    return result;
}

QString rootUuid(const QString &pagePath)
{
    return readDomFile(pagePath).documentElement().attribute("ov:uuid");
}

// Takes the direct children of the root only. A child without ov:uuid adds an empty string, so the
// list also shows the number and order of the items.
QStringList itemUuids(const QString &pagePath)
{
    QStringList uuids;
    const QDomElement root = readDomFile(pagePath).documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        uuids << e.attribute("ov:uuid");
    return uuids;
}

// A failing QVERIFY2 returns from this helper only: the test is marked as failed, but the calling
// function goes on.
void checkWellFormed(const QString &path)
{
    const QString xmllint = tool("xmllint");
    QVERIFY2(!xmllint.isEmpty(), "xmllint (libxml2-utils) is needed by this test");
    QVERIFY2(!runTool(xmllint, {"--noout", path}).isNull(), qPrintable(path + " is not well-formed"));
}

} // namespace

class tst_PageCopier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copyRenewsEveryReference_data();
    void copyRenewsEveryReference();
    void copyIntoAnotherDocumentKeepsItsFiles();
    void hostileReferencesCopyNothing();
    void nothingWrittenOnFailure_data();
    void nothingWrittenOnFailure();
    void followsThePageNumberRule();

private:
    QTemporaryDir mDir;
};

void tst_PageCopier::initTestCase()
{
    // Moves the standard paths to test locations. It has to come before init(), which is the first
    // here to use the settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_PageCopier::init()
{
    // Runs before every test function and every data row. With true, page index 0 is page000.svg,
    // which most tests here rely on; it also undoes the change followsThePageNumberRule() makes.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
}

void tst_PageCopier::copyRenewsEveryReference_data()
{
    QTest::addColumn<bool>("sameDocument");
    QTest::newRow("same document") << true;
    QTest::newRow("other document") << false;
}

void tst_PageCopier::copyRenewsEveryReference()
{
    QFETCH(bool, sameDocument);
    const QString source = mDir.filePath(QStringLiteral("renew-%1/a").arg(QTest::currentDataTag()));
    // In the same-document row source and target are one folder, so the copy lands beside the
    // original page and its files.
    const QString target = sameDocument ? source : mDir.filePath(QStringLiteral("renew-%1/b").arg(QTest::currentDataTag()));
    makeDocument(source);
    QVERIFY(QDir().mkpath(target));

    QVERIFY(PageCopier().copyPage(QUrl::fromLocalFile(source), 0, QUrl::fromLocalFile(target), 1));
    const QString from = source + "/page000.svg";
    const QString to = target + "/page001.svg";
    checkWellFormed(to);
    // The source page must be left byte for byte as it was.
    QCOMPARE(readAll(from), fullPage());

    const QList<Reference> before = references(from);
    const QList<Reference> after = references(to);
    // Stops the test when the counts differ, so after.at(i) stays in range in the loop.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        const Reference &old = before.at(i);
        const Reference &now = after.at(i);
        QCOMPARE(now.element, old.element);
        QCOMPARE(now.attribute, old.attribute);
        const QString what = old.element + " " + old.attribute + " " + old.value;
        // Copied as they stand: the PDF page, the web-page action and the
        // empty reference.
        const bool kept = (old.element == "foreignObject" && old.value.startsWith("objects/"))
                          || old.value.startsWith("example.org") || old.value.isEmpty();
        if (kept) {
            QVERIFY2(now.value == old.value, qPrintable(what));
            continue;
        }
        QVERIFY2(now.value != old.value, qPrintable(what));
        // Only the part in braces may change. For "images/{img-ref}.png" the text before the first
        // "{" is "images/" and the text after the last "}" is ".png"; both must come back
        // unchanged.
        QCOMPARE(now.value.section('{', 0, 0), old.value.section('{', 0, 0));
        QCOMPARE(now.value.section('}', -1), old.value.section('}', -1));
        // A UUID in braces is 38 characters long: 32 hex digits, 4 hyphens and 2 braces. Text that
        // does not parse as one gives a null QUuid.
        QVERIFY2(!QUuid(now.value.mid(now.value.indexOf('{'), 38)).isNull(), qPrintable(now.value));
        QVERIFY2(QFileInfo::exists(target + "/" + now.value), qPrintable(now.value));
        // The original file must still be there, since this is a copy and not a move.
        QVERIFY2(QFileInfo::exists(source + "/" + old.value), qPrintable(old.value));
    }

    // The widget's folder came whole under its new name.
    QString widget;
    // The last ov:src in the list wins; the prefix check after the loop makes sure it names a
    // widget.
    for (const Reference &reference : after) {
        if (reference.attribute == "ov:src")
            widget = reference.value;
    }
    QVERIFY(widget.startsWith("widgets/{"));
    // Compares the file names first; the recursive diff below then compares their contents too.
    QCOMPARE(findFiles(target + "/" + widget), findFiles(source + "/widgets/{wgt}.wgt"));
    const QString diff = tool("diff");
    QVERIFY2(!diff.isEmpty(), "diff is needed by this test");
    QVERIFY(!runTool(diff, {"-r", source + "/widgets/{wgt}.wgt", target + "/" + widget}).isNull());

    // The text keeps its picture reference; the picture and the PDF file are
    // where the copy names them.
    QVERIFY(readAll(to).contains("src=\"images/{txt-pic}.png\""));
    QVERIFY(QFileInfo::exists(target + "/images/{txt-pic}.png"));
    QVERIFY(QFileInfo::exists(target + "/objects/{pdf}.pdf"));
    QVERIFY(QFileInfo::exists(target + "/widgets/11111111-0000-0000-0000-000000000005.png"));

    // The page gets an identity of its own, while its items keep theirs in the same order.
    QVERIFY(!QUuid(rootUuid(to)).isNull());
    QVERIFY(rootUuid(to) != rootUuid(from));
    QCOMPARE(itemUuids(to), itemUuids(from));
}

void tst_PageCopier::copyIntoAnotherDocumentKeepsItsFiles()
{
    const QString source = mDir.filePath("keep/a");
    const QString target = mDir.filePath("keep/b");
    makeDocument(source);
    // The PDF and the text's picture keep their names when copied, so these two files already
    // occupy names the copy would use.
    writeFiles(target, {"page000.svg", "objects/{pdf}.pdf", "images/{txt-pic}.png"});
    const QStringList before = findFiles(target);

    QVERIFY(PageCopier().copyPage(QUrl::fromLocalFile(source), 0, QUrl::fromLocalFile(target), 1));
    // Each file made by writeFiles() holds its own relative path as text, so an overwritten one
    // shows at once.
    for (const QString &file : before)
        QCOMPARE(readAll(target + "/" + file), file.toUtf8());
}

void tst_PageCopier::hostileReferencesCopyNothing()
{
    const QString root = mDir.filePath("hostile");
    const QString source = root + "/a";
    const QString target = root + "/b";
    writeFiles(root, {"secret/{s}.png", "secret/{w}.wgt/index.html", "a/images/{ok}.png"});
    // The link's name lies inside the document, but the file it leads to does not.
    QVERIFY(QFile::link(root + "/secret/{s}.png", source + "/images/{link}.png"));
    // Apart from images/{ok}.png, each reference leaves the document in some way: by parent
    // folders, through the link, by an absolute path, by climbing out after a valid folder name,
    // or by a drive letter.
    const QByteArray page =
        QByteArray(pageHead())
        + "<image xlink:href=\"../secret/{s}.png\"/>\n"
          "<image xlink:href=\"images/{link}.png\"/>\n"
          "<image xlink:href=\"" + root.toUtf8() + "/secret/{s}.png\"/>\n"
          "<foreignObject ov:src=\"images/../../secret/{w}.wgt\"/>\n"
          "<audio xlink:href=\"images/{ok}.png\" ov:actionType=\"0\" ov:actionFirstParameter=\"../../{s}.png\"/>\n"
          "<teacherGuide><media relativePath=\"C:/secret/{s}.png\"/></teacherGuide>\n</svg>\n";
    QVERIFY(writeAll(source + "/page000.svg", page));
    writeFiles(target, {"metadata.rdf"});
    const QStringList outside = findFiles(root + "/secret");

    // The copy as a whole still succeeds; references that lead outside stay in the new page as
    // they were written.
    QVERIFY(PageCopier().copyPage(QUrl::fromLocalFile(source), 0, QUrl::fromLocalFile(target), 1));
    const QList<Reference> after = references(target + "/page001.svg");
    const QList<Reference> before = references(source + "/page000.svg");
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i).value == "images/{ok}.png")
            QVERIFY(after.at(i).value != before.at(i).value);
        else
            QCOMPARE(after.at(i).value, before.at(i).value);
    }
    QCOMPARE(findFiles(root + "/secret"), outside);
    QCOMPARE(findFiles(target).size(), 3); // metadata.rdf, page001.svg, the one picture
    // Looks under source and target alike for a copy that kept the name; one under a new name in
    // the target would raise the count above.
    QCOMPARE(findFiles(root).filter("{s}"), QStringList({"secret/{s}.png"}));
}

void tst_PageCopier::nothingWrittenOnFailure_data()
{
    QTest::addColumn<QByteArray>("sourcePage"); // null: no source page
    QTest::addColumn<bool>("destinationExists");
    QTest::newRow("missing source") << QByteArray() << false;
    // Empty but not null, so a page file of zero bytes is written, whereas the row above leaves no
    // file at all.
    QTest::newRow("empty source") << QByteArray("") << false;
    QTest::newRow("truncated source")
        << QByteArray(pageHead()) + "<image xlink:href=\"images/{img-ref}.png\"/><audio" << false;
    QTest::newRow("destination page exists") << fullPage() << true;
    QTest::newRow("source nested 10,000 deep") << nestedPage(10000) << false;
    // This value and the next are markers the test swaps for a special file. Opening a pipe
    // without a writer can block, and reading /dev/zero never ends, so the copy has to refuse both
    // without trying to read them through.
    QTest::newRow("source is a named pipe") << QByteArray("<fifo>") << false;
    QTest::newRow("source linked to /dev/zero") << QByteArray("<zero>") << false;
}

void tst_PageCopier::nothingWrittenOnFailure()
{
    QFETCH(QByteArray, sourcePage);
    QFETCH(bool, destinationExists);
    const QString source = mDir.filePath(QStringLiteral("fail-%1/a").arg(QTest::currentDataTag()));
    const QString target = mDir.filePath(QStringLiteral("fail-%1/b").arg(QTest::currentDataTag()));
    makeDocument(source);
    // Takes away only the page that makeDocument() wrote; the files it refers to stay, so they
    // could still be copied by mistake.
    QFile::remove(source + "/page000.svg");
    if (sourcePage == "<fifo>")
        QVERIFY(makeFifo(source + "/page000.svg"));
    else if (sourcePage == "<zero>")
        QVERIFY(linkToEndlessDevice(source + "/page000.svg"));
    else if (!sourcePage.isNull())
        QVERIFY(writeAll(source + "/page000.svg", sourcePage));
    QVERIFY(QDir().mkpath(target));
    if (destinationExists)
        QVERIFY(writeAll(target + "/page001.svg", "another page"));
    const QStringList before = findFiles(target);

    QVERIFY(!PageCopier().copyPage(QUrl::fromLocalFile(source), 0, QUrl::fromLocalFile(target), 1));
    // Covers more than the page: the truncated source names a picture before it breaks off, and
    // that picture must not be left in the target either.
    QCOMPARE(findFiles(target), before);
    if (destinationExists)
        QCOMPARE(readAll(target + "/page001.svg"), QByteArray("another page"));
}

void tst_PageCopier::followsThePageNumberRule()
{
    // Overrides what init() has just set: index 2 now means page003.svg and index 4 means
    // page005.svg.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", false);
    const QString folder = mDir.filePath("numbers");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeAll(folder + "/page003.svg",
                     QByteArray(pageHead()) + "<image xlink:href=\"images/{three}.png\"/></svg>\n"));
    // Under the other numbering index 2 would be this page. It has no references, so the count of
    // 1 checked below shows that page003.svg was the one copied.
    QVERIFY(writeAll(folder + "/page002.svg", QByteArray(pageHead()) + "</svg>\n"));
    writeFiles(folder, {"images/{three}.png"});

    QVERIFY(PageCopier().copyPage(QUrl::fromLocalFile(folder), 2, QUrl::fromLocalFile(folder), 4));
    QVERIFY(QFileInfo::exists(folder + "/page005.svg"));
    QCOMPARE(references(folder + "/page005.svg").size(), 1);
    QVERIFY(references(folder + "/page005.svg").at(0).value != "images/{three}.png");
}

// Runs on a QCoreApplication, so this program needs no display.
QTEST_GUILESS_MAIN(tst_PageCopier)
#include "tst_PageCopier.moc"
