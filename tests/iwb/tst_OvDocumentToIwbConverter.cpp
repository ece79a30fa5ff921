/*
 * Writes small document folders by hand, has the converter turn them into IWB packages, and checks
 * the content file, the media beside it, the messages and the error code. A test takes its folder
 * from folder(), fills it through DocumentFolder with metadata, pages and media, and only then
 * calls convert(), which runs the whole conversion at once. The result comes back as a Content to
 * search by local name, or is read as raw bytes or through xmllint where a DOM would hide the
 * difference. Tests with a _data function run once per row. The folders lie side by side in one
 * temporary directory and are named after test and row, so the tests do not depend on each other's
 * documents.
 */
#include <QtTest>

#include <QRegularExpression>

#include "IwbFixture.h"
#include "iwb/OvDocumentToIwbConverter.h"

using namespace OvIwbTest;
using namespace OvIwbNames;

namespace {

// Ids without braces, as the page files hold them. The package writes them in braces, so
// expectations add these themselves: uuidA becomes "{aaaaaaaa-0000-4000-8000-000000000001}".
const QString uuidA = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
const QString uuidB = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002");
const QString uuidC = QStringLiteral("cccccccc-0000-4000-8000-000000000003");
const QString uuidD = QStringLiteral("dddddddd-0000-4000-8000-000000000004");
const QString uuidE = QStringLiteral("eeeeeeee-0000-4000-8000-000000000005");

// For ids the converter makes itself, where only the form can be foreseen. It takes one braced
// uuid in lower case, so the double id of a stroke's polygon, "{parent}{uuid}", does not match.
const QRegularExpression bracedUuid(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));

// The message of an element left out: its page and kind, then its id and
// source.
QString unsupportedMessage(const QString &leftOut, const QString &uuid, const QString &source)
{
    // The line ends are "\r\n" with a blank before them, and the text is compared whole. An empty
    // source still keeps its "Source file  = " part. Elements without a uuid are reported without
    // the two middle parts, which is why everythingLeftOutIsNamed builds its own texts.
    return leftOut + QStringLiteral(" \r\nElement ID = ") + uuid + QStringLiteral(" \r\nSource file  = ") + source
           + QStringLiteral(" \r\nContent is not supported in destination format.");
}

// An image of a page with the attributes given.
QString image(const QString &attributes)
{
    // Place and size are fixed here, so attributes must not name x, y, width or height again: a
    // doubled attribute is not well-formed XML. Without an xlink:href the element still comes out
    // as an image, so tests of ids and order need no media file.
    return QStringLiteral("<image x=\"0\" y=\"0\" width=\"40\" height=\"30\" %1/>").arg(attributes);
}

} // namespace

// The content file the converter writes of a document folder: its
// structure, the rules by which page elements become package elements and
// records, the media it carries over or names as left out, and the failures
// that stop a conversion.
class tst_OvDocumentToIwbConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void contentFileStructure();
    void documentRectangle_data();
    void documentRectangle();
    void pageFilesInOrder();
    void transform_data();
    void transform();
    void idsAndRecords();
    void zOrder();
    void inkPolygonsConvertAsEveryElementDoes_data();
    void inkPolygonsConvertAsEveryElementDoes();

    void picturesAreCopiedEachTime();
    void drawingsAndWidgetsBecomePictures();
    void unsupportedContentIsNamed_data();
    void unsupportedContentIsNamed();
    void everythingLeftOutIsNamed();
    void videoHasAnAlternative();
    void soundBecomesALinkedLoudspeaker();
    void richTextBecomesATextarea();

    void failures_data();
    void failures();

private:
    // A fresh document folder of this test (and data row).
    DocumentFolder folder();
    // Converts the folder into a destination of its own; the content read
    // back into content, the converter's messages and error code into the
    // others.
    bool convert(const DocumentFolder &document, Content *content = nullptr, QStringList *messages = nullptr,
                 QString *error = nullptr);
    // A sibling of the document folder and not a part of it, so what the converter writes does not
    // mix with its source, and a document folder that was removed is not made again by creating
    // the destination.
    QString destinationOf(const DocumentFolder &document) const { return document.path() + QStringLiteral(".out"); }

    // Holds the folders of all tests and is removed together with the test object.
    QTemporaryDir mTemp;
};

// When this fails, Qt Test runs none of the test functions.
void tst_OvDocumentToIwbConverter::initTestCase()
{
    // A QTemporaryDir that could not be made has an empty path, and folder() would then build
    // paths right under the root of the file system.
    QVERIFY(mTemp.isValid());
    tool(QStringLiteral("xmllint"));
}

// The name is the test function's, followed by the row's tag with hyphens for blanks: row "view
// box" of documentRectangle gets "documentRectangle-view-box". A second call within the same row
// names the same folder, so a test that needs two documents has to extend the path itself, as
// inkPolygonsConvertAsEveryElementDoes does.
DocumentFolder tst_OvDocumentToIwbConverter::folder()
{
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    // The tag is null in a test without data rows; such a test uses the bare function name.
    if (QTest::currentDataTag())
        name += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    return DocumentFolder(mTemp.path() + QLatin1Char('/') + name);
}

// The result says whether the conversion went through, not whether everything was carried over: a
// conversion that left elements out still returns true and tells of them in messages and error.
// With content given, true also means that the content file could be parsed with namespaces.
bool tst_OvDocumentToIwbConverter::convert(const DocumentFolder &document, Content *content, QStringList *messages,
                                           QString *error)
{
    const QString destination = destinationOf(document);
    QDir().mkpath(destination);
    // Built anew for each call, so no messages, error code or view boxes pass from one conversion
    // to the next.
    OvDocumentToIwbConverter converter(document.path(), destination);
    // parse() runs only on a converter that found its folders valid; otherwise the result is false
    // at once and the error code tells why.
    const bool converted = converter.isValid() && converter.parse();
    // Messages and error code are taken before any return, and after a failure too, since
    // failures() looks at the code of conversions that returned false.
    if (messages)
        *messages = converter.messages();
    if (error)
        *error = converter.lastErrorString();
    // Read only after a conversion that succeeded, so after a failure content stays as the caller
    // handed it in.
    if (content && converted && !content->read(destination + QLatin1Char('/') + contentFile))
        return false;
    return converted;
}

// Checks the frame of a package with two pages that hold nothing but their backgrounds. The pages
// differ in view box and in darkness, so that the union of the boxes and the colour of each
// background can be told apart.
void tst_OvDocumentToIwbConverter::contentFileStructure()
{
    DocumentFolder document = folder();
    // dc:type holds only blanks and dc:format nothing, and neither may come out. dc:date has
    // blanks around its text, which have to stay. The size is used for the document rectangle and
    // is not repeated as metadata.
    document.metadata(QStringLiteral("<dc:title>Lesson</dc:title><dc:type>   </dc:type><dc:date> 2024-01-02 </dc:date>"
                                     "<dc:format/><ov:size>1024x768</ov:size><ov:updated-at>2024-05-06</ov:updated-at>"));
    document.page(QStringLiteral("page000.svg"), QString());
    // This box reaches from 100,50 to 1000,500 and so lies partly outside the first page's, which
    // reaches from -400,-300 to 400,300. Neither box contains the other, so the expected union
    // equals neither.
    document.page(QStringLiteral("page001.svg"), QString(),
                  QStringLiteral("viewBox=\"100 50 900 450\" ov:dark-background=\"true\""));
    Content content;
    QString error;
    QVERIFY(convert(document, &content, nullptr, &error));
    QCOMPARE(error, QStringLiteral("NoError"));

    const QString file = destinationOf(document) + QLatin1Char('/') + contentFile;
    QByteArray out;
    // A second parser, independent of Qt's, has to accept the file as well formed.
    QCOMPARE(run(tool(QStringLiteral("xmllint")), {QStringLiteral("--noout"), file}, &out), 0);
    const QByteArray text = readBytes(file);
    // Compared as bytes because a DOM shows neither the declaration nor which prefixes are bound.
    // The IWB namespace is bound twice, as the default and as "iwb", and the first child already
    // uses the prefix.
    QVERIFY2(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
                             "xmlns:iwb=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
                             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.0\">\n    <iwb:meta "),
             text.left(400).constData());
    // Asked by local-name() because no prefixes are bound for the XPath call, and a plain "/iwb"
    // would match only an element in no namespace.
    QCOMPARE(xpathCount(file, QStringLiteral("/*[local-name()='iwb' and @version='1.0']")), 1);

    // Metadata: the four fixed ones, then every child with text, as it is,
    // except the size.
    QStringList names;
    QStringList contents;
    for (const QDomElement &meta : content.all(metaElement)) {
        QCOMPARE(meta.namespaceURI(), iwbNamespaceUri);
        // The name and the content read below are all that an entry may carry.
        QCOMPARE(meta.attributes().count(), 2);
        names << meta.attribute(nameAttribute);
        contents << meta.attribute(contentAttribute);
    }
    // Both lists keep document order, so this also fixes that the four entries every package has
    // come before those from the metadata file. "type", "format" and "size" must not appear.
    QCOMPARE(names, QStringList({"creator", "owner", "description", "about", "title", "date", "updated-at"}));
    // "doc-7" is the about attribute that DocumentFolder::metadata() puts on the Description; the
    // other three fixed entries are empty here. The date keeps its outer blanks.
    QCOMPARE(contents, QStringList({"", "", "", "doc-7", "Lesson", " 2024-01-02 ", "2024-05-06"}));

    // One svg section of the union of the view boxes, one page per file.
    const QDomElement svg = content.first(svgElement);
    QCOMPARE(svg.namespaceURI(), svgNamespaceUri);
    // Left and top are the smaller ones, -400 and -300; right is max(400, 1000) = 1000 and bottom
    // max(300, 500) = 500. That gives a width of 1000 + 400 = 1400 and a height of 500 + 300 =
    // 800.
    QCOMPARE(svg.attribute(viewboxAttribute), QStringLiteral("-400 -300 1400 800"));
    QCOMPARE(svg.attribute(widthAttribute), QStringLiteral("1400"));
    QCOMPARE(svg.attribute(heightAttribute), QStringLiteral("800"));
    QCOMPARE(Content::childNames(svg), QStringList({pagesetElement}));
    const QList<QDomElement> pages = content.all(pageElement);
    QCOMPARE(pages.size(), 2);
    // Page ids count from 1 although the first page file is page000.svg.
    QCOMPARE(pages.at(0).attribute(idAttribute), QStringLiteral("1"));
    QCOMPARE(pages.at(1).attribute(idAttribute), QStringLiteral("2"));

    // Each page lies on its background, white or black, of the view boxes
    // met so far; its record says it is the background.
    const QList<QDomElement> backgrounds = content.all(rectElement);
    // The page bodies are empty, so every rect in the file is a background.
    QCOMPARE(backgrounds.size(), 2);
    QCOMPARE(backgrounds.at(0).attribute(fillAttribute), QStringLiteral("white"));
    QCOMPARE(backgrounds.at(1).attribute(fillAttribute), QStringLiteral("black"));
    QCOMPARE(backgrounds.at(1).attribute(xAttribute), QStringLiteral("-400"));
    // The second background starts at the union's left edge, -400, and not at its own box's 100.
    // The first is still 800 wide, because the box of the second page had not been met when it was
    // written.
    QCOMPARE(backgrounds.at(1).attribute(widthAttribute), QStringLiteral("1400"));
    QCOMPARE(backgrounds.at(0).attribute(widthAttribute), QStringLiteral("800"));
    for (const QDomElement &background : backgrounds) {
        QVERIFY(bracedUuid.match(background.attribute(idAttribute)).hasMatch());
        // recordFor() gives a null element when no ref matches; its attribute reads as empty, and
        // the comparison fails.
        QCOMPARE(content.recordFor(background.attribute(idAttribute)).attribute(backgroundAttribute), trueValue);
    }
    // Counted over the whole file, because recordFor() stops at its first match and would not
    // notice a second record for the same background.
    QCOMPARE(xpathCount(file, QStringLiteral("//*[local-name()='element' and @background='true']")), 2);

    // The extended section follows the svg section.
    const QStringList rootChildren = Content::childNames(content.root());
    // The seven names skipped are the metadata entries compared above. After them come the svg
    // section and one record per background.
    QCOMPARE(rootChildren.mid(7), QStringList({svgElement, recordElement, recordElement}));
}

// Where the document rectangle comes from: the view box if it can be used, else the size in the
// metadata, else -1 for both width and height.
void tst_OvDocumentToIwbConverter::documentRectangle_data()
{
    QTest::addColumn<QString>("rootAttributes");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("viewbox");
    QTest::newRow("view box") << "viewBox=\"-400 -300 800 600\"" << "1024x768" << "-400 -300 800 600";
    QTest::newRow("no view box, the size") << "" << "1024x768" << "0 0 1024 768";
    // A box with zeros for x and y is passed over even though its 800x600 could be read, and the
    // rectangle is the size placed at 0 0.
    QTest::newRow("a zero in the view box") << "viewBox=\"0 0 800 600\"" << "1024x768" << "0 0 1024 768";
    // One number with decimals, -400.5, is enough to have the whole box passed over in favour of
    // 640x480.
    QTest::newRow("decimals in the view box") << "viewBox=\"-400.5 -300 800 600\"" << "640x480" << "0 0 640 480";
    // The conversion still succeeds without box and size; -1 stands in both places and reaches the
    // width attribute too.
    QTest::newRow("neither") << "" << "" << "0 0 -1 -1";
}

void tst_OvDocumentToIwbConverter::documentRectangle()
{
    QFETCH(QString, rootAttributes);
    QFETCH(QString, size);
    QFETCH(QString, viewbox);
    DocumentFolder document = folder();
    // An empty size column writes a Description without any ov:size child, not an empty one.
    document.metadata(size.isEmpty() ? QString() : QStringLiteral("<ov:size>%1</ov:size>").arg(size));
    // Without a page background a locked picture gives the record.
    document.page(QStringLiteral("page000.svg"), image(QStringLiteral("ov:locked=\"true\"")), rootAttributes);
    Content content;
    QVERIFY(convert(document, &content));
    QCOMPARE(content.first(svgElement).attribute(viewboxAttribute), viewbox);
    // The third of the four numbers, counted from 0: "0 0 1024 768" gives "1024".
    QCOMPARE(content.first(svgElement).attribute(widthAttribute), viewbox.section(QLatin1Char(' '), 2, 2));
}

// The files are written out of order, and the uuid in each tells which page it became. A page file
// needs exactly three digits, while the case of its name does not matter: PAGE001.SVG is the
// second page, but page01.svg and page0001.svg are no pages.
void tst_OvDocumentToIwbConverter::pageFilesInOrder()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    document.page(QStringLiteral("page002.svg"), image(QStringLiteral("ov:uuid=\"%1\"").arg(uuidC)));
    document.page(QStringLiteral("page000.svg"), image(QStringLiteral("ov:uuid=\"%1\"").arg(uuidA)));
    document.page(QStringLiteral("PAGE001.SVG"), image(QStringLiteral("ov:uuid=\"%1\"").arg(uuidB)));
    document.page(QStringLiteral("page01.svg"), image(QStringLiteral("ov:uuid=\"%1\"").arg(uuidD)));
    document.page(QStringLiteral("page0001.svg"), image(QStringLiteral("ov:uuid=\"%1\"").arg(uuidE)));
    Content content;
    QVERIFY(convert(document, &content));
    const QList<QDomElement> pages = content.all(pageElement);
    // Five files were written; the ones holding uuidD and uuidE must not come through.
    QCOMPARE(pages.size(), 3);
    const QStringList expected{uuidA, uuidB, uuidC};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pages.at(i).attribute(idAttribute), QString::number(i + 1));
        // Asks for the first image child because the page's background rect stands before it.
        QCOMPARE(pages.at(i).firstChildElement(imageElement).attribute(idAttribute), "{" + expected.at(i) + "}");
    }
}

// Each row gives the matrix of an image, its rectangle in the page file, and the rectangle, angle
// and translation expected in the package. There the scale has gone into width and height, and the
// transform keeps only a turn and a move.
void tst_OvDocumentToIwbConverter::transform_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("translation");
    // None of the four numbers is 0, so an attribute left out of the output, which reads as 0,
    // cannot pass for the expected value.
    const QRectF page(5, 6, 100, 50);
    QTest::newRow("translation") << "matrix(1, 0, 0, 1, 10, 20)" << page << page << 0.0 << QPointF(10, 20);
    // 100 * 2 = 200 and 50 * 3 = 150, while x and y stay at 5 and 6. This row also writes its
    // numbers without blanks after the commas.
    QTest::newRow("scale") << "matrix(2,0,0,3,0,0)" << page << QRectF(5, 6, 200, 150) << 0.0 << QPointF();
    // 0.866025 and 0.5 are the cosine and sine of 30 degrees. The matrix does not scale, so the
    // size has to stay 100 by 50.
    QTest::newRow("turn by 30") << "matrix(0.866025, 0.5, -0.5, 0.866025, 7, 8)" << page << page << 30.0
                                << QPointF(7, 8);
    // Beyond 90 degrees the cosine, -0.5, is negative; the angle must come out as 120 and not as
    // the 60 that its absolute value would give.
    QTest::newRow("turn by 120") << "matrix(-0.5, 0.866025, -0.866025, -0.5, 0, 0)" << page << page << 120.0
                                 << QPointF();
    // A half turn keeps its size positive.
    QTest::newRow("half turn") << "matrix(-1, 0, 0, -1, 3, 4)" << page << page << 180.0 << QPointF(3, 4);
    // Expected just like a half turn: 180 degrees and a positive width, though only the first
    // number of the matrix is negative.
    QTest::newRow("mirrored") << "matrix(-1, 0, 0, 1, 0, 0)" << page << page << 180.0 << QPointF();
    // Only the form matrix(...) with commas is read. This row and the next come out as if they had
    // no transform: the size stays 100 by 50 and not 200 by 150, with rotate(0) translate(0,0),
    // and the conversion succeeds.
    QTest::newRow("blanks between the numbers") << "matrix(2 0 0 3 0 0)" << page << page << 0.0 << QPointF();
    QTest::newRow("translate form") << "translate(10,20)" << page << page << 0.0 << QPointF();
}

// Writes its own image element, as the helper image() fixes the place and size that vary here.
void tst_OvDocumentToIwbConverter::transform()
{
    QFETCH(QString, matrix);
    QFETCH(QRectF, page);
    QFETCH(QRectF, expected);
    QFETCH(double, angle);
    QFETCH(QPointF, translation);
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    document.page(QStringLiteral("page000.svg"),
                  QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" transform=\"%5\" ov:uuid=\"%6\"/>")
                      .arg(page.x())
                      .arg(page.y())
                      .arg(page.width())
                      .arg(page.height())
                      .arg(matrix, uuidA));
    Content content;
    QVERIFY(convert(document, &content));
    const QDomElement output = content.first(imageElement);
    const auto number = [&](const QString &name) { return output.attribute(name).toDouble(); };
    // The numbers of the matrices are rounded, so place and size are compared with a tolerance.
    // For the turn by 30, the length of (0.866025, 0.5) is about 0.9999997 and not 1, and a width
    // multiplied by it is slightly less than 100.
    QVERIFY2(qAbs(number(xAttribute) - expected.x()) < 1e-3 && qAbs(number(yAttribute) - expected.y()) < 1e-3,
             qPrintable(output.attribute(xAttribute) + ", " + output.attribute(yAttribute)));
    QVERIFY2(qAbs(number(widthAttribute) - expected.width()) < 1e-2
                 && qAbs(number(heightAttribute) - expected.height()) < 1e-2,
             qPrintable(output.attribute(widthAttribute) + " x " + output.attribute(heightAttribute)));
    // Anchored at both ends: exactly one rotate, one blank, then one translate with a comma and no
    // blank. A scale left in the transform would not match.
    const QRegularExpressionMatch parts =
        QRegularExpression(QStringLiteral("^rotate\\(([-0-9.e+]+)\\) translate\\(([-0-9.e+]+),([-0-9.e+]+)\\)$"))
            .match(output.attribute(transformAttribute));
    QVERIFY2(parts.hasMatch(), qPrintable(output.attribute(transformAttribute)));
    QVERIFY2(qAbs(parts.captured(1).toDouble() - angle) < 1e-3, qPrintable(parts.captured(1)));
    // No tolerance of the test's own here: the last two numbers of the matrix are expected as they
    // were, even where the element is also turned.
    QCOMPARE(parts.captured(2).toDouble(), translation.x());
    QCOMPARE(parts.captured(3).toDouble(), translation.y());
}

// One page with the cases that decide about an element's id and about its record: a plain polygon,
// a polygon of a stroke, a locked image without uuid, images with background false and true, and a
// group.
void tst_OvDocumentToIwbConverter::idsAndRecords()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    // The z values rise in document order, so the lists found below can be indexed in the order
    // written here. Each arg() applies only to the literal or image before it, which is why %1
    // means a different id in each piece.
    document.page(
        QStringLiteral("page000.svg"),
        QStringLiteral("<polygon points=\"0,0 10,0 10,10\" fill=\"#ff0000\" ov:fill-on-dark-background=\"#ffffff\" "
                       "ov:z-value=\"3\" ov:uuid=\"%1\"/>"
                       "<polygon points=\"0,0 5,5 0,5\" fill=\"#00ff00\" ov:z-value=\"4\" ov:uuid=\"%2\" ov:parent=\"%3\"/>")
                .arg(uuidA, uuidB, uuidC)
            + image(QStringLiteral("ov:z-value=\"5\" ov:locked=\"true\" requiredExtensions=\"x\""))
            + image(QStringLiteral("ov:z-value=\"6\" ov:background=\"false\" ov:uuid=\"%1\"").arg(uuidD))
            + image(QStringLiteral("ov:z-value=\"7\" ov:background=\"true\" ov:uuid=\"%1\"").arg(uuidE))
            + QStringLiteral("<groups><group id=\"{%1}\"><element id=\"{%2}\"/><element/></group></groups>").arg(uuidC, uuidA));
    Content content;
    QVERIFY(convert(document, &content));

    // A polygon takes its uuid, drops what the package has no name for and
    // is outlined in its fill colour; a stroke's polygon names its stroke too.
    const QList<QDomElement> polygons = content.all(polygonElement);
    QCOMPARE(polygons.size(), 2);
    QCOMPARE(polygons.at(0).attribute(idAttribute), "{" + uuidA + "}");
    QVERIFY(!polygons.at(0).hasAttribute(QStringLiteral("fill-on-dark-background")));
    QVERIFY(!polygons.at(0).hasAttribute(QStringLiteral("z-value")));
    // The polygon was written without a stroke; the colour is that of its fill.
    QCOMPARE(polygons.at(0).attribute(strokeAttribute), QStringLiteral("#ff0000"));
    QCOMPARE(polygons.at(0).attribute(pointsAttribute), QStringLiteral("0,0 10,0 10,10"));
    // A polygon without properties such as locked or background gets no record in the extended
    // section.
    QVERIFY(content.recordFor(polygons.at(0).attribute(idAttribute)).isNull());
    // The parent comes first: the polygon with uuid B of stroke C is "{C}{B}".
    QCOMPARE(polygons.at(1).attribute(idAttribute), "{" + uuidC + "}{" + uuidB + "}");

    // A property makes a record, which names its element by a new id.
    const QList<QDomElement> images = content.all(imageElement);
    QCOMPARE(images.size(), 3);
    const QDomElement locked = content.recordFor(images.at(0).attribute(idAttribute));
    // This image had no uuid in the page file, so its id can only have been made by the converter;
    // the record was found through that same id.
    QVERIFY(bracedUuid.match(images.at(0).attribute(idAttribute)).hasMatch());
    QCOMPARE(locked.attribute(lockedAttribute), trueValue);
    QVERIFY(!images.at(0).hasAttribute(QStringLiteral("requiredExtensions")));
    // background="false" counts as no property: the image keeps uuid D as its id and has no
    // record.
    QCOMPARE(images.at(1).attribute(idAttribute), "{" + uuidD + "}");
    QVERIFY(content.recordFor(images.at(1).attribute(idAttribute)).isNull());
    const QDomElement background = content.recordFor(images.at(2).attribute(idAttribute));
    QCOMPARE(background.attribute(backgroundAttribute), trueValue);
    // background="true" does make a record, and then even a uuid the page gave is replaced. The
    // record was found under the new id, so element and ref agree.
    QVERIFY(images.at(2).attribute(idAttribute) != "{" + uuidE + "}");

    // Groups go to the extended section, a member without id as the null
    // uuid; after them, each stroke of the page is a group of its polygons.
    const QList<QDomElement> groups = content.all(groupElement);
    // The first group is the one written in the page's groups section, the second was made for
    // stroke C.
    QCOMPARE(groups.size(), 2);
    QCOMPARE(Content::childNames(groups.at(1)), QStringList({recordElement}));
    // The member is named by the whole double id its polygon carries, not by its uuid alone.
    QCOMPARE(groups.at(1).firstChildElement().attribute(refAttribute), "{" + uuidC + "}{" + uuidB + "}");
    QCOMPARE(groups.first().namespaceURI(), iwbNamespaceUri);
    // The group's own id from the page file is not passed on.
    QCOMPARE(groups.first().attributes().count(), 0);
    const QList<QDomElement> members{groups.first().firstChildElement(),
                                     groups.first().firstChildElement().nextSiblingElement()};
    QCOMPARE(members.at(0).attribute(refAttribute), "{" + uuidA + "}");
    QCOMPARE(members.at(1).attribute(refAttribute), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}

// The elements are written in an order unlike their z values. Equal values keep the order of the
// page file, and decimals count: 10.7 is written before 10.2, so a comparison of whole numbers
// would tie at 10 and leave the two the wrong way round.
void tst_OvDocumentToIwbConverter::zOrder()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    // An empty value leaves the z attribute out altogether instead of writing an empty one.
    const auto z = [](const QString &uuid, const QString &value) {
        return image(QStringLiteral("ov:uuid=\"%1\"%2").arg(uuid, value.isEmpty() ? QString() : " ov:z-value=\"" + value + "\""));
    };
    const auto polygon = [](const QString &uuid, const QString &value) {
        return QStringLiteral("<polygon points=\"0,0 5,0 5,5\" fill=\"#000000\" ov:uuid=\"%1\"%2/>")
            .arg(uuid, value.isEmpty() ? QString() : " ov:z-value=\"" + value + "\"");
    };
    // The ids are readable labels, not uuids, and come out in braces all the same. In the first g
    // the polygons are sorted among themselves by their own z. The last two g elements end up with
    // no content, one because its only child is an ellipse.
    document.page(QStringLiteral("page000.svg"),
                  z(QStringLiteral("10-7"), QStringLiteral("10.7")) + z(QStringLiteral("10-2"), QStringLiteral("10.2"))
                      + z(QStringLiteral("5-first"), QStringLiteral("5")) + z(QStringLiteral("5-second"), QStringLiteral("5"))
                      + z(QStringLiteral("none"), QString())
                      + QStringLiteral("<g>") + polygon(QStringLiteral("g4"), QStringLiteral("4"))
                      + polygon(QStringLiteral("g2"), QStringLiteral("2")) + polygon(QStringLiteral("g6"), QStringLiteral("6"))
                      + QStringLiteral("</g>")
                      // A stroke's g holds the z and place of its polygons.
                      + QStringLiteral("<g ov:z-value=\"8\" transform=\"matrix(1, 0, 0, 1, 30, 40)\">")
                      + polygon(QStringLiteral("stroke"), QString()) + QStringLiteral("</g>")
                      + QStringLiteral("<g><ellipse cx=\"1\" cy=\"1\" rx=\"1\" ry=\"1\"/></g><g/>"));
    Content content;
    QString error;
    QVERIFY(convert(document, &content, nullptr, &error));
    // The empty g elements leave this code behind although the conversion succeeds, and neither of
    // them appears in the page.
    QCOMPARE(error, QStringLiteral("EmptyGSection"));

    QStringList order;
    const QDomElement page = content.first(pageElement);
    for (QDomElement child = page.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // A g is shown with the ids of its members, so one list checks the order of the page and
        // the order within each g.
        if (child.localName() == gElement) {
            QStringList members;
            for (QDomElement member = child.firstChildElement(); !member.isNull(); member = member.nextSiblingElement())
                members << member.attribute(idAttribute);
            order << "g(" + members.join(',') + ")";
        } else {
            // The page file holds no rect of its own, so a rect can only be the background, whose
            // id is not known beforehand.
            order << (child.localName() == rectElement ? QStringLiteral("background") : child.attribute(idAttribute));
        }
    }
    // The one without a z keeps its place after the element before it.
    QCOMPARE(order, QStringList({"background", "g({g2},{g4},{g6})", "{5-first}", "{5-second}", "{none}", "g({stroke})",
                                 "{10-2}", "{10-7}"}));
    // The second g in the output is the stroke's. The polygon had no transform; the 30,40 comes
    // from the g around it.
    const QDomElement stroke = content.all(gElement).at(1).firstChildElement();
    QCOMPARE(stroke.attribute(transformAttribute), QStringLiteral("rotate(0) translate(30,40)"));
}

// Each row is a page body made of polygons, converted in two spellings. The two packages are
// compared as text, so a row must not lead to an id made anew in each run. At least one polygon
// needs a parent: its stroke's group fills the extended section, and without anything there the
// conversion would fail as in the "nothing to record" row of failures().
void tst_OvDocumentToIwbConverter::inkPolygonsConvertAsEveryElementDoes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("rootAttributes");
    // The second page's body where it is not the first one's.
    QTest::addColumn<QString>("nextBody");
    // A polygon of the stroke of uuid A.
    const auto strokeOf = [](const QString &uuid) {
        // Starts with a blank so that it can be put straight after other attributes.
        return QStringLiteral(" ov:uuid=\"%1\" ov:parent=\"%2\"").arg(uuid, uuidA);
    };
    const QString stroke = strokeOf(uuidB);
    // The tag ends in "/>", which the test's pattern looks for to rewrite it, so the attributes
    // must not contain ">".
    const auto polygon = [](const QString &attributes) { return QStringLiteral("<polygon %1/>").arg(attributes); };
    // The shared attributes of an ordinary ink polygon here: a blank after the last point, an
    // identity matrix, colours for dark and light backgrounds and a very low z value.
    const QString pen = QStringLiteral("points=\"124.08,124.382 125.494,124.967 126.08,126.382 \" transform=\"matrix(1, "
                                       "0, 0, 1, 0, 0)\" fill=\"#000000\" ov:fill-on-dark-background=\"#ffffff\" "
                                       "ov:fill-on-light-background=\"#000000\" fill-opacity=\"1.00\" "
                                       "fill-rule=\"evenodd\" ov:z-value=\"-9999999.000000\"");
    // Without ov:dark-background the page gets no background rect. That rect would carry an id
    // made by the converter, and the outputs of two runs could not be compared.
    const QString plainRoot = QStringLiteral("viewBox=\"-400 -300 800 600\"");
    QTest::newRow("as the pen leaves them") << polygon(pen + stroke) + polygon(pen + strokeOf(uuidC))
                                            << plainRoot << QString();
    // A quarter turn, a mirroring, and a matrix of only four numbers on a polygon without fill.
    QTest::newRow("turned, mirrored, moved")
        << polygon("points=\"0,0 5,0 5,5\" fill=\"#102030\" transform=\"matrix(0, 1, -1, 0, 10.5, -20)\"" + stroke)
               + polygon("points=\"0,0 5,0 5,5\" fill=\"#102030\" transform=\"matrix(-1, 0, 0, 1, 3, 4)\"" + stroke)
               + polygon("points=\"0,0 5,0 5,5\" transform=\"matrix(2, 0, 0, 3)\"" + stroke)
        << plainRoot << QString();
    // The first transform of a conversion is an empty one, which the rules
    // still turn into a place.
    QTest::newRow("an empty transform first")
        << polygon("points=\"0,0 5,0\" transform=\"\"" + stroke) + polygon("points=\"0,0 5,0\" transform=\"\"" + stroke)
               + polygon(pen + stroke) + polygon("points=\"0,0 5,0\" transform=\"\"" + stroke)
        << plainRoot << QString();
    // Has a stroke colour of its own, unlike the polygons whose outline is taken from their fill.
    QTest::newRow("translucent, with an outline of its own")
        << polygon("points=\"0,0 5,0 5,5\" fill=\"#ff0000\" fill-opacity=\"0.25\" stroke=\"#00ff00\" "
                   "stroke-opacity=\"0.5\" stroke-width=\"2.5\"" + stroke)
        << plainRoot << QString();
    // The last polygon carries nothing but its ids, so every other attribute is absent at once.
    QTest::newRow("without fill, transform or points")
        << polygon("points=\"0,0 5,0\" transform=\"matrix(1, 0, 0, 1, 0, 0)\"" + stroke)
               + polygon("fill=\"#000000\"" + stroke) + polygon(stroke)
        << plainRoot << QString();
    // No points, a single one, "nan", a number beyond the range of a double (1e400), a negative
    // zero, several blanks in a row, and an "x" after the last point.
    QTest::newRow("odd points")
        << polygon("points=\"\" fill=\"#000000\"" + stroke) + polygon("points=\"1,2\"" + stroke)
               + polygon("points=\"nan,1e400 -0,3   7,8\"" + stroke) + polygon("points=\"1.5e3,-2 x\"" + stroke)
        << plainRoot << QString();
    // Attributes in single quotes may hold double quotes. Text put together by hand has to escape
    // these, or the content file would end the attribute early and not be well formed.
    QTest::newRow("values the rules map, quotes")
        << polygon("points=\"0,0 1,1\" fill=\"text\"" + stroke)
               + polygon("points='0,0 \"1,1' fill='#00\"00' ov:uuid='a\"b' ov:parent='" + uuidA + "'")
        << plainRoot << QString();
    // The last polygon belongs to a stroke and gives the extended section its content; the three
    // before it have no parent or an empty one.
    QTest::newRow("ids of one uuid, none, an empty parent")
        << polygon("points=\"0,0 1,1\" ov:uuid=\"" + uuidD + "\"") + polygon("points=\"0,0 1,1\"")
               + polygon("points=\"0,0 1,1\" ov:uuid=\"" + uuidE + "\" ov:parent=\"\"") + polygon(stroke)
        << plainRoot << QString();
    // Polygons with and without z stand between a line at 2 and a polyline at 2.5, so both ways of
    // converting have to feed the same ordering. One z is written with an exponent, -1e3.
    QTest::newRow("z order among other elements")
        << polygon("points=\"0,0 1,1\" ov:z-value=\"3\"" + stroke)
               + QStringLiteral("<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\" stroke=\"#000000\" ov:z-value=\"2\"/>")
               + polygon("points=\"0,0 2,2\"" + strokeOf(uuidC))
               + polygon("points=\"0,0 3,3\" ov:z-value=\"1\"" + strokeOf(uuidD))
               + QStringLiteral("<polyline points=\"0,0 5,5\" ov:z-value=\"2.5\"/>")
               + polygon("points=\"0,0 4,4\" ov:z-value=\"-1e3\"" + strokeOf(uuidE))
        << plainRoot << QString();
    // The prefix d is bound to the namespace that ov stands for, so attributes have to be
    // recognised by namespace and not by the letters "ov:".
    QTest::newRow("names of another prefix")
        << polygon("points=\"0,0 1,1\" fill=\"#000000\" d:uuid=\"" + uuidB + "\" d:parent=\"" + uuidA
                   + "\" d:z-value=\"4\"")
               + polygon(pen + stroke)
        << "xmlns:d=\"" + OvDocumentProxy::documentNamespaceUri + "\" " + plainRoot << QString();
    // The same polygon stands inside the g and after it. Only the first may take up the move by
    // 5,5 and the z of 4.
    QTest::newRow("in the g of a stroke")
        << "<g transform=\"matrix(1, 0, 0, 1, 5, 5)\" ov:z-value=\"4\">" + polygon(pen + stroke)
               + polygon("points=\"0,0 1,1\"" + strokeOf(uuidC)) + "</g>" + polygon(pen + stroke)
        << plainRoot << QString();
    // What one page's polygons made is not taken for those of the next,
    // though they stand at the same places of their page files.
    const QString line = QStringLiteral("<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\" ov:z-value=\"6\"/>");
    // The line lies at z 6. The first page's polygon at 5 belongs below it, the second page's at 7
    // above it, with a move of 20 in place of 10; anything kept from the first page would show in
    // either.
    QTest::newRow("pages of other transforms and z")
        << polygon("points=\"0,0 1,1\" transform=\"matrix(1, 0, 0, 1, 10, 10)\" ov:z-value=\"5\"" + stroke) + line
        << plainRoot
        << polygon("points=\"0,0 1,1\" transform=\"matrix(1, 0, 0, 1, 20, 20)\" ov:z-value=\"7\"" + stroke) + line;
}

void tst_OvDocumentToIwbConverter::inkPolygonsConvertAsEveryElementDoes()
{
    // The polygons of a page as its writer writes them are turned into text
    // at once; each of them once more with its tag closed apart, the page
    // reads as the same, and the rules of every element convert them.
    QFETCH(QString, body);
    QFETCH(QString, rootAttributes);
    QFETCH(QString, nextBody);
    // An empty nextBody stands for the same body again, so every row converts two pages.
    const QStringList bodies{body, nextBody.isEmpty() ? body : nextBody};
    // Turns "<polygon a/>" into "<polygon a> </polygon>". The blank between the tags makes it an
    // element with text, while its attributes stay as they were.
    const auto closedApart = [](QString body) {
        return body.replace(QRegularExpression(QStringLiteral("(<polygon [^>]*)/>")), QStringLiteral("\\1> </polygon>"));
    };
    // Were nothing replaced, both forms would be the same document and their comparison would
    // prove nothing.
    QVERIFY(closedApart(body) != body);
    QByteArray contents[2];
    QStringList messages[2];
    // Form 0 is the body as written, form 1 the one closed apart. The digit put after the path
    // gives each its own document folder and with it its own destination.
    for (int form = 0; form < 2; ++form) {
        DocumentFolder document(folder().path() + QString::number(form));
        document.metadata(plainMetadata());
        for (int page = 0; page < bodies.size(); ++page)
            document.page(QStringLiteral("page00%1.svg").arg(page + 1),
                          form == 0 ? bodies.at(page) : closedApart(bodies.at(page)), rootAttributes);
        QString error;
        QVERIFY2(convert(document, nullptr, &messages[form], &error), qPrintable(error));
        contents[form] = readBytes(destinationOf(document) + QLatin1Char('/') + contentFile);
    }
    QCOMPARE(QString::fromUtf8(contents[0]), QString::fromUtf8(contents[1]));
    QCOMPARE(messages[0], messages[1]);
    // The two contents are equal at this point, so one check for well-formedness covers both. It
    // is kept under the row's tag in the shared temporary directory.
    const QString content = mTemp.filePath(QStringLiteral("content-%1.xml").arg(QTest::currentDataTag()));
    writeBytes(content, contents[0]);
    QCOMPARE(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), content}), 0);
}

// Two images name the same picture, and each gets a copy under a name of its own.
void tst_OvDocumentToIwbConverter::picturesAreCopiedEachTime()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    // The bytes are PNG whatever the name says. The copy keeps the name's extension, capitals
    // included, and the bytes unchanged, so a picture stored again in another format would be
    // noticed.
    document.picture(QStringLiteral("images/{") + uuidA + QStringLiteral("}.JPG"));
    const QString picture = QStringLiteral("images/{%1}.JPG").arg(uuidA);
    document.page(QStringLiteral("page000.svg"),
                  image(QStringLiteral("xlink:href=\"%1\" ov:uuid=\"%2\"").arg(picture, uuidB))
                      + image(QStringLiteral("xlink:href=\"%1\" ov:uuid=\"%2\"").arg(picture, uuidC)));
    Content content;
    QStringList messages;
    QVERIFY(convert(document, &content, &messages));
    QVERIFY(messages.isEmpty());
    const QList<QDomElement> images = content.all(imageElement);
    QCOMPARE(images.size(), 2);
    const QString first = href(images.at(0));
    const QString second = href(images.at(1));
    QVERIFY(first != second);
    const QByteArray source = readBytes(document.path() + QLatin1Char('/') + picture);
    for (const QString &stored : {first, second}) {
        // The stored name is a uuid in braces, which need not be the source's; the 36 characters
        // count its hyphens.
        QVERIFY2(QRegularExpression(QStringLiteral("^images/\\{[-0-9a-f]{36}\\}\\.JPG$")).match(stored).hasMatch(),
                 qPrintable(stored));
        QCOMPARE(readBytes(destinationOf(document) + QLatin1Char('/') + stored), source);
    }
}

// An SVG drawing is rendered into a PNG, whereas a widget is replaced by the snapshot stored
// beside it, which is copied as it is.
void tst_OvDocumentToIwbConverter::drawingsAndWidgetsBecomePictures()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    document.drawing(QStringLiteral("images/{%1}.svg").arg(uuidA), QSize(120, 80));
    // The snapshot's name is the widget's uuid without the braces that the widget's folder
    // carries.
    document.picture(QStringLiteral("widgets/%1.png").arg(uuidB), QSize(50, 40));
    // The widget is an empty folder here: the snapshot alone is enough for the conversion.
    QDir().mkpath(document.path() + QStringLiteral("/widgets/{%1}.wgt").arg(uuidB));
    document.page(QStringLiteral("page000.svg"),
                  QStringLiteral("<image xlink:href=\"images/{%1}.svg\" x=\"0\" y=\"0\" width=\"120\" height=\"80\" "
                                 "transform=\"matrix(2, 0, 0, 0.5, 0, 0)\" ov:uuid=\"%1\"/>"
                                 "<foreignObject ov:src=\"widgets/{%2}.wgt\" x=\"0\" y=\"0\" width=\"50\" height=\"40\" "
                                 "ov:uuid=\"%2\"/>")
                      .arg(uuidA, uuidB));
    Content content;
    QVERIFY(convert(document, &content));
    const QList<QDomElement> images = content.all(imageElement);
    QCOMPARE(images.size(), 2);
    // The drawing at its natural size times the matrix's scale.
    const QImage drawing(destinationOf(document) + QLatin1Char('/') + href(images.at(0)));
    QVERIFY(href(images.at(0)).endsWith(QLatin1String(".png")));
    // 120 * 2 = 240 and 80 * 0.5 = 40, so the two directions are scaled separately.
    QCOMPARE(drawing.size(), QSize(240, 40));
    // The middle of the picture. It shows that the drawing was painted and not only given its
    // size.
    QCOMPARE(drawing.pixelColor(120, 20), QColor(Qt::blue));
    // The widget as its snapshot, an image.
    QCOMPARE(images.at(1).attribute(idAttribute), "{" + uuidB + "}");
    const QString snapshot = href(images.at(1));
    QVERIFY(snapshot.startsWith(QLatin1String("images/")) && snapshot.endsWith(QLatin1String(".png")));
    // Equal bytes mean the snapshot was copied and not drawn again.
    QCOMPARE(readBytes(destinationOf(document) + QLatin1Char('/') + snapshot),
             readBytes(document.path() + QStringLiteral("/widgets/%1.png").arg(uuidB)));
}

// In element, %1 becomes uuidA, %2 the common attributes and OUTSIDE an absolute path. file is
// what is put into the document, or empty for a symbolic link. Each row expects exactly one
// message and one code.
void tst_OvDocumentToIwbConverter::unsupportedContentIsNamed_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("leftOut");
    const QString picture = QStringLiteral("Title page: the picture was left out.");
    QTest::newRow("mp4 video") << "<video xlink:href=\"videos/{%1}.mp4\" %2/>" << "videos/{%1}.mp4"
                               << "VideoParsingError" << "Title page: the video was left out.";
    // The number comes from "#page=2". The title "clip" is the last part of the ov:source address;
    // without a source, everythingLeftOutIsNamed expects the document's own title.
    QTest::newRow("pdf page") << "<foreignObject xlink:href=\"objects/{%1}.pdf#page=2\" %2/>" << "objects/{%1}.pdf"
                              << "ForeignObjectParsingError" << "Title page: page 2 of the PDF document \"clip\" was left out.";
    // "pe" is a piece of "jpeg": an extension has to match as a whole and not merely occur within
    // a known one.
    QTest::newRow("part of an extension") << "<image xlink:href=\"images/{%1}.pe\" %2/>" << "images/{%1}.pe"
                                          << "ImageParsingError" << picture;
    QTest::newRow("no extension") << "<image xlink:href=\"images/{%1}\" %2/>" << "images/{%1}"
                                  << "ImageParsingError" << picture;
    // From the document folder this path leads through images to the file lying beside the folder.
    // That file exists, so the refusal is not due to a picture that cannot be found.
    QTest::newRow("out of the document") << "<image xlink:href=\"images/../../outside.png\" %2/>" << "images/{%1}.png"
                                         << "ImageParsingError" << picture;
    QTest::newRow("absolute") << "<image xlink:href=\"OUTSIDE\" %2/>" << "images/{%1}.png" << "ImageParsingError"
                              << picture;
    // The path itself stays within images; only the link behind it leads out, so looking at the
    // text of the path would not be enough.
    QTest::newRow("link out of the document") << "<image xlink:href=\"images/{%1}.png\" %2/>" << ""
                                              << "ImageParsingError" << picture;
    QTest::newRow("drawing out of the document") << "<image xlink:href=\"images/../../outside.svg\" %2/>"
                                                 << "images/{%1}.svg" << "ImageParsingError" << picture;
}

// The conversion succeeds in every row: the element is left out and reported, and the rest of the
// page is still written.
void tst_OvDocumentToIwbConverter::unsupportedContentIsNamed()
{
    QFETCH(QString, element);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(QString, leftOut);
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    // A file beside the document that a page must not reach.
    const QString outside = QFileInfo(document.path()).path() + QStringLiteral("/outside.png");
    // The folder above the document is treated as a document folder for a moment, only to put the
    // two outside files there.
    DocumentFolder(QFileInfo(outside).path()).picture(QFileInfo(outside).fileName());
    DocumentFolder(QFileInfo(outside).path()).drawing(QStringLiteral("outside.svg"), QSize(10, 10));
    if (!file.isEmpty()) {
        // Writes PNG bytes under whatever name the row gives, even .mp4 or .pdf. The file is
        // there, so the message is about the kind of content or the path.
        document.picture(file.arg(uuidA));
    } else {
        // The images folder must exist first, as creating a link does not create the folders above
        // it.
        QVERIFY(QDir().mkpath(document.path() + QStringLiteral("/images")));
        QVERIFY(QFile::link(outside, document.path() + QStringLiteral("/images/{%1}.png").arg(uuidA)));
    }
    const QString attributes =
        QStringLiteral("x=\"0\" y=\"0\" width=\"40\" height=\"30\" ov:uuid=\"%1\" ov:source=\"file:///lesson/clip\"").arg(uuidB);
    // Done with replace() and not arg(), since OUTSIDE is not a numbered marker. uuidB is already
    // filled into attributes, so the message names the element's id and not the one in its file
    // name.
    document.page(QStringLiteral("page000.svg"), QString(element)
                                                     .replace(QStringLiteral("%1"), uuidA)
                                                     .replace(QStringLiteral("%2"), attributes)
                                                     .replace(QStringLiteral("OUTSIDE"), outside));
    Content content;
    QStringList messages;
    QString code;
    QVERIFY(convert(document, &content, &messages, &code));
    QCOMPARE(messages, QStringList(unsupportedMessage(leftOut, uuidB, QStringLiteral("file:///lesson/clip"))));
    QCOMPARE(code, error);
    // The page is kept, with its background alone.
    QCOMPARE(Content::childNames(content.first(pageElement)), QStringList({rectElement}));
    // Nothing of it reached the package.
    QCOMPARE(QDir(destinationOf(document)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({contentFile}));
}

void tst_OvDocumentToIwbConverter::everythingLeftOutIsNamed()
{
    // The shapes, the tools and a PDF page as the board stores them on the
    // second page: each is named with its kind and page; the unfilled
    // triangle comes out as a line that fills nothing.
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    document.page(QStringLiteral("page001.svg"), QStringLiteral("<polygon points=\"0,0 10,0 10,10\" fill=\"#ff0000\"/>"));
    // The white rect has exactly the page's view box and is not reported, while the blue one is.
    // The teacher guide at the end is left out without a message.
    document.page(QStringLiteral("page002.svg"),
                  QStringLiteral("<rect fill=\"white\" x=\"-400\" y=\"-300\" width=\"800\" height=\"600\"/>"
                                 "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"blue\" ov:uuid=\"%2\"/>"
                                 "<ellipse cx=\"50\" cy=\"50\" rx=\"20\" ry=\"20\" ov:uuid=\"%3\"/>"
                                 "<ov:ruler x=\"0\" y=\"0\" width=\"400\" height=\"60\"/>"
                                 "<ov:protractor x=\"0\" y=\"0\" width=\"300\" height=\"300\"/>"
                                 "<foreignObject xlink:href=\"objects/{%1}.pdf#page=3\" x=\"0\" y=\"0\" width=\"40\" "
                                 "height=\"30\"/>"
                                 "<polyline points=\"0,0 50,0 25,40 0,0\" stroke=\"#000000\" stroke-width=\"3\" "
                                 "fill-opacity=\"0\"/>"
                                 "<teacherGuide version=\"2.3.0\"><title value=\"Notes\"/></teacherGuide>")
                      .arg(uuidA, uuidB, uuidC));
    Content content;
    QStringList messages;
    QVERIFY(convert(document, &content, &messages));
    const QString notSupported = QStringLiteral(" \r\nContent is not supported in destination format.");
    // For elements with a uuid but no ov:source: the source stays empty, yet its label is written.
    const auto identified = [&](const QString &uuid) {
        return QStringLiteral(" \r\nElement ID = %1 \r\nSource file  = ").arg(uuid) + notSupported;
    };
    // The messages follow the order of the elements on the page. Ruler, protractor and PDF page
    // have no uuid, so they get neither an id nor a source.
    QCOMPARE(messages, QStringList({QStringLiteral("Page 2: the rectangle was left out.") + identified(uuidB),
                                    QStringLiteral("Page 2: the ellipse was left out.") + identified(uuidC),
                                    QStringLiteral("Page 2: the ruler was left out.") + notSupported,
                                    QStringLiteral("Page 2: the protractor was left out.") + notSupported,
                                    QStringLiteral("Page 2: page 3 of the PDF document \"Lesson\" was left out.")
                                        + notSupported}));
    const QString file = destinationOf(document) + QLatin1Char('/') + contentFile;
    QCOMPARE(xpathCount(file, QStringLiteral("//*[local-name()='polyline']")), 1);
    // The same count as above, now only with fill="none": the one polyline written is the one
    // whose fill-opacity was 0.
    QCOMPARE(xpathCount(file, QStringLiteral("//*[local-name()='polyline'][@fill='none']")), 1);
}

// A video of a kind that is carried over is wrapped in a switch. A reader of SVG takes the first
// child it can show, so the order, video before text, decides what is seen.
void tst_OvDocumentToIwbConverter::videoHasAnAlternative()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    document.write(QStringLiteral("videos/{%1}.mpg").arg(uuidA), "MPEG");
    document.page(QStringLiteral("page000.svg"),
                  QStringLiteral("<video xlink:href=\"videos/{%1}.mpg\" x=\"0\" y=\"0\" width=\"320\" height=\"240\" "
                                 "transform=\"matrix(1, 0, 0, 1, 15, 25)\" ov:uuid=\"%1\"/>")
                      .arg(uuidA));
    Content content;
    QVERIFY(convert(document, &content));
    const QDomElement alternatives = content.first(switchElement);
    QCOMPARE(Content::childNames(alternatives), QStringList({videoElement, textareaElement}));
    const QDomElement video = alternatives.firstChildElement();
    // The folder changes from "videos" in the document to "video" in the package; the extension
    // stays.
    QVERIFY(href(video).startsWith(QLatin1String("video/{")));
    QVERIFY(href(video).endsWith(QLatin1String("}.mpg")));
    QCOMPARE(readBytes(destinationOf(document) + QLatin1Char('/') + href(video)),
             QByteArray("MPEG"));
    const QDomElement text = video.nextSiblingElement();
    QCOMPARE(text.text(), QStringLiteral("Cannot Open Content"));
    for (const QString &name : {xAttribute, yAttribute, widthAttribute, heightAttribute, transformAttribute})
        QCOMPARE(text.attribute(name), video.attribute(name));
    // The loop above would also pass if both elements had no transform at all, so the value itself
    // is checked once.
    QCOMPARE(text.attribute(transformAttribute), QStringLiteral("rotate(0) translate(15,25)"));
}

// A sound becomes a link to the copied file around an image of a loudspeaker. The first of the two
// can be converted; the second is left out and reported.
void tst_OvDocumentToIwbConverter::soundBecomesALinkedLoudspeaker()
{
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    document.write(QStringLiteral("audios/{%1}.mp3").arg(uuidA), "ID3");
    document.write(QStringLiteral("audios/{%1}.wav").arg(uuidB), "RIFF");
    document.page(QStringLiteral("page000.svg"),
                  QStringLiteral("<audio xlink:href=\"audios/{%1}.mp3\" x=\"0\" y=\"0\" width=\"60\" height=\"40.5\" "
                                 "transform=\"matrix(1, 0, 0, 1, 5, 5)\" ov:uuid=\"%1\"/>"
                                 // Without a transform it has no size for its loudspeaker.
                                 "<audio xlink:href=\"audios/{%2}.wav\" x=\"0\" y=\"0\" ov:uuid=\"%2\"/>")
                      .arg(uuidA, uuidB));
    Content content;
    QStringList messages;
    QVERIFY(convert(document, &content, &messages));
    QCOMPARE(messages, QStringList(unsupportedMessage(QStringLiteral("Title page: the sound was left out."), uuidB, QString())));
    const QList<QDomElement> links = content.all(linkElement);
    // The second sound must not leave a link behind.
    QCOMPARE(links.size(), 1);
    const QString sound = href(links.first());
    QVERIFY2(sound.startsWith(QLatin1String("audio/{")) && sound.endsWith(QLatin1String("}.mp3")), qPrintable(sound));
    QCOMPARE(readBytes(destinationOf(document) + QLatin1Char('/') + sound), QByteArray("ID3"));
    const QDomElement icon = links.first().firstChildElement();
    QCOMPARE(icon.localName(), imageElement);
    // The icon, not the link, carries the id of the audio element.
    QCOMPARE(icon.attribute(idAttribute), "{" + uuidA + "}");
    // The icon is square. Of 60 and 40.5 the shorter side counts, without its fraction, and the
    // picture file below has the same 40 by 40.
    QCOMPARE(icon.attribute(widthAttribute), QStringLiteral("40"));
    QCOMPARE(icon.attribute(heightAttribute), QStringLiteral("40"));
    const QImage loudspeaker(destinationOf(document) + QLatin1Char('/') + href(icon));
    QCOMPARE(loudspeaker.size(), QSize(40, 40));
    QVERIFY(href(icon).startsWith(QLatin1String("images/")));
}

// Qt's rich text is taken apart into plain text, spans and line breaks. The styles of the body
// land on the textarea, those of a span on its tspan.
void tst_OvDocumentToIwbConverter::richTextBecomesATextarea()
{
    const QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /></head>"
        "<body style=\" font-family:'Arial Black'; font-size:9pt;\">"
        "<p align=\"center\">Plain <span style=\" font-size: 14pt; font-weight :600; color:#ff0000;\">big</span> after</p>"
        "<p>Second</p><p>Third</p></body></html>");
    DocumentFolder document = folder();
    document.metadata(plainMetadata());
    // The HTML is escaped, so it stands in the page file as the text of one element and not as
    // markup. Both arguments go into one arg() call, so nothing inside the HTML could be taken for
    // a marker.
    document.page(QStringLiteral("page000.svg"),
                  QStringLiteral("<foreignObject ov:type=\"text\" x=\"0\" y=\"0\" width=\"200\" height=\"50\" "
                                 "transform=\"matrix(1, 0, 0, 1, 0, 0)\" ov:width=\"180\" ov:uuid=\"%1\">"
                                 "<itemTextContent>%2</itemTextContent></foreignObject>")
                      .arg(uuidA, html.toHtmlEscaped()));
    Content content;
    QVERIFY(convert(document, &content));
    const QDomElement textarea = content.first(textareaElement);
    QCOMPARE(textarea.attribute(idAttribute), "{" + uuidA + "}");
    // The quotes and the blank of 'Arial Black' are gone from the name.
    QCOMPARE(textarea.attribute(QStringLiteral("font-family")), QStringLiteral("ArialBlack"));
    QCOMPARE(textarea.attribute(QStringLiteral("font-size")), QStringLiteral("9pt"));
    // The element's width of 200 is used, not the 180 of ov:width.
    QCOMPARE(textarea.attribute(widthAttribute), QStringLiteral("200"));

    QStringList parts;
    for (QDomNode node = textarea.firstChild(); !node.isNull(); node = node.nextSibling())
        parts << (node.isText() ? "text:" + node.nodeValue() : node.toElement().localName());
    // A break stands between two paragraphs and none after the last: three paragraphs give two
    // breaks. The blanks around the span belong to the text pieces beside it.
    QCOMPARE(parts, QStringList({"text:Plain ", tspanElement, "text: after", tbreakElement, "text:Second", tbreakElement,
                                 "text:Third"}));
    const QDomElement tspan = textarea.firstChildElement(tspanElement);
    QCOMPARE(tspan.text(), QStringLiteral("big"));
    // The alignment was set on the paragraph but is expected on the span within it.
    QCOMPARE(tspan.attribute(QStringLiteral("text-align")), QStringLiteral("center"));
    // A blank after the colon stays with the value; one before it loses the
    // declaration.
    QCOMPARE(tspan.attribute(QStringLiteral("font-size")), QStringLiteral(" 14pt"));
    QCOMPARE(tspan.attribute(fillAttribute), QStringLiteral("#ff0000"));
    QVERIFY(!tspan.hasAttribute(QStringLiteral("font-weight")));
}

// Each row names a way to spoil the document and the code expected. An empty error accepts any
// code except "NoError", and "can't open" stands for a code that also holds the path of the
// metadata file.
void tst_OvDocumentToIwbConverter::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");
    QTest::newRow("no folder") << "no folder" << "ValidateDataError";
    QTest::newRow("no page files") << "no page files" << "ErrorContentFile";
    QTest::newRow("no metadata") << "no metadata" << "can't open";
    QTest::newRow("size in capitals") << "size in capitals" << "InterpretSvgSizeError";
    QTest::newRow("damaged page") << "damaged page" << "";
    QTest::newRow("nested deep") << "nested deep" << "";
    QTest::newRow("nested one level too deep") << "nested one level too deep" << "";
    QTest::newRow("groups root") << "groups root" << "ContentParsingError";
    QTest::newRow("only skipped kinds") << "only skipped kinds" << "ContentParsingError";
    QTest::newRow("nothing to record") << "nothing to record" << "EmptyExtendedIwbSectionContentError";
}

// Everything but the one thing named by the row is kept valid, so that the code can be traced to
// that fault alone.
void tst_OvDocumentToIwbConverter::failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, error);
    DocumentFolder document = folder();
    if (failure != QLatin1String("no metadata"))
        document.metadata(failure == QLatin1String("size in capitals") ? QStringLiteral("<ov:size>1024X768</ov:size>")
                                                                      : plainMetadata());
    const QString page = QStringLiteral("page000.svg");
    if (failure == QLatin1String("no folder")) {
        // folder() has already created it, and the metadata went into it, so both are removed
        // again. The destination is still made by convert().
        QVERIFY(QDir(document.path()).removeRecursively());
    } else if (failure == QLatin1String("damaged page")) {
        document.write(page, "<svg xmlns=\"http://www.w3.org/2000/svg\"><image x=\"0\"");
    } else if (failure == QLatin1String("nested deep")) {
        // The elements are closed properly, so the text is well formed and only its depth can make
        // the reading fail.
        document.write(page, "<svg xmlns=\"http://www.w3.org/2000/svg\">" + QByteArray("<g>").repeated(10000)
                                 + QByteArray("</g>").repeated(10000) + "</svg>");
    } else if (failure == QLatin1String("nested one level too deep")) {
        // The root and its elements one level deeper than the readers read.
        document.write(page, "<svg xmlns=\"http://www.w3.org/2000/svg\">" + QByteArray("<g>").repeated(256)
                                 + QByteArray("</g>").repeated(256) + "</svg>");
    } else if (failure == QLatin1String("groups root")) {
        // Well-formed XML, but without an svg root.
        document.write(page, "<groups><group id=\"{x}\"><element id=\"{y}\"/></group></groups>");
    } else if (failure == QLatin1String("only skipped kinds")) {
        // Neither element is carried over and the root asks for no background, so no content
        // remains for the page.
        document.page(page, QStringLiteral("<ellipse cx=\"1\" cy=\"1\" rx=\"1\" ry=\"1\"/><ov:ruler/>"),
                      QStringLiteral("viewBox=\"-400 -300 800 600\""));
    } else if (failure == QLatin1String("nothing to record")) {
        // The polygon itself can be converted, but it has no parent, no property and no background
        // beside it, so the extended section would stay empty.
        document.page(page, QStringLiteral("<polygon points=\"0,0 1,1 0,1\" fill=\"#000000\"/>"),
                      QStringLiteral("viewBox=\"-400 -300 800 600\""));
    } else if (failure != QLatin1String("no page files")) {
        // Reached by the rows whose fault lies in the metadata; they get a proper page.
        document.page(page, QString());
    }
    // Must come before the conversion. Qt Test fails the test when an expected message does not
    // appear, so this also requires that the parse error is reported as a warning.
    if (failure == QLatin1String("damaged page") || failure.startsWith(QLatin1String("nested")))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error:Parseerroratline \\d+ , column \\d+ : .+")));

    QString code;
    // No content is asked for, so a false result comes from the converter itself and not from
    // reading the file back.
    QVERIFY(!convert(document, nullptr, nullptr, &code));
    if (error.isEmpty())
        QVERIFY2(!code.isEmpty() && code != QLatin1String("NoError"), qPrintable(code));
    else if (error == QLatin1String("can't open"))
        QCOMPARE(code, QStringLiteral("can't open") + document.path() + QStringLiteral("/metadata.rdf"));
    else
        QCOMPARE(code, error);
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included after this.
QTEST_MAIN(tst_OvDocumentToIwbConverter)
#include "tst_OvDocumentToIwbConverter.moc"
