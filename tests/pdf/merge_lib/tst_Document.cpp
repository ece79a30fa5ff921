/*
 * Saves PDF documents through the library and judges the files by outside tools and by their
 * bytes. A test makes a source PDF in a fresh folder, parses it into a Document, calls saveAs()
 * and inspects what is on disk, or the exception and the folder contents where the save must fail.
 * The helpers that start a program hand back an error text, and an empty one means success. The
 * source has to stay in place between parsing and saving, because the stream data is not kept in
 * the Document.
 */
#include "PdfBuilder.h"
#include "PdfFixtures.h"

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/OverlayDocumentParser.h"
#include "pdf/merge_lib/Page.h"
#include "pdf/merge_lib/Parser.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace merge_lib;

namespace {

// Runs pdfinfo and picks one value out of its output: a line "Pages:   3" gives "3" for the field
// "Pages". The field goes into the pattern unescaped, so it must hold no regular expression
// characters. A field that is not found gives an empty string, and error is overwritten by every
// call.
QString pdfinfoField(const QString &path, const QString &field, QString &error)
{
    QByteArray out;
    error = PdfFixtures::run("pdfinfo", "poppler-utils", {path}, &out);
    const QRegularExpressionMatch match
        = QRegularExpression("^" + field + ":\\s*(.*)$", QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(out));
    return match.captured(1).trimmed();
}

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedFilesPassQpdf_data();
    void savedFilesPassQpdf();
    void generationsAndUnlinkedReferences();
    void unwritableTargets_data();
    void unwritableTargets();
    void failedSaveKeepsTheTarget();

private:
    QString filePath(const QString &name) const { return mFolder->filePath(name); }
    std::unique_ptr<QTemporaryDir> mFolder;
};

// Each test function writes into a folder of its own.
void tst_Document::init()
{
    // Qt Test calls init() before each data row as well. The assignment destroys the previous
    // QTemporaryDir, which deletes its folder.
    mFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(mFolder->isValid());
}

void tst_Document::savedFilesPassQpdf_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("QPdfWriter") << "QPdfWriter";
    QTest::newRow("qpdf 1.4, no object streams") << "qpdf";
    QTest::newRow("qpdf rotated") << "qpdf rotated";
    QTest::newRow("printed overlay") << "overlay";
}

void tst_Document::savedFilesPassQpdf()
{
    QFETCH(QString, variant);
    QString source = filePath("written.pdf");
    if (variant == "overlay") {
        QVERIFY(PdfFixtures::writeOverlay(source, 3, 200));
    } else {
        QVERIFY(PdfFixtures::writeBase(source, 3));
        // Both qpdf rows rewrite the base file. source then names the copy, so that the page count
        // and the parser below see the rewritten file.
        if (variant != "QPdfWriter") {
            const QString rewritten = filePath("rewritten.pdf");
            QStringList arguments{"--object-streams=disable", "--force-version=1.4"};
            if (variant == "qpdf rotated")
                arguments << "--rotate=+90";
            const QString error = PdfFixtures::qpdf(arguments + QStringList{source, rewritten});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            source = rewritten;
        }
    }
    QString error;
    const QString pages = pdfinfoField(source, "Pages", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The parser is a temporary that is gone after this statement, so the Document must work
    // without it in both saves below.
    std::unique_ptr<Document> document = variant == "overlay"
                                             ? OverlayDocumentParser().parseDocument(PdfFixtures::local(source))
                                             : Parser().parseDocument(PdfFixtures::local(source));
    const QString saved = filePath("saved.pdf");
    document->saveAs(PdfFixtures::local(saved));

    error = PdfFixtures::run("qpdf", "qpdf", {"--check", saved});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pdfinfoField(saved, "PDF version", error), QString("1.4"));
    QCOMPARE(pdfinfoField(saved, "Pages", error), pages);
    QCOMPARE(pdfinfoField(saved, "Producer", error), QString("Olvane " OV_VERSION));
    if (variant != "overlay") {
        QByteArray text;
        error = PdfFixtures::run("pdftotext", "poppler-utils", {saved, "-"}, &text);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(text.contains("BASE-PAGE-1") && text.contains("BASE-PAGE-3"), text.constData());
    }

    const QByteArray pdf = PdfFixtures::readFile(saved);
    // Object 1 is the information dictionary. Its creation date is fixed, so the header can be
    // compared byte for byte and the second save below can equal the first.
    const QByteArray header = "%PDF-1.4\n1 0 obj\n<<\n/Title ()/Creator ()/Producer (Olvane "
                              + QByteArray(OV_VERSION)
                              + ")/CreationDate (D:20090424120829)\n>>\nendobj\n";
    QVERIFY(pdf.startsWith(header));
    // The catalog comes first, right after the header.
    QVERIFY(pdf.mid(header.size()).startsWith("2 0 obj\n"));
    QVERIFY(pdf.mid(header.size(), 200).contains("/Catalog"));
    const QString layout = PdfFixtures::checkWrittenLayout(pdf);
    QVERIFY2(layout.isEmpty(), qPrintable(layout));

    // The same numbering again, and the file reads as a base document.
    const QString again = filePath("again.pdf");
    document->saveAs(PdfFixtures::local(again));
    QVERIFY(PdfFixtures::readFile(again) == pdf);
    const std::unique_ptr<Document> reread = Parser().parseDocument(PdfFixtures::local(saved));
    QCOMPARE(QString::number(reread->getPages().size()), pages);
}

void tst_Document::generationsAndUnlinkedReferences()
{
    PdfBuilder pdf;
    // Object 14 serves twice, as the length of stream 13 and as /Dests of object 12, while 40 is
    // referred to but not defined. The length 16 is the 15 characters of the drawing text plus the
    // line break before endstream.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Names 12 12 R /Missing 40 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 13 0 R >>")
        .object(12, "<< /Dests 14 0 R >>", 12)
        .object(13, "<< /Length 14 0 R >>\nstream\n0 0 m 10 10 l S\nendstream")
        .object(14, "16")
        .section();
    const QString source = filePath("generations.pdf");
    QVERIFY(pdf.write(source));

    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(source));
    const QString saved = filePath("saved.pdf");
    document->saveAs(PdfFixtures::local(saved));
    const QByteArray bytes = PdfFixtures::readFile(saved);
    const QString layout = PdfFixtures::checkWrittenLayout(bytes);
    QVERIFY2(layout.isEmpty(), qPrintable(layout));
    // Depth first from the catalog in the order of the old numbers: the
    // page tree 3, its page 4, the content 5, its length 6, then the names
    // (generation 12) as 7.
    QVERIFY(bytes.contains("7 12 obj\n<< /Dests 6 0 R >>"));
    // The cross-reference entry has to carry generation 12 too, as five digits.
    QVERIFY(bytes.contains(" 00012 n \n"));
    // No object 40 exists to be renumbered, so /Missing keeps its old reference, while /Pages goes
    // from 2 to 3 and /Names from 12 to 7 with its generation kept.
    QVERIFY(bytes.contains("<< /Type /Catalog /Pages 3 0 R /Names 7 12 R /Missing 40 0 R >>"));
    // qpdf exits with 3 when it has warnings but no errors; the list accepts that besides 0.
    const QString error = PdfFixtures::run("qpdf", "qpdf", {"--check", saved}, nullptr, {0, 3});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_Document::unwritableTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("in a folder that does not exist") << "missing/saved.pdf";
    QTest::newRow("a folder") << "folder";
}

void tst_Document::unwritableTargets()
{
    QFETCH(QString, target);
    QVERIFY(QDir(mFolder->path()).mkdir("folder"));
    const QString source = filePath("written.pdf");
    QVERIFY(PdfFixtures::writeBase(source, 1));
    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(source));
    const std::string path = PdfFixtures::local(filePath(target));
    QCOMPARE(PdfFixtures::outcome([&] { document->saveAs(path); }), "threw: Access denied on file " + path);
    // The failed save may add nothing to this listing, neither a partial file nor the folder
    // "missing". QDir sorts by name unless told otherwise, which fixes the order expected here.
    QCOMPARE(QDir(mFolder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{"folder", "written.pdf"}));
}

void tst_Document::failedSaveKeepsTheTarget()
{
    // The stream data stays in the source file; when that is gone the save
    // fails, and the file it was to replace is left as it was.
    const QString source = filePath("written.pdf");
    QVERIFY(PdfFixtures::writeBase(source, 1));
    const std::unique_ptr<Document> document = Parser().parseDocument(PdfFixtures::local(source));
    // Only after parsing, which still needs the file.
    QVERIFY(QFile::remove(source));
    const QString target = filePath("export.pdf");
    QVERIFY(PdfFixtures::writeFile(target, "the earlier export"));

    // The message names the source and not the target: it is the reading side that fails here.
    QCOMPARE(PdfFixtures::outcome([&] { document->saveAs(PdfFixtures::local(target)); }),
             "threw: File " + PdfFixtures::local(source) + " is absent");
    QCOMPARE(PdfFixtures::readFile(target), QByteArray("the earlier export"));
    QCOMPARE(QDir(mFolder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"export.pdf"});
}

// The class is declared in a .cpp file, so the moc output has to be included after it, or the
// members that Q_OBJECT declares stay undefined.
QTEST_MAIN(tst_Document)
#include "tst_Document.moc"
