#include "PdfBuilder.h"
#include "PdfFixtures.h"

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/OverlayDocumentParser.h"
#include "pdf/merge_lib/Parser.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

#include <time.h>

using namespace merge_lib;

namespace {

// A damaged file must be read or refused at once; a second is far beyond
// what any of these small files takes, and short of what a loop would.
constexpr qint64 hangLimitMs = 1000;

// The processor time this thread has used since the start, in ms: the work
// the parser did, however long a busy machine kept it waiting for its turn
// or its disk.
class WorkTimer
{
public:
    WorkTimer() : mStart(now()) {}
    qint64 elapsed() const { return now() - mStart; }

private:
    static qint64 now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
    }
    qint64 mStart;
};

// A hand-made base with streams and an incremental update.
QByteArray updatedBase()
{
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources 7 0 R >>")
        .object(4, "<< /Length 5 0 R >>\nstream\n0 0 m 100 100 l S\nendstream")
        .object(5, "18")
        .object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 8 0 R] >>")
        .object(7, "<< /ProcSet [/PDF] >>")
        .object(8, "<< /Length 12 /Filter /FlateDecode >>\nstream\nnot deflated\nendstream")
        .section();
    pdf.object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Rotate 90 >>").section();
    return pdf.bytes();
}

// Sections that each read through the ones after them: section j is the
// j-th "xref" block, whose entries run over the blocks and trailers that
// follow, up to trailer j, whose /Prev names block j + 1.
QByteArray overlappingSections(int count)
{
    PdfBuilder pdf = PdfBuilder::pages({3});
    pdf.section();
    QByteArray bytes = pdf.bytes();
    QList<int> blocks;
    for (int j = 0; j < count; ++j) {
        blocks << bytes.size();
        bytes += "xref\n0 " + QByteArray::number(2 * (count - j - 1) + j) + "\n";
    }
    for (int j = 0; j < count; ++j) {
        bytes += "trailer << /Size 4 /Root 1 0 R";
        if (j + 1 < count)
            bytes += " /Prev " + QByteArray::number(blocks[j + 1]);
        bytes += " >>\n";
    }
    return bytes + "startxref\n" + QByteArray::number(blocks[0]) + "\n%%EOF\n";
}

// Entries naming the headers of objects nested inside one long object:
// each would otherwise be cut out with the whole rest of it.
QByteArray overlappingObjects(int count)
{
    QByteArray bytes = "%PDF-1.4\n";
    QList<int> offsets;
    offsets << bytes.size();
    bytes += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    offsets << bytes.size();
    bytes += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    for (int i = 0; i < count; ++i) {
        offsets << bytes.size();
        bytes += QByteArray::number(3 + i) + " 0 obj ";
    }
    bytes += QByteArray(1 << 20, 'a') + "\nendobj\n";
    const int xref = bytes.size();
    bytes += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        bytes += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    return bytes + "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
}

} // namespace

class tst_ParserHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFiles_data();
    void damagedFiles();

private:
    std::unique_ptr<QTemporaryDir> mFolder;
    QMap<QString, QByteArray> mSources;
};

void tst_ParserHostileInput::initTestCase()
{
    mFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(mFolder->isValid());
    const QString written = mFolder->filePath("written.pdf");
    QVERIFY(PdfFixtures::writeBase(written, 2));
    mSources["QPdfWriter"] = PdfFixtures::readFile(written);
    const QString rewritten = mFolder->filePath("rewritten.pdf");
    const QString error
        = PdfFixtures::qpdf({"--object-streams=disable", "--force-version=1.4", "--rotate=+90", written, rewritten});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    mSources["qpdf"] = PdfFixtures::readFile(rewritten);
    const QString overlay = mFolder->filePath("overlay.pdf");
    QVERIFY(PdfFixtures::writeOverlay(overlay, 2, 40));
    mSources["overlay"] = PdfFixtures::readFile(overlay);
    mSources["updated"] = updatedBase();
    for (const QByteArray &source : mSources)
        QVERIFY(source.size() > 500);
}

void tst_ParserHostileInput::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("pdf");
    std::mt19937 generator(45);
    for (auto source = mSources.cbegin(); source != mSources.cend(); ++source) {
        const QByteArray &pdf = source.value();
        const QString name = source.key();
        for (int cut = 1; cut <= 50; ++cut) {
            const int at = int(qint64(pdf.size()) * cut / 51);
            QTest::addRow("%s cut at %d", qPrintable(name), at) << pdf.left(at);
        }
        for (int variant = 1; variant <= 50; ++variant) {
            QByteArray flipped = pdf;
            const int flips = 1 + variant % 8;
            for (int i = 0; i < flips; ++i)
                flipped[int(generator() % unsigned(pdf.size()))] = char(generator() & 0xff);
            QTest::addRow("%s, %d bytes flipped (%d)", qPrintable(name), flips, variant) << flipped;
        }
        // Every entry of the newest table pointed past the end, one at a time.
        const int xref = pdf.lastIndexOf("\nxref\n") + 1;
        const int trailer = pdf.indexOf("trailer", xref);
        int entry = 0;
        for (int at = pdf.indexOf(" n", xref); at > 0 && at < trailer; at = pdf.indexOf(" n", at + 1), ++entry) {
            QByteArray beyond = pdf;
            beyond.replace(at - 16, 10, QByteArray::number(pdf.size() + entry).rightJustified(10, '0'));
            QTest::addRow("%s, entry %d beyond the end", qPrintable(name), entry) << beyond;
        }
        QByteArray start = pdf;
        start.replace(pdf.lastIndexOf("startxref\n") + 10, QByteArray::number(xref).size(), "2000000000");
        QTest::addRow("%s, startxref beyond the end", qPrintable(name)) << start;
    }

    PdfBuilder self = PdfBuilder::pages({3});
    self.section("/Prev 0000000000");
    QByteArray prev = self.bytes();
    prev.replace("/Prev 0000000000", "/Prev " + QByteArray::number(prev.lastIndexOf("xref\n")).rightJustified(10, '0'));
    QTest::newRow("/Prev pointing at itself") << prev;

    PdfBuilder cycle;
    cycle.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
        .object(3, "<< /Type /Pages /Kids [2 0 R] >>")
        .object(4, "<< /Type /Pages /Kids [4 0 R] >>")
        .section();
    QTest::newRow("/Kids cycle") << cycle.bytes();

    QTest::newRow("overlapping sections") << overlappingSections(3000);
    QTest::newRow("overlapping objects") << overlappingObjects(20000);
}

void tst_ParserHostileInput::damagedFiles()
{
    QFETCH(QByteArray, pdf);
    const QString path = mFolder->filePath("damaged.pdf");
    QVERIFY(PdfFixtures::writeFile(path, pdf));

    // Both parsers, whichever kind of file it was, and the writer on what
    // they read: each returns or throws the library's exception.
    Parser base;
    OverlayDocumentParser overlay;
    const QList<std::function<std::unique_ptr<Document>()>> parsers = {
        [&] { return base.parseDocument(PdfFixtures::local(path)); },
        [&] { return overlay.parseDocument(PdfFixtures::local(path)); },
    };
    for (const auto &parse : parsers) {
        const WorkTimer timer;
        std::unique_ptr<Document> document;
        const std::string parsed = PdfFixtures::outcome([&] { document = parse(); });
        QVERIFY2(timer.elapsed() < hangLimitMs, parsed.c_str());
        if (!document)
            continue;
        const QString saved = mFolder->filePath("saved.pdf");
        const std::string written = PdfFixtures::outcome([&] { document->saveAs(PdfFixtures::local(saved)); });
        QVERIFY2(timer.elapsed() < hangLimitMs, written.c_str());
        if (written == "returned") {
            const QString layout = PdfFixtures::checkWrittenLayout(PdfFixtures::readFile(saved));
            QVERIFY2(layout.isEmpty(), qPrintable(layout));
            QVERIFY(QFile::remove(saved));
        }
    }
}

QTEST_MAIN(tst_ParserHostileInput)
#include "tst_ParserHostileInput.moc"
