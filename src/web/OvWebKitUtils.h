#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QUrl;
class QWebElement;
class QWebFrame;

// Finds the capturable objects of a web page for the capture window: per tag,
// each element's media address, type, title and size, and the media
// addresses hidden in the queries of embedded players.
class OvWebKitUtils
{
public:
    // One capturable object of a page.
    struct HtmlObject
    {
        // Absolute address; the base address for the whole page.
        QString source;
        // The tag it was found under, "Whole Page" or "separator".
        QString tagName;
        QString title;
        // A MIME type, "html", or an oEmbed object's oEmbed type.
        QString type;
        // Only objects made from oEmbed answers have one.
        QString embedCode;
        int width = 0;
        int height = 0;

        bool operator==(const HtmlObject &other) const;
    };

    virtual ~OvWebKitUtils() = default;

    static const QString wholePageTag;
    static const QString separatorTag;

    static QList<HtmlObject> objectsInFrameByTag(QWebFrame *frame, const QString &tagName);
    // An object from an oEmbed XML answer about source; 640 x 480 without
    // sizes, the defaults alone for a text that is no XML document.
    static HtmlObject objectFromOEmbedAnswer(const QString &source, const QString &xml);
    // The page that sends its view on to the address at once, the address
    // escaped so that it cannot leave its attribute.
    static QString redirectPage(const QString &url);
    // The file name of an address, without query, cleaned of the characters
    // no file name may hold.
    static QString nameFromUrl(const QString &url);
    // The values of "name=value" parts between the "?" of a text.
    static QStringList queryValues(const QString &text);
    // Each valid absolute candidate, and each candidate the base resolves.
    static QStringList absoluteUrls(const QUrl &base, const QStringList &candidates);
    // The addresses in the query values of an element's src and href.
    static QStringList urlsInElement(const QUrl &base, const QWebElement &element);

private:
    static int elementSize(const QWebElement &element, const char *attribute, int geometry, int fallback);
};
