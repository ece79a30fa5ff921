/*
 * Checks the library's stream decoding on small hand-made objects and against qpdf's view of whole
 * PDF files. Encoded data is wrapped into an Object and passed through Filter, and the result is
 * compared with known bytes. For whole files, streamsOf() finds the raw streams by way of the
 * cross-reference table, qdfStreams() reads the decoded ones from qpdf's rewritten copy, and the
 * original object number joins the two. Lengths and offsets decide where data ends, since encoded
 * bytes may look like anything.
 */
#include "PdfBuilder.h"
#include "StreamEncoder.h"

#include "pdf/merge_lib/Filter.h"
#include "pdf/merge_lib/Object.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cctype>

using namespace merge_lib;

namespace {

// Repeats a drawing line whose shift runs from 0 to 49, then cuts the text to exactly size bytes,
// so the last line may be incomplete.
QByteArray contentText(int size)
{
    QByteArray text;
    for (int i = 0; text.size() < size; ++i)
        text += "q 1 0 0 1 " + QByteArray::number(i % 50) + " 0 cm 0 0 m 10 10 l S Q\n";
    return text.left(size);
}

QByteArray decodedWithFilter(const QByteArray &header, const QByteArray &raw)
{
    // The object carries the data in its own text here, with no line break between the data and
    // endstream.
    Object object(5, 0, header.toStdString() + "stream\r\n" + raw.toStdString() + "endstream\n");
    object.setHasStreamInContent();
    std::string out;
    Filter(&object).getDecodedStream(out);
    return QByteArray::fromStdString(out);
}

// One stream object of a PDF file: its dictionary and where its data lies.
struct RawStream
{
    QByteArray dictionary;
    // Offsets into the whole file; end is one past the last data byte.
    int begin = 0;
    int end = 0;
};

// The digits at pos (after blanks); pos moves past them. -1 without digits.
int numberAt(const QByteArray &text, int &pos)
{
    // The casts matter: isspace() and isdigit() are undefined for negative values, which bytes
    // above 127 give where char is signed. On " 12 0 R" a first call returns 12 and a second, from
    // the moved pos, returns 0.
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    const int start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        ++pos;
    return pos > start ? text.mid(start, pos - start).toInt() : -1;
}

// The value of /Length in a dictionary: direct, or the number of the object
// that holds it (indirect set then).
int lengthIn(const QByteArray &dictionary, bool &indirect)
{
    // Not /Length1 of a font file.
    int pos = dictionary.indexOf("/Length");
    // "/Length" has 7 characters, so pos + 7 is the one behind it; a letter or digit there means a
    // longer name, and the search goes on.
    while (pos >= 0 && pos + 7 < dictionary.size() && std::isalnum(static_cast<unsigned char>(dictionary[pos + 7])))
        pos = dictionary.indexOf("/Length", pos + 1);
    if (pos < 0)
        return -1;
    pos += 7;
    const int value = numberAt(dictionary, pos);
    int after = pos;
    // "/Length 8 0 R" returns 8 with indirect true, as a second number and R follow; "/Length 16
    // >>" has no second number and is direct. Without /Length the function has returned already
    // and left indirect untouched, so callers set it to false first.
    indirect = numberAt(dictionary, after) >= 0 && dictionary.mid(after).trimmed().startsWith('R');
    return value;
}

// The stream objects of a PDF with one classic cross-reference table, found
// through that table (the data is binary: no text search over it).
QMap<int, RawStream> streamsOf(const QByteArray &pdf, QString &error)
{
    int pos = pdf.lastIndexOf("startxref") + 9;
    const int xref = numberAt(pdf, pos);
    // With a cross-reference stream the offset leads to an object header instead of the word xref,
    // and the file is turned down.
    if (xref < 0 || !pdf.mid(xref).startsWith("xref")) {
        error = "no cross-reference table";
        return {};
    }
    // The first object number of the section is read only to get past it. The section is taken to
    // start at object 0, so the index of an entry is its object number.
    pos = xref + 4;
    numberAt(pdf, pos);
    const int count = numberAt(pdf, pos);
    while (std::isspace(static_cast<unsigned char>(pdf[pos])))
        ++pos;
    QMap<int, int> offsets;
    // An entry has 20 bytes: ten digits of offset, a blank, five of generation, a blank, then n
    // (in use) or f (free) at index 17. Entry 0 heads the list of free objects and is left out.
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(pos + 20 * i, 20);
        if (entry.mid(17, 1) == "n")
            offsets[i] = entry.left(10).toInt();
    }
    // The position right after "obj" in the object's header, where its dictionary or plain number
    // begins.
    auto objectEnd = [&](int number) { return pdf.indexOf("obj", offsets.value(number)) + 3; };
    QMap<int, RawStream> streams;
    for (auto offset = offsets.cbegin(); offset != offsets.cend(); ++offset) {
        const int body = objectEnd(offset.key());
        // A keyword beyond the next endobj belongs to a later object. The search minds case, so
        // /Streams in the catalog is not taken for one.
        const int keyword = pdf.indexOf("stream", body);
        if (keyword < 0 || keyword > pdf.indexOf("endobj", body))
            continue;
        RawStream stream;
        stream.dictionary = pdf.mid(body, keyword - body);
        bool indirect = false;
        int size = lengthIn(stream.dictionary, indirect);
        // size is an object number in this case; the length itself stands in that object.
        if (indirect) {
            int at = objectEnd(size);
            size = numberAt(pdf, at);
        }
        if (size < 0) {
            error = "no /Length in object " + QString::number(offset.key());
            return {};
        }
        // The keyword has 6 bytes and is followed by a line feed, or by a carriage return and a
        // line feed. With the keyword at 100 the data begins at 107 or at 108.
        stream.begin = keyword + 6 + (pdf.at(keyword + 6) == '\r' ? 1 : 0) + 1;
        stream.end = stream.begin + size;
        streams[offset.key()] = stream;
    }
    return streams;
}

// The stream data of qpdf's QDF output, by the original object number.
QMap<int, QByteArray> qdfStreams(const QByteArray &qdf)
{
    // QDF writes each object after a marker, each stream's length in an
    // object of its own.
    const QByteArray marker = "%% Original object ID: ";
    QMap<int, QByteArray> streams;
    for (int at = qdf.indexOf(marker); at >= 0; at = qdf.indexOf(marker, at + 1)) {
        int pos = at + marker.size();
        const int original = numberAt(qdf, pos);
        const int headerEnd = qdf.indexOf(">>\nstream\n", pos);
        const int next = qdf.indexOf(marker, pos);
        // The stream found lies past the next marker, so this object has none.
        if (headerEnd < 0 || (next >= 0 && headerEnd > next))
            continue;
        bool indirect = false;
        const int lengthObject = lengthIn(qdf.mid(pos, headerEnd - pos), indirect);
        // The line break in front keeps a search for object 8 from stopping at "18 0 obj"; adding
        // 1 steps over it.
        int lengthAt = qdf.indexOf("\n" + QByteArray::number(lengthObject) + " 0 obj\n") + 1;
        lengthAt = qdf.indexOf("obj", lengthAt) + 3;
        const int length = numberAt(qdf, lengthAt);
        if (indirect && length >= 0)
            streams[original] = qdf.mid(headerEnd + 10, length);
        // The text ">>\nstream\n" has 10 characters, so the data begins at headerEnd + 10.
        // Stopping one byte before its end lets the loop's at + 1 resume right behind the data,
        // which is thus not searched for markers.
        at = headerEnd + 10 + std::max(length, 0) - 1;
    }
    return streams;
}

// A PDF whose catalog lists the stream objects, numbered from 4.
QByteArray pdfWithStreams(const QList<QPair<QByteArray, QByteArray>> &streams)
{
    QByteArray list;
    // qpdf drops objects that nothing refers to when it writes a file, so the catalog has to list
    // the streams.
    for (int i = 0; i < streams.size(); ++i)
        list += QByteArray::number(4 + i) + " 0 R ";
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Streams [ " + list + "] >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // /Length counts the data alone, not the line break before endstream.
    for (int i = 0; i < streams.size(); ++i)
        pdf.object(4 + i, "<< " + streams[i].first + " /Length " + QByteArray::number(streams[i].second.size())
                              + " >>\nstream\n" + streams[i].second + "\nendstream");
    pdf.section();
    return pdf.bytes();
}

} // namespace

class tst_Filter : public QObject
{
    Q_OBJECT

private slots:
    void decoderCollection_data();
    void decoderCollection();
    void streamFromTheSourceFile();
    void streamsDecodeAsQpdfShowsThem_data();
    void streamsDecodeAsQpdfShowsThem();

private:
    void compareWithQpdf(const QString &path);
};

void tst_Filter::decoderCollection_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("decoded");
    // The text has 16 bytes, although several headers below say /Length 99; the rows expect the
    // right bytes all the same.
    const QByteArray text = "BT (Hello) Tj ET";
    QByteArray flate;
    STREAM_ENCODE(QStringList{"flate"}, text, flate);
    QByteArray a85;
    // Encodes the Flate data, not the text: /Filter names the decoders in the order they are
    // applied, so ASCII85Decode comes first on the way back.
    STREAM_ENCODE(QStringList{"a85"}, flate, a85);
    QByteArray hex;
    STREAM_ENCODE(QStringList{"hex"}, text, hex);
    QTest::newRow("no /Filter: raw") << QByteArray("<< /Length 99 >>") << text << text;
    QTest::newRow("Flate, then /Length") << QByteArray("<< /Filter /FlateDecode /Length 99 >>") << flate << text;
    QTest::newRow("/Length, then Flate") << QByteArray("<</Length 99/Filter/FlateDecode>>") << flate << text;
    QTest::newRow("array of two") << QByteArray("<< /Filter [/ASCII85Decode /FlateDecode] /Length 99 >>") << a85 << text;
    QTest::newRow("array without blanks") << QByteArray("<</Filter[/ASCII85Decode/FlateDecode]>>") << a85 << text;
    QTest::newRow("one name in an array") << QByteArray("<< /Filter [ /ASCIIHexDecode ] >>") << hex << text;
    // The Flate data is expected still encoded, since nothing after the unknown name may be
    // applied.
    QTest::newRow("unknown filter stops the list") << QByteArray("<< /Filter [/Crypt /FlateDecode] >>") << flate << flate;
    QTest::newRow("JPEG untouched") << QByteArray("<< /Type /XObject /Subtype /Image /Filter /DCTDecode >>")
                                    << QByteArray("\xff\xd8\xff\xe0 jpeg \xff\xd9") << QByteArray("\xff\xd8\xff\xe0 jpeg \xff\xd9");
    // Plain text is no zlib data, so the decoder fails on it.
    QTest::newRow("failing decoder leaves the data") << QByteArray("<< /Filter /FlateDecode >>") << text << text;
}

void tst_Filter::decoderCollection()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, decoded);
    QCOMPARE(decodedWithFilter(header, raw), decoded);
}

void tst_Filter::streamFromTheSourceFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray text = contentText(100000);
    QByteArray flate;
    STREAM_ENCODE(QStringList{"flate"}, text, flate);
    QFile file(dir.filePath("base.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("7 0 obj\n<< /Filter /FlateDecode >>\nstream\n" + flate + "\nendstream\nendobj\n");
    file.close();
    // "7 0 obj\n" has 8 bytes, the dictionary with its line break 27 and "stream\n" 7, which makes
    // 42. The number has to follow any change to the text written above.
    const std::size_t begin = 42;
    Object object(7, 0, "<< /Filter /FlateDecode >>\nstream\n", QFile::encodeName(file.fileName()).toStdString(),
                  Object::StreamBounds(begin, begin + flate.size()), true);
    std::string out;
    Filter(&object).getDecodedStream(out);
    QCOMPARE(QByteArray::fromStdString(out), text);

    // A filter of an object without a stream gives nothing.
    Object plain(8, 0, "<< /Filter /FlateDecode >>");
    // Filled beforehand to show that the output is emptied and not just left alone.
    out = "stale";
    Filter(&plain).getDecodedStream(out);
    QVERIFY(out.empty());
}

void tst_Filter::streamsDecodeAsQpdfShowsThem_data()
{
    QTest::addColumn<QString>("producer");
    QTest::newRow("every filter, encoded by Python") << "python";
    QTest::newRow("the toolkit's PDF writer") << "QPdfWriter";
}

void tst_Filter::streamsDecodeAsQpdfShowsThem()
{
    QFETCH(QString, producer);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("in.pdf");
    if (producer == "python") {
        const QByteArray text = contentText(40000);
        QList<QPair<QByteArray, QByteArray>> streams;
        // Runs the steps in order, each on the result of the one before, so they stand in reverse
        // of /Filter. Errors are returned as text because QVERIFY contains a plain return, which
        // does not fit a lambda with a QString result.
        auto add = [&](const QByteArray &dictionary, const QList<QStringList> &steps, const QByteArray &input) {
            QByteArray data = input;
            for (const QStringList &step : steps) {
                QByteArray out;
                const QString error = StreamEncoder::run(step, data, out);
                if (!error.isEmpty())
                    return error;
                data = out;
            }
            streams.append({dictionary, data});
            return QString();
        };
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&jpeg, "JPEG"));
        // A braced list is evaluated from left to right, so the streams become objects 4 to 14 in
        // this order. In the png steps the first two figures repeat /Columns and /Colors. With 5
        // columns of 3 colours at 8 bits a row has 15 bytes, and 15 * 1000 bytes fill 1000 rows.
        const QList<QString> errors = {
            add("/Filter /FlateDecode", {{"flate"}}, text),
            add("/Filter /LZWDecode", {{"lzw", "1"}}, text),
            add("/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", {{"lzw", "0"}}, StreamEncoder::randomBytes(30000, 1)),
            add("/Filter [/ASCII85Decode /FlateDecode]", {{"flate"}, {"a85"}}, text),
            add("/Filter /ASCIIHexDecode", {{"hex"}}, StreamEncoder::randomBytes(2000, 2)),
            add("/Filter /RunLengthDecode", {{"rl"}}, QByteArray(3000, ' ') + text),
            add("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >>",
                {{"png", "4", "1", "8", "2"}, {"flate"}}, StreamEncoder::randomBytes(4000, 3)),
            add("/Filter /LZWDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns 5 >>",
                {{"png", "5", "3", "8", "0,1,2,3,4"}, {"lzw", "1"}}, text.left(15 * 1000)),
            add("/Filter /FlateDecode /DecodeParms << /Predictor 1 /Columns 7 >>", {{"flate"}}, text.left(1000)),
            add("/Type /XObject /Subtype /Image /Width 64 /Height 48 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                "/Filter /DCTDecode",
                {}, jpeg.data()),
            add("/Note (unfiltered)", {}, text.left(500)),
        };
        // Checked before the file is written: a failed stream is not appended, which would shift
        // the numbers of those after it.
        for (const QString &error : errors)
            QVERIFY2(error.isEmpty(), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The destructor of file closes it at the end of this branch, so the data is on disk
        // before qpdf reads it.
        file.write(pdfWithStreams(streams));
    } else {
        QPdfWriter writer(path);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        QPainter painter(&writer);
        painter.setFont(QFont("DejaVu Sans", 24));
        painter.drawText(QPointF(500, 800), "BASE-PAGE-1 with some text");
        painter.setPen(QPen(Qt::red, 20));
        painter.drawEllipse(QRectF(800, 1200, 3000, 2000));
        QImage picture(200, 120, QImage::Format_ARGB32);
        picture.fill(QColor(20, 120, 220, 180));
        painter.drawImage(QPointF(1000, 4000), picture);
        writer.newPage();
        painter.drawText(QPointF(500, 800), "Second page");
        // Completes the PDF, which has to be whole before the comparison opens it.
        painter.end();
    }
    // A failing QVERIFY in the helper returns only from the helper, so this call stays last.
    compareWithQpdf(path);
}

void tst_Filter::compareWithQpdf(const QString &path)
{
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    QVERIFY2(!qpdf.isEmpty(), "qpdf is not installed (Debian package qpdf)");
    const QString qdfPath = path + ".qdf";
    // At decode level specialized qpdf also undoes run-length coding but leaves JPEG data as it
    // is, just as Filter is expected to.
    QProcess process;
    // QDF would also rewrite the page contents in its own layout.
    process.start(qpdf, {"--qdf", "--stream-data=uncompress", "--decode-level=specialized", "--normalize-content=n",
                         path, qdfPath});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray pdf = in.readAll();
    QFile out(qdfPath);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QMap<int, QByteArray> expected = qdfStreams(out.readAll());

    QString error;
    const QMap<int, RawStream> streams = streamsOf(pdf, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Keeps the loop below from passing with next to nothing to compare.
    QVERIFY(streams.size() >= 3);
    // Both maps are sorted by number, so the lists match directly. A stream missing on qpdf's side
    // would otherwise be compared with an empty array.
    QCOMPARE(streams.keys(), expected.keys());
    for (auto stream = streams.cbegin(); stream != streams.cend(); ++stream) {
        // The object's text ends with the stream keyword; the data itself is reached through the
        // path and the bounds.
        Object object(unsigned(stream.key()), 0, (stream->dictionary + "stream\n").toStdString(),
                      QFile::encodeName(path).toStdString(),
                      Object::StreamBounds(std::size_t(stream->begin), std::size_t(stream->end)), true);
        std::string decoded;
        Filter(&object).getDecodedStream(decoded);
        QVERIFY2(QByteArray::fromStdString(decoded) == expected.value(stream.key()),
                 qPrintable(QString("object %1: %2 bytes, qpdf shows %3")
                                .arg(stream.key())
                                .arg(decoded.size())
                                .arg(expected.value(stream.key()).size())));
    }
}

QTEST_MAIN(tst_Filter)
#include "tst_Filter.moc"
