/*
 * Checks OverlayDocumentParser, which reads a PDF through windows of a given size, by comparing
 * its result with a reference: a parse by Parser, or its own parse with a window of 64 MiB. Two
 * helpers flatten a Document into plain values, so that two parses can be compared with ==. Before
 * a test runs, init gives it an empty folder; the test writes a PDF there and parses it from disk.
 * The last test takes a good overlay, spoils one thing per row and expects the exact error text.
 */
#include "PdfBuilder.h"
#include "PdfFixtures.h"

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/OverlayDocumentParser.h"
#include "pdf/merge_lib/Page.h"
#include "pdf/merge_lib/Parser.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace merge_lib;

namespace {

// What a parse made of one object, its stream data read back from the file.
struct ParsedObject
{
    unsigned generation;
    std::string text;
    std::string stream;
    bool operator==(const ParsedObject &other) const
    {
        return generation == other.generation && text == other.text && stream == other.stream;
    }
};

std::map<unsigned, ParsedObject> parsedObjects(const Document &document)
{
    std::map<unsigned, ParsedObject> objects;
    for (const auto &object : PdfFixtures::reachable(document)) {
        ParsedObject parsed{object.second->getGenerationNumber(), object.second->getObjectContent(), std::string()};
        // The stream is filled in before the copy into the map; emplacing first would store an
        // empty one and hide differences in stream data.
        object.second->getStream(parsed.stream);
        objects.emplace(object.first, parsed);
    }
    return objects;
}

std::vector<unsigned> pageObjects(const Document &document)
{
    // The numbers follow the order of getPages, so comparing two of these vectors also catches
    // pages that were found but put in another order.
    std::vector<unsigned> numbers;
    for (const auto &page : document.getPages())
        numbers.push_back(page.second->getPageObject()->getObjectNumber());
    return numbers;
}

} // namespace

// Qt Test runs the private slots as tests, except init, which it calls before each of them and
// before each data row. A slot ending in _data supplies the rows for the slot of the same name.
class tst_OverlayDocumentParser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printedOverlayParses();
    void windowsGiveTheSameObjects_data();
    void windowsGiveTheSameObjects();
    void writtenFileParses_data();
    void writtenFileParses();
    void refusedOverlays_data();
    void refusedOverlays();

private:
    QString filePath(const QString &name) const { return mFolder->filePath(name); }
    std::unique_ptr<QTemporaryDir> mFolder;
};

// Each test function writes into a folder of its own.
void tst_OverlayDocumentParser::init()
{
    // The new folder is created before the assignment deletes the previous one with its files, so
    // nothing written for one row can be read by the next.
    mFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(mFolder->isValid());
}

void tst_OverlayDocumentParser::printedOverlayParses()
{
    const QString path = filePath("board_overlay.pdf");
    QVERIFY(PdfFixtures::writeOverlay(path, 3));
    // The layout the parser relies on, as the toolkit's printer writes it.
    const QByteArray pdf = PdfFixtures::readFile(path);
    QVERIFY(pdf.startsWith("%PDF-1.4\n"));
    QCOMPARE(pdf.count("\nxref\n"), 1);
    // The search includes the newline before the keyword, so one is added to land on the "x",
    // where the anchored expression below has to match.
    const int xref = pdf.indexOf("\nxref\n") + 1;
    const QRegularExpressionMatch subsection = QRegularExpression("^xref\\n0 (\\d+)\\s*\\n").match(QString::fromLatin1(pdf.mid(xref)));
    QVERIFY(subsection.hasMatch());
    const int count = subsection.captured(1).toInt();
    // Table entries are 20 bytes each: a ten-digit offset, a space, a five-digit generation, a
    // space, the letter and two bytes of line end. Entry i starts at 20 * i, and the eight bytes
    // from its tenth on must read " 00000 n". Entry 0 heads the free list and is checked apart.
    const QByteArray table = pdf.mid(xref + subsection.capturedLength(), 20 * count);
    QVERIFY(table.startsWith("0000000000 65535 f "));
    for (int i = 1; i < count; ++i)
        QVERIFY2(table.mid(20 * i + 10, 8) == " 00000 n", table.mid(20 * i, 20).constData());
    // Both keywords must start inside the tail sizes the parser declares, or it could not find
    // them in a real printed overlay.
    QVERIFY(pdf.lastIndexOf("trailer") > pdf.size() - int(OverlayDocumentParser::trailerSize));
    QVERIFY(pdf.lastIndexOf("startxref") > pdf.size() - int(OverlayDocumentParser::tailSize));

    const std::unique_ptr<Document> overlay = OverlayDocumentParser().parseDocument(PdfFixtures::local(path));
    QCOMPARE(overlay->getPages().size(), std::size_t(3));
    QVERIFY(overlay->getRoot()->getObjectContent().find("/Catalog") != std::string::npos);
    for (const auto &page : overlay->getPages()) {
        const std::string &text = page.second->getPageObject()->getObjectContent();
        // The newline belongs to the search: without it "/Type /Pages" would match as well.
        QVERIFY(text.find("/Type /Page\n") != std::string::npos);
        QVERIFY(text.find("/Contents") != std::string::npos);
    }
    // The same objects as the parser of base documents, which reads the
    // whole file, finds.
    const std::unique_ptr<Document> whole = Parser().parseDocument(PdfFixtures::local(path));
    QCOMPARE(pageObjects(*overlay), pageObjects(*whole));
    QVERIFY(parsedObjects(*overlay) == parsedObjects(*whole));
    QCOMPARE(overlay->getMaxObjectNumber(), whole->getMaxObjectNumber());
}

void tst_OverlayDocumentParser::windowsGiveTheSameObjects_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("pictureSide");
    QTest::addColumn<int>("windowSize");
    // A lower bound on the file size in bytes. In the first row 12 MiB exceeds the 10 MiB window,
    // which proves that one window cannot hold the file; 0 sets no real demand.
    QTest::addColumn<int>("smallestFile");
    // Three pictures of about 4.4 MB: the 10 MiB window takes two of them.
    QTest::newRow("12 MiB in windows of 10 MiB")
        << 3 << 2000 << int(OverlayDocumentParser::defaultWindowSize) << 12 * 1024 * 1024;
    // Each picture is larger than the window, which grows to hold it.
    QTest::newRow("objects larger than the window") << 3 << 300 << 4096 << 0;
    QTest::newRow("windows of one byte") << 2 << 0 << 1 << 0;
}

void tst_OverlayDocumentParser::windowsGiveTheSameObjects()
{
    QFETCH(int, pages);
    QFETCH(int, pictureSide);
    QFETCH(int, windowSize);
    QFETCH(int, smallestFile);
    const QString path = filePath("board_overlay.pdf");
    QVERIFY(PdfFixtures::writeOverlay(path, pages, pictureSide));
    QVERIFY(QFileInfo(path).size() > smallestFile);

    const std::unique_ptr<Document> windowed
        = OverlayDocumentParser(std::size_t(windowSize)).parseDocument(PdfFixtures::local(path));
    // The reference parse: 64 MiB is far more than the roughly 13 MB of the largest pictures row,
    // so the whole file fits in one window.
    const std::unique_ptr<Document> single
        = OverlayDocumentParser(std::size_t(64) * 1024 * 1024).parseDocument(PdfFixtures::local(path));
    QCOMPARE(windowed->getPages().size(), std::size_t(pages));
    QCOMPARE(pageObjects(*windowed), pageObjects(*single));
    const std::map<unsigned, ParsedObject> objects = parsedObjects(*windowed);
    QVERIFY(objects == parsedObjects(*single));
    if (pictureSide > 0) {
        // The pictures' data is read back from the file by its bounds.
        std::size_t pictureBytes = 0;
        for (const auto &object : objects) {
            if (object.second.text.find("/DCTDecode") != std::string::npos) {
                // JPEG data begins with the bytes FF D8, so a stream start that is off by even one
                // byte fails here.
                QVERIFY(object.second.stream.compare(0, 2, "\xff\xd8") == 0);
                pictureBytes += object.second.stream.size();
            }
        }
        // Asks for more than half a byte per pixel over all pages: 3 pages of 300 by 300 need over
        // 135000 bytes. The sum stays 0 if no picture was recognised, so that fails too.
        QVERIFY(pictureBytes > std::size_t(pages) * std::size_t(pictureSide) * std::size_t(pictureSide) / 2);
    }
}

void tst_OverlayDocumentParser::writtenFileParses_data()
{
    QTest::addColumn<int>("windowSize");
    QTest::newRow("one window") << int(OverlayDocumentParser::defaultWindowSize);
    QTest::newRow("windows of one byte") << 1;
}

// The merged file is read back through a window too: it keeps the
// generations of the base's objects in its table.
void tst_OverlayDocumentParser::writtenFileParses()
{
    QFETCH(int, windowSize);
    // Generations 7, 3 and 65534 differ from the usual 0, so a parser that ignored that column of
    // the table would give objects unequal to the reference.
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Names 12 7 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 13 3 R >>")
        .object(12, "<< /Dests 14 0 R >>", 7)
        .object(13, "<< /Length 16 >>\nstream\n0 0 m 10 10 l S\nendstream", 3)
        .object(14, "<< >>", 65534)
        .section();
    const QString source = filePath("generations.pdf");
    QVERIFY(pdf.write(source));
    const QString written = filePath("written.pdf");
    Parser().parseDocument(PdfFixtures::local(source))->saveAs(PdfFixtures::local(written));
    // Makes sure the saved table really carries the large generation; otherwise the comparison
    // below would prove nothing about it.
    QVERIFY(PdfFixtures::readFile(written).contains(" 65534 n \n"));

    const std::unique_ptr<Document> windowed
        = OverlayDocumentParser(std::size_t(windowSize)).parseDocument(PdfFixtures::local(written));
    const std::unique_ptr<Document> whole = Parser().parseDocument(PdfFixtures::local(written));
    QCOMPARE(windowed->getPages().size(), std::size_t(1));
    QCOMPARE(pageObjects(*windowed), pageObjects(*whole));
    const std::map<unsigned, ParsedObject> objects = parsedObjects(*windowed);
    QVERIFY(objects == parsedObjects(*whole));
    // Objects 1, 2, 3, 12, 13 and 14. The count catches a loss that both parsers share, which
    // comparing them cannot show.
    QCOMPARE(objects.size(), std::size_t(6));
}

void tst_OverlayDocumentParser::refusedOverlays_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << "absent" << "File %path is absent";
    // The padding entry adds 92 bytes between the "trailer" keyword and the end of the file, which
    // by itself exceeds the 90.
    QTest::newRow("trailer more than 90 bytes before the end") << "long trailer" << "Cannot find Root object !";
    QTest::newRow("no startxref in the last 30 bytes") << "padding" << "Cannot find startxref";
    QTest::newRow("startxref beyond the end") << "startxref" << "Cross-reference section at 99999999 lies outside the file";
    QTest::newRow("more entries than the table holds") << "count" << "Wrong xref in some document";
    QTest::newRow("an entry beyond the end") << "entry" << "Object offset 99999999 lies outside the file";
    QTest::newRow("entries of another layout") << "layout" << "Wrong xref in some document";
}

void tst_OverlayDocumentParser::refusedOverlays()
{
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    QString path = filePath("board_overlay.pdf");
    QVERIFY(PdfFixtures::writeOverlay(path, 2));
    QByteArray pdf = PdfFixtures::readFile(path);
    // Taken before any damage. The edits below leave the bytes ahead of the table in place, so the
    // position stays right, and so does startxref where it is not the target.
    const int xref = pdf.lastIndexOf("\nxref\n") + 1;
    if (damage == "absent")
        path = filePath("absent.pdf");
    if (damage == "long trailer")
        pdf.replace("trailer\n<<\n", "trailer\n<<\n/Padding (" + QByteArray(80, 'x') + ")\n");
    if (damage == "padding")
        pdf += QByteArray(40, ' ');
    if (damage == "startxref")
        pdf.replace("startxref\n" + QByteArray::number(xref), "startxref\n99999999");
    if (damage == "count") {
        // "xref", a newline, "0" and a space make 7 bytes, so the entry count starts here. The
        // loop finds the end of its digits, as their number depends on the file.
        const int count = xref + 7;
        int end = count;
        while (std::isdigit(static_cast<unsigned char>(pdf.at(end))))
            ++end;
        pdf.replace(count, end - count, "999999");
    }
    // The first " 00000 n" after the keyword belongs to the first entry in use, and its ten offset
    // digits stand right before it. The replacement is ten digits as well, which keeps the entry
    // at 20 bytes.
    if (damage == "entry")
        pdf.replace(pdf.indexOf(" 00000 n", xref) - 10, 10, "0099999999");
    if (damage == "layout")
        pdf.replace("0000000000 65535 f ", "0000000000 65535 F ");
    // The good name is written even in the "absent" row, where path already points to a name that
    // nobody creates. The expected text takes path after that switch.
    QVERIFY(PdfFixtures::writeFile(filePath("board_overlay.pdf"), pdf));
    expected.replace("%path", path);

    QCOMPARE(QString::fromStdString(PdfFixtures::outcome(
                 [&] { OverlayDocumentParser().parseDocument(PdfFixtures::local(path)); })),
             "threw: " + expected);
}

// The Q_OBJECT class is declared in this source file, so the output of moc is included after it;
// without that its meta-object would be undefined and linking would fail.
QTEST_MAIN(tst_OverlayDocumentParser)
#include "tst_OverlayDocumentParser.moc"
