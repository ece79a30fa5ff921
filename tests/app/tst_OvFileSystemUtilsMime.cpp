/*
 * Checks the mapping between file names, MIME types and the broader OvMimeType classes, working on
 * text alone without touching the disk. A name leads to a type through its extension, a type leads
 * back to one extension, and a type or URL leads to a class that says how the content is to be
 * treated. The expected values are written out here, so a change to the mapping shows up as a
 * failing row. One test joins both directions by going from extension to type, back to an
 * extension and to the type again. The tests share no state and can run in any order.
 */
#include <QtTest>

#include <QUrl>

#include "app/OvFileSystemUtils.h"

// Lets the enum travel in a QVariant, which addColumn and QFETCH rely on. It has to stand before
// their first use with this type.
Q_DECLARE_METATYPE(OvMimeType)

class tst_OvFileSystemUtilsMime : public QObject
{
    Q_OBJECT

private slots:
    void mimeTypeFromFileName_data();
    void mimeTypeFromFileName();
    void fileExtensionFromMimeType_data();
    void fileExtensionFromMimeType();
    void everyTypeGoesBackToOneOfItsExtensions();
    void mimeTypeClass_data();
    void mimeTypeClass();
    void mimeTypeClassFromUrl_data();
    void mimeTypeClassFromUrl();
};

void tst_OvFileSystemUtilsMime::mimeTypeFromFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mimeType");

    // One row per extension of the table.
    const QList<QPair<QStringList, QString>> table = {
        {{"xls", "xlsx"}, "application/msexcel"},
        {{"ppt", "pptx"}, "application/mspowerpoint"},
        {{"ief"}, "image/ief"},
        {{"m3u"}, "audio/x-mpegurl"},
        {{"key"}, "application/x-iwork-keynote-sffkeynote"},
        {{"odf"}, "application/vnd.oasis.opendocument.formula"},
        {{"aif", "aiff", "aifc"}, "audio/x-aiff"},
        {{"odp"}, "application/vnd.oasis.opendocument.presentation"},
        {{"xml"}, "application/xml"},
        {{"rgb"}, "image/x-rgb"},
        {{"ods"}, "application/vnd.oasis.opendocument.spreadsheet"},
        {{"rtf"}, "text/rtf"},
        {{"odt"}, "application/vnd.oasis.opendocument.text"},
        {{"xbm"}, "image/x-xbitmap"},
        {{"lsx", "lsf"}, "video/x-la-asf"},
        {{"jfif"}, "image/pipeg"},
        {{"ppm"}, "image/x-portable-pixmap"},
        {{"csv"}, "text/csv"},
        {{"pgm"}, "image/x-portable-graymap"},
        {{"odc"}, "application/vnd.oasis.opendocument.chart"},
        {{"odb"}, "application/vnd.oasis.opendocument.database"},
        {{"cmx"}, "image/x-cmx"},
        {{"ico"}, "image/x-icon"},
        {{"mp3"}, "audio/mpeg"},
        {{"wav"}, "audio/x-wav"},
        {{"pbm"}, "image/x-portable-bitmap"},
        {{"ras"}, "image/x-cmu-raster"},
        {{"txt"}, "text/plain"},
        {{"xpm"}, "image/x-xpixmap"},
        {{"ra", "ram"}, "audio/x-pn-realaudio"},
        {{"numbers"}, "application/x-iwork-numbers-sffnumbers"},
        {{"snd", "au"}, "audio/basic"},
        {{"zip"}, "application/zip"},
        {{"pages"}, "application/x-iwork-pages-sffpages"},
        {{"movie"}, "video/x-sgi-movie"},
        {{"xwd"}, "image/x-xwindowdump"},
        {{"pnm"}, "image/x-portable-anymap"},
        {{"cod"}, "image/cis-cod"},
        {{"doc", "docx"}, "application/msword"},
        {{"html"}, "text/html"},
        {{"mid", "rmi"}, "audio/mid"},
        {{"jpeg", "jpg", "jpe"}, "image/jpeg"},
        {{"png"}, "image/png"},
        {{"bmp"}, "image/bmp"},
        {{"tiff", "tif"}, "image/tiff"},
        {{"gif"}, "image/gif"},
        {{"svg", "svgz"}, "image/svg+xml"},
        {{"pdf"}, "application/pdf"},
        {{"mov", "qt"}, "video/quicktime"},
        {{"mpg", "mpeg", "mp2", "mpe", "mpa", "mpv2"}, "video/mpeg"},
        {{"mp4"}, "video/mp4"},
        {{"asf", "asx", "asr"}, "video/x-ms-asf"},
        {{"wmv"}, "video/x-ms-wmv"},
        {{"wvx"}, "video/x-ms-wvx"},
        {{"wm"}, "video/x-ms-wm"},
        {{"wmx"}, "video/x-ms-wmx"},
        {{"avi"}, "video/x-msvideo"},
        {{"ogv"}, "video/ogg"},
        {{"flv"}, "video/x-flv"},
        {{"m4v"}, "video/x-m4v"},
        {{"wgt"}, "application/widget"},
        {{"wgs"}, "application/search"},
        {{"wdgt"}, "application/vnd.apple-widget"},
        {{"swf"}, "application/x-shockwave-flash"},
        {{"bkm"}, "internal/bookmark"},
        {{"lnk"}, "internal/link"},
    };
    // Counts the types, so that a line lost from this table is noticed and does not just reduce
    // what is tested. The extensions are counted below for the same reason.
    QCOMPARE(table.size(), 66);
    int extensions = 0;
    for (const auto &row : table) {
        for (const QString &ext : row.first) {
            // Each extension gets a row of its own named after it, so a failure tells at once
            // which one is affected.
            QTest::newRow(qPrintable(ext)) << "/some/folder/file." + ext << row.second;
            ++extensions;
        }
    }
    QCOMPARE(extensions, 87);

    QTest::newRow("upper case") << "Photo.JPG" << "image/jpeg";
    // The slash at the end of a package folder is ignored when the extension is taken.
    QTest::newRow("package folder") << "clock.wgt/" << "application/widget";
    // Extensions must match as a whole: html is known, but the shorter htm gives no type.
    QTest::newRow("htm is not in the table") << "page.htm" << "";
    QTest::newRow("no extension") << "README" << "";
    QTest::newRow("empty") << "" << "";
    // The name is taken as plain text and not parsed as a URL, so the extension here is
    // "png?size=2", which matches nothing.
    QTest::newRow("query") << "http://x/pic.png?size=2" << "";
    QTest::newRow("unknown") << "a.xyz" << "";
}

void tst_OvFileSystemUtilsMime::mimeTypeFromFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, mimeType);
    QCOMPARE(OvFileSystemUtils::mimeTypeFromFileName(fileName), mimeType);
}

void tst_OvFileSystemUtilsMime::fileExtensionFromMimeType_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("extension");
    // A type with several extensions leads back to a single one. Here it is the first of jpeg, jpg
    // and jpe.
    QTest::newRow("jpeg") << "image/jpeg" << "jpeg";
    QTest::newRow("tiff") << "image/tiff" << "tiff";
    QTest::newRow("mpeg") << "video/mpeg" << "mpg";
    QTest::newRow("word") << "application/msword" << "doc";
    QTest::newRow("midi") << "audio/mid" << "mid";
    QTest::newRow("la-asf") << "video/x-la-asf" << "lsx";
    QTest::newRow("basic") << "audio/basic" << "snd";
    QTest::newRow("svg") << "image/svg+xml" << "svg";
    QTest::newRow("apple widget") << "application/vnd.apple-widget" << "wdgt";
    // Not the first of its table line, which is ra. The way back is a choice for each type and
    // cannot be derived from the order of that table.
    QTest::newRow("realaudio") << "audio/x-pn-realaudio" << "ram";
    // The one type of the table with no way back: wgs leads to it, but it gives no extension.
    QTest::newRow("search") << "application/search" << "";
    QTest::newRow("unknown") << "image/webp" << "";
    // Types are compared with case, unlike file names, where Photo.JPG is recognised.
    QTest::newRow("case-sensitive") << "IMAGE/JPEG" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_OvFileSystemUtilsMime::fileExtensionFromMimeType()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, extension);
    QCOMPARE(OvFileSystemUtils::fileExtensionFromMimeType(mimeType), extension);
}

void tst_OvFileSystemUtilsMime::everyTypeGoesBackToOneOfItsExtensions()
{
    // 65 of the 66 types have an extension, and it names the same type again.
    QSet<QString> types;
    // One extension for each type. The set drops duplicates, so two of them leading to the same
    // type would leave fewer than 66 entries.
    for (const char *ext : {"xls", "ppt", "ief", "m3u", "key", "odf", "aif", "odp", "xml", "rgb", "ods", "rtf",
                            "odt", "xbm", "lsx", "jfif", "ppm", "csv", "pgm", "odc", "odb", "cmx", "ico", "mp3",
                            "wav", "pbm", "ras", "txt", "xpm", "ra", "numbers", "snd", "zip", "pages", "movie",
                            "xwd", "pnm", "cod", "doc", "html", "mid", "jpeg", "png", "bmp", "tiff", "gif", "svg",
                            "pdf", "mov", "mpg", "mp4", "asf", "wmv", "wvx", "wm", "wmx", "avi", "ogv", "flv",
                            "m4v", "wgt", "wgs", "wdgt", "swf", "bkm", "lnk"})
        types << OvFileSystemUtils::mimeTypeFromFileName(QStringLiteral("x.") + ext);
    QCOMPARE(types.size(), 66);
    int withExtension = 0;
    for (const QString &type : qAsConst(types)) {
        const QString ext = OvFileSystemUtils::fileExtensionFromMimeType(type);
        if (ext.isEmpty())
            continue;
        ++withExtension;
        // The extension may differ from the one at the start, only the type must be the same: ra
        // gives audio/x-pn-realaudio, that gives ram, and ram gives the same type again.
        QCOMPARE(OvFileSystemUtils::mimeTypeFromFileName("x." + ext), type);
    }
    // Without this count the skip above would hide any type that lost its extension. One may be
    // skipped, application/search.
    QCOMPARE(withExtension, 65);
}

void tst_OvFileSystemUtilsMime::mimeTypeClass_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<OvMimeType>("expected");
    QTest::newRow("jpeg") << "image/jpeg" << OvMimeType::RasterImage;
    QTest::newRow("png") << "image/png" << OvMimeType::RasterImage;
    QTest::newRow("gif") << "image/gif" << OvMimeType::RasterImage;
    QTest::newRow("tiff") << "image/tiff" << OvMimeType::RasterImage;
    QTest::newRow("bmp") << "image/bmp" << OvMimeType::RasterImage;
    // Being an image type is not enough for a picture class: the icon type is known by extension
    // and still has no class.
    QTest::newRow("icon is no picture") << "image/x-icon" << OvMimeType::Unknown;
    // Raster types must match exactly, so a parameter after the type makes it Unknown. HTML is
    // treated differently: the row with a charset below is still Html.
    QTest::newRow("raster exact only") << "image/png; q=1" << OvMimeType::Unknown;
    QTest::newRow("svg") << "image/svg+xml" << OvMimeType::VectorImage;
    QTest::newRow("apple widget") << "application/vnd.apple-widget" << OvMimeType::AppleWidget;
    QTest::newRow("w3c widget") << "application/widget" << OvMimeType::W3CWidget;
    QTest::newRow("video") << "video/mp4" << OvMimeType::Video;
    // No extension in the table leads to this type, yet it counts as video, so the class does not
    // depend on the type being listed there.
    QTest::newRow("video unknown to the table") << "video/webm" << OvMimeType::Video;
    QTest::newRow("audio") << "audio/mpeg" << OvMimeType::Audio;
    QTest::newRow("flash") << "application/x-shockwave-flash" << OvMimeType::Flash;
    QTest::newRow("pdf") << "application/pdf" << OvMimeType::PDF;
    QTest::newRow("tool") << "application/vnd.ferrolis-olvane-tool.ruler" << OvMimeType::OvTool;
    QTest::newRow("bookmark") << "internal/bookmark" << OvMimeType::Bookmark;
    QTest::newRow("link") << "internal/link" << OvMimeType::Link;
    QTest::newRow("html") << "text/html" << OvMimeType::Html;
    QTest::newRow("html with charset") << "text/html; charset=utf-8" << OvMimeType::Html;
    // One capital letter is enough to lose the class, so types have to arrive in lower case.
    QTest::newRow("case-sensitive") << "Video/mp4" << OvMimeType::Unknown;
    QTest::newRow("plain text") << "text/plain" << OvMimeType::Unknown;
    QTest::newRow("empty") << "" << OvMimeType::Unknown;
}

void tst_OvFileSystemUtilsMime::mimeTypeClass()
{
    QFETCH(QString, mimeType);
    QFETCH(OvMimeType, expected);
    // Compared as numbers, so a failure prints both values.
    QCOMPARE(int(OvFileSystemUtils::mimeTypeClass(mimeType)), int(expected));
}

void tst_OvFileSystemUtilsMime::mimeTypeClassFromUrl_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<OvMimeType>("expected");
    // Both steps in one call: Photo.JPG gives image/jpeg, and that gives RasterImage.
    QTest::newRow("local picture") << QUrl::fromLocalFile("/home/a/Photo.JPG") << OvMimeType::RasterImage;
    // The slash at the end stays in the URL, so this row depends on it being ignored when the
    // extension is taken.
    QTest::newRow("widget folder") << QUrl::fromLocalFile("/lib/clock.wgt/") << OvMimeType::W3CWidget;
    QTest::newRow("web page") << QUrl("http://example.org/page.html") << OvMimeType::Html;
    QTest::newRow("htm") << QUrl("http://example.org/page.htm") << OvMimeType::Unknown;
    // The query stays part of the text, so the extension is not recognised and the class is
    // Unknown even though the path ends in png.
    QTest::newRow("query hides the type") << QUrl("http://example.org/pic.png?size=2") << OvMimeType::Unknown;
    QTest::newRow("video") << QUrl("https://example.org/v/clip.flv") << OvMimeType::Video;
}

void tst_OvFileSystemUtilsMime::mimeTypeClassFromUrl()
{
    QFETCH(QUrl, url);
    QFETCH(OvMimeType, expected);
    QCOMPARE(int(OvFileSystemUtils::mimeTypeClassFromUrl(url)), int(expected));
}

// Only text is handled, so a QCoreApplication without a window system is enough.
QTEST_GUILESS_MAIN(tst_OvFileSystemUtilsMime)
#include "tst_OvFileSystemUtilsMime.moc"
