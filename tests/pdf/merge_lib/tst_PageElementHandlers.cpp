/*
 * Builds small one-page PDFs, parses them and checks how the page dictionary is rewritten into a
 * form XObject and how its rotation is read. Each row gives the raw entries of the page and of its
 * tree node, with further objects numbered from 4; parse assembles them into a file and returns
 * the Document. The conversion changes the page object in place, so the tests then inspect that
 * object's text, decoded stream, annotations and children.
 */
#include "PdfBuilder.h"
#include "PdfFixtures.h"

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/Filter.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/Page.h"
#include "pdf/merge_lib/Parser.h"
#include "pdf/merge_lib/RotationHandler.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace merge_lib;

namespace {

// The length counts just the data, and no newline is added before "endstream". "q Q\n" gets
// /Length 4, while "1 0 0 rg" gets 8 and runs straight into the keyword, which lets a row test
// data without a line end.
QByteArray stream(const QByteArray &data)
{
    return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "endstream";
}

} // namespace

// Page dictionaries turned into form XObjects, as the merge draws them.
class tst_PageElementHandlers : public QObject
{
    Q_OBJECT

private slots:
    void pagesBecomeFormXObjects_data();
    void pagesBecomeFormXObjects();
    void rotationIsRead_data();
    void rotationIsRead();

private:
    // The first page of a file of the catalog, a page-tree node holding
    // nodeEntries, the page and objects 4 on.
    std::unique_ptr<Document> parse(const QByteArray &nodeEntries, const QByteArray &page,
                                    const QList<QByteArray> &objects);
    QTemporaryDir mFolder;
};

std::unique_ptr<Document> tst_PageElementHandlers::parse(const QByteArray &nodeEntries, const QByteArray &page,
                                                         const QList<QByteArray> &objects)
{
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 " + nodeEntries + " >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R " + page + " >>");
    // Position i in the list becomes object 4 + i, and the references written in the rows rely on
    // this.
    for (int i = 0; i < objects.size(); ++i)
        pdf.object(4 + i, objects.at(i));
    pdf.section();
    // All rows share one folder, so the name comes from a hash of the file's bytes; files with
    // different content thus normally do not overwrite each other.
    const QString path = mFolder.filePath(QString::number(qHash(pdf.bytes())) + ".pdf");
    // The null result is for the callers, which check it with QVERIFY before use.
    if (!pdf.write(path))
        return nullptr;
    return Parser().parseDocument(PdfFixtures::local(path));
}

void tst_PageElementHandlers::pagesBecomeFormXObjects_data()
{
    QTest::addColumn<QByteArray>("nodeEntries");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QList<QByteArray>>("objects");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("annotations");

    // Pieces are compared as exact text, so the two spaces after "/Type" and the line breaks are
    // part of what is expected.
    const QStringList always{"/Type  /XObject\n/Subtype /Form\n", "/Filter /FlateDecode\n/Length "};
    const QStringList pageKeys{"/Parent", "/Contents", "/MediaBox", "/Type /Page"};
    QTest::newRow("media box only")
        << QByteArray() << QByteArray("/MediaBox [0 0 612 792] /Contents 4 0 R")
        << QList<QByteArray>{stream("0 0 m 10 10 l S\n")}
        << always + QStringList{"/Matrix [ 1 0 0 1 0 0 ]\n/BBox [0 0 612 792]"} << pageKeys
        << QByteArray("0 0 m 10 10 l S\n") << 0;
    // The crop box wins over the media box, and the matrix moves its lower left corner to the
    // origin: (36, 36) goes to (0, 0) and (576, 756) to (540, 720).
    QTest::newRow("crop box at (36, 36)")
        << QByteArray() << QByteArray("/MediaBox [0 0 612 792] /CropBox [36 36 576 756] /Contents 4 0 R")
        << QList<QByteArray>{stream("q Q\n")}
        << always + QStringList{"/Matrix [ 1 0 0 1 -36 -36 ]\n/BBox [36 36 576 756 ]\n"}
        << pageKeys + QStringList{"/CropBox"} << QByteArray("q Q\n") << 0;
    // The page has no box of its own here, so it must be taken from the parent before the link to
    // that parent is dropped.
    QTest::newRow("media box from the page-tree node")
        << QByteArray("/MediaBox [0 0 300 200]") << QByteArray("/Contents 4 0 R")
        << QList<QByteArray>{stream("q Q\n")} << always + QStringList{"/Matrix [ 1 0 0 1 0 0 ]\n/BBox [0 0 300 200]"}
        << pageKeys << QByteArray("q Q\n") << 0;
    // Joined as readers read them: a token ends where its stream ends.
    QTest::newRow("two content streams, one array object")
        << QByteArray() << QByteArray("/MediaBox [0 0 100 100] /Contents 4 0 R")
        << QList<QByteArray>{"[ 5 0 R 6 0 R ]", stream("1 0 0 rg"), stream("0 0 10 10 re f\n")} << always
        << pageKeys << QByteArray("1 0 0 rg\n0 0 10 10 re f\n") << 0;
    // Object 5 lists 7 before 6. Object 7 is the Text annotation and object 6 the Link, so Text
    // must come first; sorting by object number would reverse them.
    QTest::newRow("annotations in an array object, in its order")
        << QByteArray() << QByteArray("/MediaBox [0 0 100 100] /Contents 4 0 R /Annots 5 0 R")
        << QList<QByteArray>{stream("q Q\n"), "[ 7 0 R 6 0 R ]",
                             "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>",
                             "<< /Type /Annot /Subtype /Text /Rect [0 0 2 2] >>"}
        << always << pageKeys + QStringList{"/Annots"} << QByteArray("q Q\n") << 2;
    // A dictionary value holding keys of pages goes whole.
    QTest::newRow("transition with a type of its own")
        << QByteArray()
        << QByteArray("/MediaBox [0 0 100 100] /Trans << /Type /Trans /S /R /D 2 >> /Contents 4 0 R "
                      "/Group << /Type /Group /S /Transparency >> /Rotate 90 /Resources << /Font << >> >>")
        << QList<QByteArray>{stream("q Q\n")}
        << always + QStringList{"/Group << /Type /Group /S /Transparency >>", "/Resources << /Font << >> >>"}
        << pageKeys + QStringList{"/Trans <<", "/Type /Trans", "/S /R", "/D 2", "/Rotate"} << QByteArray("q Q\n") << 0;
}

void tst_PageElementHandlers::pagesBecomeFormXObjects()
{
    QFETCH(QByteArray, nodeEntries);
    QFETCH(QByteArray, page);
    QFETCH(QList<QByteArray>, objects);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QByteArray, content);
    QFETCH(int, annotations);

    std::unique_ptr<Document> document = parse(nodeEntries, page, objects);
    QVERIFY(document);
    Object *pageObject = document->getPage(1)->getPageObject();
    std::vector<Object *> found;
    // The same pointer must come back, as the object is converted in place, while the annotations
    // are handed over through the second argument.
    QCOMPARE(Page::convertToFormXObject(pageObject, found), pageObject);
    // The object's text now includes compressed data that may hold zero bytes, so the size is
    // passed explicitly; Latin-1 keeps one character per byte.
    const QString text = QString::fromLatin1(pageObject->getObjectContent().c_str(),
                                             int(pageObject->getObjectContent().size()));
    for (const QString &piece : present)
        QVERIFY2(text.contains(piece), qPrintable(piece + " missing in\n" + text));
    // Only the part before the stream is searched, since compressed bytes could match a key by
    // chance. Values are included where a key alone is ambiguous: "/S /R" of the transition must
    // go, while "/S /Transparency" of the group stays.
    for (const QString &piece : absent)
        QVERIFY2(!text.left(text.indexOf("stream")).contains(piece), qPrintable(piece + " left in\n" + text));
    // The dictionary is still whole: it ends where the stream begins.
    QVERIFY2(text.indexOf(QRegularExpression(">>\\s*stream\\n")) == text.lastIndexOf(">>", text.indexOf("\nstream\n")),
             qPrintable(text));
    QCOMPARE(text.count("<<"), text.left(text.indexOf("\nstream\n")).count(">>"));
    // Decoding the new stream shows that the joined content survived compression unchanged, byte
    // for byte.
    std::string decoded;
    Filter(pageObject).getDecodedStream(decoded);
    QCOMPARE(QByteArray::fromStdString(decoded), content);
    QCOMPARE(int(found.size()), annotations);
    if (annotations == 2) {
        QVERIFY(found[0]->getObjectContent().find("/Text") != std::string::npos);
        QVERIFY(found[1]->getObjectContent().find("/Link") != std::string::npos);
    }
    // The page no longer links its tree node nor its old content objects.
    for (const auto &child : pageObject->getChildren())
        QVERIFY(child.second.first->getObjectContent().find("/Kids") == std::string::npos);
}

void tst_PageElementHandlers::rotationIsRead_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("rotation");
    // The sign is kept: -90 is not turned into 270. The rows also place the key both before
    // another entry and last in the dictionary, so the number must end properly in either
    // position.
    QTest::newRow("-90") << QByteArray("/Rotate -90 /MediaBox [0 0 1 1]") << -90;
    QTest::newRow("270") << QByteArray("/MediaBox [0 0 1 1] /Rotate 270") << 270;
    QTest::newRow("none") << QByteArray("/MediaBox [0 0 1 1]") << 0;
}

void tst_PageElementHandlers::rotationIsRead()
{
    QFETCH(QByteArray, page);
    QFETCH(int, rotation);
    std::unique_ptr<Document> document = parse(QByteArray(), page, {});
    QVERIFY(document);
    // A fresh page receives the value, so the result comes from this handler and not from the
    // earlier parse. Without a /Rotate entry it must report 0.
    Page target(1);
    RotationHandler(document->getPage(1)->getPageObject(), "/Rotate", target).processObjectContent();
    QCOMPARE(target.getRotation(), rotation);
}

QTEST_MAIN(tst_PageElementHandlers)
#include "tst_PageElementHandlers.moc"
