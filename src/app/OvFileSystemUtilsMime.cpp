/*
 * Maps file-name extensions to MIME types, MIME types back to the extension to write, and MIME
 * types to the coarser OvMimeType classes. Both table lookups scan the same rows from the top, and
 * a miss gives an empty string. The classes come from separate lists of whole types and prefixes,
 * so a type added to the table gets a class only where those lists cover it. A URL passes through
 * both stages: the extension "mp4" becomes "video/mp4", and that becomes Video.
 */
#include "OvFileSystemUtils.h"

#include <QUrl>
#include <QVector>

namespace {

// One MIME type and the extensions that lead to it. The list must not be empty, and its order
// matters: the first extension is the one given back for the type, apart from the special cases in
// fileExtensionFromMimeType.
struct MimeRow
{
    QStringList extensions;
    QString mimeType;
};

// The program decides content types from this table alone, never from the
// system's MIME database, so that every installation classifies alike.
// Read-only after its first use; safe on any thread.
const QVector<MimeRow> &mimeTable()
{
    // The upper row wins if an extension or a type ever stands in two rows. Extensions are written
    // in lower case and without the dot.
    static const QVector<MimeRow> table = {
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
    return table;
}

} // namespace

QString OvFileSystemUtils::mimeTypeFromFileName(const QString &fileName)
{
    const QString ext = extension(fileName);
    for (const MimeRow &row : mimeTable()) {
        // Whole strings are compared, with case, so the lookup relies on extension() giving its
        // result in the form the table uses.
        if (row.extensions.contains(ext))
            return row.mimeType;
    }
    return QString();
}

// Not an exact inverse of mimeTypeFromFileName: "jpg" leads to "image/jpeg", which leads back to
// "jpeg".
QString OvFileSystemUtils::fileExtensionFromMimeType(const QString &mimeType)
{
    // Search packages are only ever recognised, never written.
    if (mimeType == QLatin1String("application/search"))
        return QString();
    // Real audio files are written with their metafile extension.
    if (mimeType == QLatin1String("audio/x-pn-realaudio"))
        return QStringLiteral("ram");
    for (const MimeRow &row : mimeTable()) {
        // The type must match in full; "text/html; charset=utf-8" finds no row here, though
        // mimeTypeClass still takes it as Html.
        if (row.mimeType == mimeType)
            return row.extensions.first();
    }
    return QString();
}

OvMimeType OvFileSystemUtils::mimeTypeClass(const QString &mimeType)
{
    // Types compared in full. Other image types of the table, such as "image/x-icon", end as
    // Unknown, because no prefix below covers "image/".
    static const QStringList rasterTypes = {"image/jpeg", "image/png", "image/gif", "image/tiff", "image/bmp"};
    if (rasterTypes.contains(mimeType))
        return OvMimeType::RasterImage;
    if (mimeType == QLatin1String("image/svg+xml"))
        return OvMimeType::VectorImage;
    if (mimeType == QLatin1String("application/vnd.apple-widget"))
        return OvMimeType::AppleWidget;
    if (mimeType == QLatin1String("application/widget"))
        return OvMimeType::W3CWidget;

    // Compared with the start of the type, so "video/" takes in "video/mp4" and "video/ogg" alike.
    // No prefix here is the beginning of another, so their order does not change the result; a new
    // one that overlaps must stand before the shorter one.
    static const QVector<QPair<QString, OvMimeType>> prefixes = {
        {"video/", OvMimeType::Video},
        {"audio/", OvMimeType::Audio},
        {"application/x-shockwave-flash", OvMimeType::Flash},
        {"application/pdf", OvMimeType::PDF},
        {"application/vnd.ferrolis-olvane-tool", OvMimeType::OvTool},
        {"internal/bookmark", OvMimeType::Bookmark},
        {"internal/link", OvMimeType::Link},
        {"text/html", OvMimeType::Html},
    };
    for (const auto &prefix : prefixes) {
        if (mimeType.startsWith(prefix.first))
            return prefix.second;
    }
    // An empty type, the result for an unlisted extension, ends here too, as do listed types
    // without a class such as "text/plain".
    return OvMimeType::Unknown;
}

OvMimeType OvFileSystemUtils::mimeTypeClassFromUrl(const QUrl &url)
{
    // The whole text counts, so a query after the file name hides its type.
    return mimeTypeClass(mimeTypeFromFileName(url.toString()));
}
