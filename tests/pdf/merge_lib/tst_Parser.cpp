/*
 * Tests the merge library's Parser against small PDFs built by hand with PdfBuilder or written by
 * PdfFixtures and qpdf. A data function supplies the rows, and its test function writes or damages
 * a file in a fresh folder, parses it, and compares pages, object texts, links or the exact
 * exception text. Where it can, a test asks qpdf first, so that a bad fixture is not mistaken for
 * a parser failure. Objects are looked up by following links through the parsed document, so a
 * fixture has to link whatever it wants to check.
 */
#include "PdfBuilder.h"
#include "PdfFixtures.h"

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/Page.h"
#include "pdf/merge_lib/Parser.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace merge_lib;

namespace {

// Page numbers are dropped and the order of getPages() is kept, so comparing two of these lists
// checks the order of the pages as well as their objects.
QList<unsigned> pageObjects(const Document &document)
{
    QList<unsigned> numbers;
    for (const auto &page : document.getPages())
        numbers << page.second->getPageObject()->getObjectNumber();
    return numbers;
}

// The page objects as qpdf lists them ("page 1: 3 0 R").
QList<unsigned> qpdfPageObjects(const QString &path, QString &error)
{
    // On a qpdf failure the caller learns of it through error; the list may then be empty, so
    // error is to be checked before the numbers are used.
    QByteArray out;
    error = PdfFixtures::qpdf({"--show-pages", path}, &out);
    QList<unsigned> numbers;
    // Multiline mode lets ^ match at the start of each output line; without it only a page named
    // on the very first line would be found.
    const QRegularExpression line("^page \\d+: (\\d+) 0 R", QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromLatin1(out)); match.hasNext();)
        numbers << match.next().captured(1).toUInt();
    return numbers;
}

// Searches the objects that links lead to, so nullptr means "not linked into the document", even
// if the file holds an object of that number.
Object *objectNumbered(const Document &document, unsigned number)
{
    const auto objects = PdfFixtures::reachable(document);
    const auto found = objects.find(number);
    return found == objects.end() ? nullptr : found->second;
}

} // namespace

// Qt Test runs each private slot as a test, takes the rows for X from X_data, and calls init()
// before each row. The _data functions run ahead of init(), so they cannot use mFolder and leave
// anything that depends on a path to the test itself.
class tst_Parser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void baseFilesParse_data();
    void baseFilesParse();
    void pagesInTreeOrder_data();
    void pagesInTreeOrder();
    void incrementalUpdateWins();
    void streamEndFromLength_data();
    void streamEndFromLength();
    void referencesAndLinks();
    void refusedFiles_data();
    void refusedFiles();
    void sameParserReadsAgainAfterAFailure();

private:
    // Returns the path of the file made, or an empty string if writing or qpdf failed.
    QString makeBase(const QString &variant);
    QString filePath(const QString &name) const { return mFolder->filePath(name); }
    std::unique_ptr<QTemporaryDir> mFolder;
};

// Each test function writes into a folder of its own.
void tst_Parser::init()
{
    // The new folder is created before the assignment destroys the old one, which removes the
    // previous row's files from disk.
    mFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(mFolder->isValid());
}

// A base file: the toolkit's own, or qpdf's rewrite of it as classic 1.4.
QString tst_Parser::makeBase(const QString &variant)
{
    const QString written = filePath("written.pdf");
    if (!PdfFixtures::writeBase(written, 3))
        return QString();
    if (variant == "QPdfWriter")
        return written;
    const QString path = filePath(variant + ".pdf");
    // A variant matched by none of the tests below, such as "qpdf normalised", gets just these two
    // options. Both matter to the parser: it refuses a file headed 1.5, and it refuses a
    // cross-reference stream, which object streams would bring along.
    QStringList arguments{"--object-streams=disable", "--force-version=1.4"};
    if (variant == "qpdf rotated")
        arguments << "--rotate=+90";
    if (variant == "qpdf linearized")
        arguments << "--linearize";
    if (variant == "qpdf uncompressed")
        arguments << "--qdf";
    // The options go first, then input and output. The input is always the file written above, so
    // the variants differ in layout while their pages come from the same source.
    const QString error = PdfFixtures::qpdf(arguments + QStringList{written, path});
    // The caller sees nothing but an empty path, so the reason has to reach the log from here.
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return error.isEmpty() ? path : QString();
}

void tst_Parser::baseFilesParse_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("QPdfWriter") << "QPdfWriter";
    QTest::newRow("qpdf 1.4, no object streams") << "qpdf normalised";
    QTest::newRow("qpdf rotated") << "qpdf rotated";
    // The first-page section comes first and names the main one by /Prev.
    QTest::newRow("qpdf linearized") << "qpdf linearized";
    QTest::newRow("qpdf QDF") << "qpdf uncompressed";
}

void tst_Parser::baseFilesParse()
{
    QFETCH(QString, variant);
    const QString path = makeBase(variant);
    QVERIFY(!path.isEmpty());
    QString error;
    const QList<unsigned> expected = qpdfPageObjects(path, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Guards the comparison below: if the pattern stopped matching qpdf's output, an empty
    // expectation could agree with a document without pages.
    QCOMPARE(expected.size(), 3);

    Parser parser;
    std::unique_ptr<Document> document;
    // outcome() turns an exception into text, "threw: ..." against "returned", so a refusal shows
    // its message in the failure report.
    QCOMPARE(PdfFixtures::outcome([&] { document = parser.parseDocument(PdfFixtures::local(path)); }),
             std::string("returned"));
    QCOMPARE(document->getDocumentName(), PdfFixtures::local(path));
    QVERIFY(document->getRoot()->getObjectContent().find("/Catalog") != std::string::npos);
    QCOMPARE(pageObjects(*document), expected);
    for (const auto &page : document->getPages())
        QVERIFY(page.second->getPageObject()->getObjectContent().find("/Contents") != std::string::npos);
    // The expected maximum is taken from linked objects, so a higher number that is present in the
    // file but linked from nowhere does not count.
    unsigned highest = 0;
    for (const auto &object : PdfFixtures::reachable(*document))
        highest = std::max(highest, object.first);
    QCOMPARE(document->getMaxObjectNumber(), highest);
}

void tst_Parser::pagesInTreeOrder_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QList<unsigned>>("pages");
    // The numbers are out of order on purpose: a parser that sorted pages by object number would
    // give 4, 7, 9.
    PdfBuilder kids = PdfBuilder::pages({9, 4, 7});
    kids.section();
    QTest::newRow("/Kids 9 4 7") << kids.bytes() << QList<unsigned>{9, 4, 7};

    // 2 holds 3 (holding 5 and 6), 4 and 7 (holding 8): depth first.
    PdfBuilder nested;
    nested.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 7 0 R] /Count 4 >>")
        .object(3, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 5 0 R] /Count 2 >>")
        .object(4, "<< /Type /Page /Parent 2 0 R >>")
        .object(5, "<< /Type /Page /Parent 3 0 R >>")
        .object(6, "<< /Type /Page /Parent 3 0 R >>")
        .object(7, "<< /Type /Pages /Parent 2 0 R /Kids [8 0 R] /Count 1 >>")
        .object(8, "<< /Type /Page /Parent 7 0 R >>")
        .section();
    // Traced: 2 enters 3, which lists 6 before 5, then comes leaf 4, then 7 leads to 8. Going
    // level by level would give 4, 6, 5, 8, and sorting by number 4, 5, 6, 8, so the row tells all
    // three apart.
    QTest::newRow("nested tree") << nested.bytes() << QList<unsigned>{6, 5, 4, 8};

    // A node without /Kids whose text has no /Page yields nothing; /Pages
    // alone is not /Page.
    PdfBuilder empty;
    empty.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1 >>")
        .object(3, "<< /Type /Pages /Count 0 >>")
        .object(4, "<< /Type /Page /Parent 2 0 R >>")
        .section();
    QTest::newRow("empty node") << empty.bytes() << QList<unsigned>{4};
}

void tst_Parser::pagesInTreeOrder()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QList<unsigned>, pages);
    const QString path = filePath("tree.pdf");
    QVERIFY(PdfFixtures::writeFile(path, pdf));
    // The fixture itself is sound.
    const QString error = PdfFixtures::qpdf({"--check", path});
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The parser is a temporary, gone at the end of this statement, so the document has to stand
    // on its own in the checks that follow.
    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(path));
    QCOMPARE(pageObjects(*document), pages);
    // Each page is filed under a key that must equal the number the page itself reports.
    for (const auto &page : document->getPages())
        QCOMPARE(page.second->getPageNumber(), page.first);
}

void tst_Parser::incrementalUpdateWins()
{
    PdfBuilder pdf;
    // /Extra links object 5 to the catalog; without it objectNumbered() could not find the object
    // at the end of the test.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Extra 5 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Name /P3 >>")
        .object(4, "<< /Type /Page /Parent 2 0 R /Name /P4 >>")
        .object(5, "(first)")
        .section();
    // The update redefines page 4 and object 5 and leaves page 3 alone.
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /Rotate 90 >>").object(5, "(second)").section();
    const QString path = filePath("updated.pdf");
    QVERIFY(pdf.write(path));
    const QString error = PdfFixtures::qpdf({"--check", path});
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(path));
    // Page 3 is described in the older section alone, so finding it shows that the parser followed
    // /Prev as well as reading the newest table.
    QCOMPARE(pageObjects(*document), (QList<unsigned>{3, 4}));
    QCOMPARE(document->getPage(1)->getPageObject()->getObjectContent(),
             std::string("<< /Type /Page /Parent 2 0 R /Name /P3 >>\n"));
    // /Name /P4 must be gone: the newer object replaces the older one whole, and their keys are
    // not merged. The text runs up to endobj, hence the line feed at its end.
    QCOMPARE(document->getPage(2)->getPageObject()->getObjectContent(),
             std::string("<< /Type /Page /Parent 2 0 R /Rotate 90 >>\n"));
    QCOMPARE(objectNumbered(*document, 5)->getObjectContent(), std::string("(second)\n"));
}

void tst_Parser::streamEndFromLength_data()
{
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<QByteArray>("data");
    // These are 27 bytes, with "endstream" starting after the first four. A search for the first
    // endstream would therefore stop at "BT (", which is how a row tells whether the length was
    // honoured.
    const QByteArray tricky = "BT (endstream inside) Tj ET";
    QTest::newRow("direct") << QByteArray("/Length 27") << tricky;
    QTest::newRow("direct before other keys") << QByteArray("/Length 27/Filter/None") << tricky;
    // Mistaking the 3 for the length would lead to a place without endstream, and the data would
    // come out as "BT (".
    QTest::newRow("/Length1 is not /Length") << QByteArray("/Length1 3 /Length 27") << tricky;
    // An indirect /Length is looked up in the object that holds it.
    QTest::newRow("indirect") << QByteArray("/Length 6 0 R") << tricky;
    QTest::newRow("indirect, split by a newline") << QByteArray("/Length 6\n0 R") << tricky;
    // One that names no object, or a length the data does not end at: the
    // data ends at the first endstream.
    QTest::newRow("indirect, no such object") << QByteArray("/Length 8 0 R") << QByteArray("BT (");
    // Object 7 holds 20, which ends the data just before the closing parenthesis, where no
    // endstream follows.
    QTest::newRow("indirect, wrong length") << QByteArray("/Length 7 0 R") << QByteArray("BT (");
    // A length that reaches beyond the object's endobj is ignored.
    QTest::newRow("too long") << QByteArray("/Length 9999") << QByteArray("BT (");
}

void tst_Parser::streamEndFromLength()
{
    QFETCH(QByteArray, length);
    QFETCH(QByteArray, data);
    PdfBuilder pdf;
    // The length variants go into object 5, while 6 and 7 hold a right and a wrong length for the
    // indirect rows. No object 8 is written.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Extra 5 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R >>")
        .object(5, "<< " + length + " >>\nstream\r\nBT (endstream inside) Tj ET\nendstream")
        .object(6, "27")
        .object(7, "20")
        .section();
    const QString path = filePath("stream.pdf");
    QVERIFY(pdf.write(path));
    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(path));
    Object *stream = objectNumbered(*document, 5);
    QVERIFY(stream);
    QVERIFY(stream->hasStream());
    // The text ends where the data begins, after "stream" and CR LF.
    QCOMPARE(QByteArray::fromStdString(stream->getObjectContent()), "<< " + length + " >>\nstream\r\n");
    // With a length that holds, the 27 bytes are followed by the line feed before the closing
    // endstream, making 28. In the fallback rows the inner endstream follows "BT (" directly, so
    // four bytes come out and no line feed is expected.
    std::string out;
    QVERIFY(stream->getStream(out));
    // The data runs up to the "endstream" found, with the end of line
    // before it.
    QCOMPARE(QByteArray::fromStdString(out), data == "BT (" ? data : data + "\n");
}

void tst_Parser::referencesAndLinks()
{
    // Object 11 exists in the file, so its absence from the links can come only from its reference
    // standing inside a string.
    PdfBuilder pdf;
    // References split by any white space or a comment, and none inside a
    // string.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /A 5 0 R /B [5 0 R 6\n0 R 7\t0\r\nR 8 0 R] /C 9 0 R "
                  "/D 10 % comment\n0 R /E (not 11 0 R) /F<</G 12 0 R>> >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R >>")
        .object(5, "(five)")
        .object(6, "(six)")
        .object(7, "(seven)")
        // 8 is not in the file; 9 is, but its entry is damaged.
        .object(9, "(nine)")
        .object(10, "(ten)")
        .object(11, "(eleven)")
        .object(12, "(twelve)")
        .section();
    QByteArray bytes = pdf.bytes();
    const int nine = bytes.indexOf("9 0 obj");
    // A table entry is the offset padded to ten digits, then generation and type: offset 345 gives
    // "0000000345 00000 n".
    const QByteArray entry = QByteArray::number(nine).rightJustified(10, '0') + " 00000 n";
    // Without this check a change in the table's layout would make the replacement do nothing, and
    // object 9 would stay intact.
    QVERIFY(bytes.contains(entry));
    // One byte further on, the entry points past the digit 9, so no header for object 9 starts
    // there. The width stays the same, so the other offsets and startxref remain right.
    bytes.replace(entry, QByteArray::number(nine + 1).rightJustified(10, '0') + " 00000 n");
    const QString path = filePath("references.pdf");
    QVERIFY(PdfFixtures::writeFile(path, bytes));

    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(path));
    const std::string &catalog = document->getRoot()->getObjectContent();
    // Maps an object number to the places in the catalog's text where references to it start, each
    // at the first digit of the number.
    std::map<unsigned, Object::ReferencePositions> links;
    for (const auto &child : document->getRoot()->getChildren())
        links[child.second.first->getObjectNumber()] = child.second.second;
    // 5 twice at its two references, 6, 7 and 10 across white space and a
    // comment, 12 in a nested dictionary; the missing 8 and 9 and the 11 of
    // the string stay text.
    QCOMPARE(links.size(), std::size_t(6));
    QCOMPARE(links[5], (Object::ReferencePositions{catalog.find("5 0 R"), catalog.rfind("5 0 R")}));
    QCOMPARE(links[6], Object::ReferencePositions{catalog.find("6\n0 R")});
    QCOMPARE(links[7], Object::ReferencePositions{catalog.find("7\t0")});
    QCOMPARE(links[10], Object::ReferencePositions{catalog.find("10 %")});
    QCOMPARE(links[12], Object::ReferencePositions{catalog.find("12 0 R")});
    // "12 0 R" contains this text too, but find() stops at the earlier one, after /Pages.
    QCOMPARE(links[2], Object::ReferencePositions{catalog.find("2 0 R")});
    QVERIFY(!objectNumbered(*document, 9));
}

// The expected text is compared whole, blanks and line feeds included. %path and %section stand
// for values known only once the file is written; refusedFiles() fills them in.
void tst_Parser::refusedFiles_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not a PDF") << "text" << "Unrecognized header of PDF file";
    QTest::newRow("version 1.5 with object streams")
        << "qpdf --object-streams=generate" << " File with verion 1.5 is not currently supported by merge library\n";
    QTest::newRow("encrypted") << "qpdf --encrypt" << "Encrypted PDF is not supported!";
    QTest::newRow("/Root names no object") << "root 99" << "Cannot find Root object !";
    QTest::newRow("trailer without /Root") << "no root" << "Cannot find Root object !";
    QTest::newRow("cross-reference stream") << "xref stream" << "Wrong xref in some document";
    QTest::newRow("absent file") << "absent" << "File %path is absent";
    QTest::newRow("a folder") << "folder" << "File %path is absent";
    QTest::newRow("no startxref") << "no startxref" << "Cannot find startxref";
    QTest::newRow("startxref beyond the end") << "startxref 99999999"
                                              << "Cross-reference section at 99999999 lies outside the file";
    QTest::newRow("more entries than the file holds") << "count" << "Wrong xref in some document";
    QTest::newRow("/Prev with two blanks") << "prev blanks" << "Internal error";
    QTest::newRow("/Prev pointing at itself") << "prev self" << "Cross-reference sections lead back to the one at %section";
    QTest::newRow("/Prev chain back to the newest") << "prev loop" << "Cross-reference sections lead back to the one at %section";
    QTest::newRow("catalog without /Pages") << "no pages" << "Some document is wrong";
    QTest::newRow("/Kids cycle") << "kids cycle" << "The page tree leads back to object 2";
    QTest::newRow("page twice in /Kids") << "kids twice"
                                         << "Internal error or wrong document (some reference is found twise)";
}

void tst_Parser::refusedFiles()
{
    QFETCH(QString, variant);
    QFETCH(QString, expected);
    QString path = filePath("refused.pdf");
    // Stays -1 in the branches that do not use PdfBuilder's sections; otherwise it ends up as the
    // offset of the newest section.
    qint64 section = -1;
    if (variant.startsWith("qpdf")) {
        const QString base = filePath("base.pdf");
        QVERIFY(PdfFixtures::writeBase(base, 2));
        // The lone "--" ends the encryption options, so that what follows is read as general ones.
        // Object streams are off here to leave encryption as the reason for the refusal.
        QStringList arguments = variant == "qpdf --encrypt"
                                    ? QStringList{"--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n",
                                                  "--", "--object-streams=disable"}
                                    : QStringList{"--object-streams=generate"};
        const QString error = PdfFixtures::qpdf(arguments + QStringList{base, path});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else if (variant == "xref stream") {
        // qpdf's 1.5 file, its header made 1.4: the version check passes and
        // the newest section is a stream.
        const QString base = filePath("base.pdf");
        QVERIFY(PdfFixtures::writeBase(base, 1));
        const QString error = PdfFixtures::qpdf({"--object-streams=generate", base, path});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QByteArray bytes = PdfFixtures::readFile(path);
        QVERIFY(bytes.startsWith("%PDF-1.5"));
        // Index 7 is the minor version digit in "%PDF-1.5". Overwriting it in place moves no byte,
        // so the offsets stay valid.
        bytes[7] = '4';
        QVERIFY(PdfFixtures::writeFile(path, bytes));
    } else if (variant == "absent") {
        // Nothing is ever written under this name.
        path = filePath("absent.pdf");
    } else if (variant == "folder") {
        path = mFolder->path();
    } else if (variant == "text") {
        QVERIFY(PdfFixtures::writeFile(path, "Hello, this is no PDF file\n"));
    } else if (variant == "kids cycle" || variant == "kids twice") {
        PdfBuilder pdf;
        // In the cycle 2 leads to 3, whose second child is 2 again, the object named in the
        // message. In the other variant node 3 lists page 4 twice without any loop.
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .object(3, variant == "kids cycle" ? "<< /Type /Pages /Kids [4 0 R 2 0 R] >>"
                                               : "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 4 0 R 5 0 R] >>")
            .object(4, "<< /Type /Page /Parent 3 0 R >>")
            .object(5, "<< /Type /Page /Parent 3 0 R >>")
            .section();
        QVERIFY(pdf.write(path));
    } else {
        // Objects 1 to 3 plus the free entry 0 make a table of four, which is the "0 4" that the
        // "count" variant looks for.
        PdfBuilder pdf = PdfBuilder::pages({3});
        if (variant == "no pages") {
            pdf = PdfBuilder();
            pdf.object(1, "<< /Type /Catalog /Outlines 2 0 R >>").object(2, "<< /Count 0 >>");
        }
        // A placeholder of the width the loop's /Prev will take.
        const QByteArray placeholder = "/Prev 0000000000";
        // section() returns the offset of the section it writes, needed below for /Prev and for
        // the message.
        const qint64 first = pdf.section(variant == "prev loop" ? placeholder : QByteArray(),
                                         variant == "root 99" ? 99 : 1);
        section = first;
        // A second section is added, whose /Prev names the first. It becomes the newest, the one
        // the parser starts from.
        if (variant.startsWith("prev")) {
            pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
            section = pdf.section();
        }
        QByteArray bytes = pdf.bytes();
        const QByteArray prev = "/Prev " + QByteArray::number(first);
        // The newest trailer comes after everything that offsets point at, so lengthening it here,
        // or in "prev self", shifts nothing the parser looks up.
        if (variant == "prev blanks")
            bytes.replace(prev, "/Prev  " + QByteArray::number(first));
        if (variant == "prev self")
            bytes.replace(prev, "/Prev " + QByteArray::number(section));
        // The older trailer has to name a section written after it, so its /Prev can be filled in
        // only now. Ten digits replace ten digits, because any change of length would move the
        // newer section away from its own offset.
        if (variant == "prev loop")
            bytes.replace(placeholder, "/Prev " + QByteArray::number(section).rightJustified(10, '0'));
        // Same length again, so the trailer loses /Root and nothing moves.
        if (variant == "no root")
            bytes.replace("/Root 1 0 R", "/Info 1 0 R");
        if (variant == "no startxref")
            bytes.replace("startxref", "start-ref");
        if (variant == "startxref 99999999")
            bytes.replace("startxref\n" + QByteArray::number(section), "startxref\n99999999");
        // The longer count pushes the entries back, but startxref still names the start of the
        // table, so reading begins in the right place and then runs out of entries.
        if (variant == "count")
            bytes.replace("xref\n0 4\n", "xref\n0 999999\n");
        QVERIFY(PdfFixtures::writeFile(path, bytes));
    }
    // replace() changes expected in place and returns it, so both markers are filled in one go; a
    // text without them stays as it is.
    expected.replace("%path", path).replace("%section", QString::number(section));

    Parser parser;
    QCOMPARE(QString::fromStdString(
                 PdfFixtures::outcome([&] { parser.parseDocument(PdfFixtures::local(path)); })),
             "threw: " + expected);
}

void tst_Parser::sameParserReadsAgainAfterAFailure()
{
    // One parser serves every base document, so a refused one must leave
    // nothing behind for the next.
    const QString bad = filePath("bad.pdf");
    PdfBuilder pdf = PdfBuilder::pages({3});
    // The key in the trailer is enough for the refusal; it merely points at the catalog, and
    // nothing in the file is encrypted.
    pdf.section("/Encrypt 1 0 R");
    QVERIFY(pdf.write(bad));
    const QString good = filePath("good.pdf");
    PdfBuilder two = PdfBuilder::pages({3, 4});
    two.section();
    QVERIFY(two.write(good));

    Parser parser;
    QCOMPARE(PdfFixtures::outcome([&] { parser.parseDocument(PdfFixtures::local(bad)); }),
             std::string("threw: Encrypted PDF is not supported!"));
    const std::unique_ptr<Document> first = parser.parseDocument(PdfFixtures::local(good));
    // The first document stays alive while the second is read. That makes the comparison of root
    // addresses below meaningful, and checking the first one's pages afterwards shows that a later
    // parse leaves them intact.
    const std::unique_ptr<Document> second = parser.parseDocument(PdfFixtures::local(good));
    QCOMPARE(pageObjects(*first), (QList<unsigned>{3, 4}));
    QCOMPARE(pageObjects(*second), pageObjects(*first));
    // Each document has objects of its own.
    QVERIFY(first->getRoot() != second->getRoot());
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included at the end, once the class is known.
QTEST_MAIN(tst_Parser)
#include "tst_Parser.moc"
