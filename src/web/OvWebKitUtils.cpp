/*
 * Gathers what the capture window can offer from a page. objectsInFrameByTag walks the elements of
 * one tag and builds an HtmlObject from each usable address, asking nameFromUrl for a title and
 * elementSize for a size. For players it first follows the chain urlsInElement, queryValues,
 * absoluteUrls to find media named in the address query. objectFromOEmbedAnswer builds the same
 * kind of object from an XML answer instead. The functions keep no state between calls, so the
 * order in which they are called does not matter.
 */
#include "web/OvWebKitUtils.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "web/OvWebController.h"

#include <QDomDocument>
#include <QDomElement>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>

const QString OvWebKitUtils::wholePageTag = QStringLiteral("Whole Page");
// Marks the entry that closes a tag's group; code that walks the list must test for it, because
// such an entry has no source, title or type.
const QString OvWebKitUtils::separatorTag = QStringLiteral("separator");

namespace {

// Used for an element that states no size and has no layout size either, and as the starting size
// of an oEmbed object.
const int defaultWidth = 640;
const int defaultHeight = 480;

bool isOEmbedable(const QString &address)
{
    // The controller can be null, and the address then counts as not embeddable, so its title is
    // taken from the address or the element's text.
    return OvApplication::webController && OvApplication::webController->isOEmbedable(QUrl(address));
}

// Pictures and the like are no capture objects of their own.
bool isCapturableType(const QString &type)
{
    // Tests for parts of the type, so the bare "html" given to untyped addresses passes as well as
    // "text/html" or "video/mp4", while "image/png" does not.
    return type.contains(QLatin1String("html")) || type.contains(QLatin1String("audio"))
           || type.contains(QLatin1String("video")) || type.contains(QLatin1String("flash"));
}

} // namespace

bool OvWebKitUtils::HtmlObject::operator==(const HtmlObject &other) const
{
    // Compares all seven fields, as the duplicate test in objectsInFrameByTag relies on it: the
    // same address found with another size stays a separate object.
    return source == other.source && tagName == other.tagName && title == other.title && type == other.type
           && embedCode == other.embedCode && width == other.width && height == other.height;
}

// Picks the first non-zero size in the order attribute, laid out geometry, fallback. A width of
// "320" gives 320, whereas "50%" is no integer, reads as 0 and lets the geometry decide.
int OvWebKitUtils::elementSize(const QWebElement &element, const char *attribute, int geometry, int fallback)
{
    const int size = element.attribute(QLatin1String(attribute)).toInt();
    if (size != 0)
        return size;
    return geometry != 0 ? geometry : fallback;
}

QList<OvWebKitUtils::HtmlObject> OvWebKitUtils::objectsInFrameByTag(QWebFrame *frame, const QString &tagName)
{
    QList<HtmlObject> result;
    if (!frame)
        return result;
    const QUrl base = frame->url();
    // The test for "frame" covers both "frame" and "iframe".
    const bool player = tagName == QLatin1String("embed") || tagName == QLatin1String("object")
                        || tagName.contains(QLatin1String("frame"));
    // Keeps the first of equal objects and the order of discovery. Each insertion searches the
    // whole list.
    const auto append = [&result](const HtmlObject &object) {
        if (!result.contains(object))
            result << object;
    };

    for (const QWebElement &element : frame->findAllElements(tagName).toList()) {
        const QRect geometry = element.geometry();
        const int width = elementSize(element, "width", geometry.width(), defaultWidth);
        const int height = elementSize(element, "height", geometry.height(), defaultHeight);

        // Players carry the media they play in their queries.
        if (player) {
            // These addresses come before the element's own in the result. They need only a name
            // and a known MIME type; isCapturableType is not asked here.
            for (const QString &address : urlsInElement(base, element)) {
                const QString name = nameFromUrl(address);
                const QString type = OvFileSystemUtils::mimeTypeFromFileName(address);
                if (!name.isEmpty() && !type.isEmpty())
                    append({address, tagName, name, type, QString(), width, height});
            }
        }

        // The address is taken from src, then href, then data, so one loop serves media elements,
        // links and object elements alike.
        QString address = element.attribute(QStringLiteral("src"));
        if (address.isEmpty())
            address = element.attribute(QStringLiteral("href"));
        if (address.isEmpty())
            address = element.attribute(QStringLiteral("data"));
        // Relative addresses are resolved against the frame's own address, not that of the page
        // around it, so entries from different frames stay usable outside the page.
        address = base.resolved(QUrl(address)).toString();
        if (address.trimmed().isEmpty())
            continue;

        QString type = element.attribute(QStringLiteral("type"));
        // The query is cut off first, since the type is judged by the file name's ending:
        // "clip.mp4?start=5" is looked up as "clip.mp4".
        if (type.isEmpty())
            type = OvFileSystemUtils::mimeTypeFromFileName(address.section(QLatin1Char('?'), 0, 0));
        if (type.isEmpty()) {
            // A short link is only another address of a page, so it is dropped unless it states a
            // type or its ending reveals one; other untyped addresses count as html.
            if (element.attribute(QStringLiteral("rel")) == QLatin1String("shortlink"))
                continue;
            type = QStringLiteral("html");
        }

        QString title;
        if (isOEmbedable(address)) {
            // For an embeddable address only the title attribute counts. Without one the title
            // stays empty and the element is left out below.
            title = element.attribute(QStringLiteral("title"));
        } else {
            title = nameFromUrl(address);
            // An address ending in "/" has no file name, so the element's visible text stands in.
            if (title.isEmpty())
                title = element.toPlainText();
        }
        if (!title.isEmpty() && isCapturableType(type))
            append({address, tagName, title, type, QString(), width, height});
    }

    // Added once after the loop and only to a filled list, so a tag without finds leaves no stray
    // separator when the lists of several tags are joined.
    if (!result.isEmpty())
        result << HtmlObject{QString(), separatorTag, QString(), QString(), QString(), 0, 0};
    return result;
}

OvWebKitUtils::HtmlObject OvWebKitUtils::objectFromOEmbedAnswer(const QString &source, const QString &xml)
{
    HtmlObject object;
    object.source = source;
    // Set before parsing so that every return path, including the one for unreadable XML, yields a
    // usable size.
    object.width = defaultWidth;
    object.height = defaultHeight;

    QDomDocument document;
    if (!document.setContent(xml))
        return object;
    // The first top-level node is the XML declaration.
    const QDomNode answer = document.childNodes().at(1);
    // A null node has no child elements, so an answer without content ends the loop at once and
    // keeps the defaults.
    for (QDomElement child = answer.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // XML names are case sensitive; lowering them lets "Title" and "title" fill the same
        // field. Unknown names are passed over, and a repeated one overwrites the earlier value.
        const QString name = child.tagName().toLower();
        if (name == QLatin1String("html"))
            object.embedCode = child.text();
        else if (name == QLatin1String("title"))
            object.title = child.text();
        else if (name == QLatin1String("width"))
            object.width = child.text().toInt();
        else if (name == QLatin1String("height"))
            object.height = child.text().toInt();
        else if (name == QLatin1String("type"))
            object.type = child.text();
    }
    return object;
}

QString OvWebKitUtils::redirectPage(const QString &url)
{
    // The address goes in through a single arg call, so a "%20" or "%1" inside it is not taken for
    // another place marker.
    const QString lines[] = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
        QStringLiteral("    <head>"),
        QStringLiteral("        <meta http-equiv=\"refresh\" content=\"0; %1\">").arg(url.toHtmlEscaped()),
        QStringLiteral("    </head>"),
        QStringLiteral("    <body>"),
        QStringLiteral("        Redirect to target..."),
        QStringLiteral("    </body>"),
        QStringLiteral("</html>"),
    };
    QString page;
    for (const QString &line : lines)
        page += line + QStringLiteral("\r\n");
    return page;
}

QString OvWebKitUtils::nameFromUrl(const QString &url)
{
    // For "media/clip.mp4?start=5" the path is "media/clip.mp4" and the name "clip.mp4". Without a
    // slash lastIndexOf gives -1, the cut starts at 0 and the whole text is the name.
    const QString path = url.section(QLatin1Char('?'), 0, 0);
    return OvFileSystemUtils::cleanName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QStringList OvWebKitUtils::queryValues(const QString &text)
{
    QStringList values;
    for (const QString &part : text.split(QLatin1Char('?'))) {
        // For "player.swf?file=movie.mp4" the first part has one field and is skipped, the second
        // has two and yields "movie.mp4". Parts with any other number of fields are skipped.
        const QStringList fields = part.split(QLatin1Char('='));
        if (fields.size() == 2)
            values << fields.at(1);
    }
    return values;
}

QStringList OvWebKitUtils::absoluteUrls(const QUrl &base, const QStringList &candidates)
{
    QStringList urls;
    for (const QString &candidate : candidates) {
        const QUrl url(candidate);
        if (url.isValid() && !url.isRelative())
            urls << candidate;
        // An absolute candidate resolves to itself and so can appear twice in the list;
        // objectsInFrameByTag drops the repeat when it appends.
        const QUrl resolved = base.resolved(url);
        if (resolved.isValid())
            urls << resolved.toString();
    }
    return urls;
}

QStringList OvWebKitUtils::urlsInElement(const QUrl &base, const QWebElement &element)
{
    QStringList urls;
    for (const char *attribute : {"src", "href"}) {
        const QString value = element.attribute(QLatin1String(attribute));
        if (!value.isEmpty())
            urls << absoluteUrls(base, queryValues(value));
    }
    return urls;
}
