/*
 * Turns the XML of a widget package into an OvW3CWidgetConfig and finds the page the widget starts
 * with. readPackage() loads the file and passes its text to read(), which fills the structure from
 * attributes and child elements, choosing texts by language. startFileUrl() then takes the result
 * together with the same package folder. Failures are not reported: an unreadable configuration
 * gives the defaults, and a start page that cannot be found gives an empty URL.
 */
#include "web/OvW3CWidgetConfigReader.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "web/OvWidgetPackage.h"

#include <QDomDocument>
#include <QDomElement>
#include <QUrl>

namespace {

const QString widgetTag = QStringLiteral("widget");
const QString contentTag = QStringLiteral("content");
const QString nameTag = QStringLiteral("name");
const QString descriptionTag = QStringLiteral("description");
const QString authorTag = QStringLiteral("author");
const QString preferenceTag = QStringLiteral("preference");
const QString languageAttribute = QStringLiteral("xml:lang");

// Bit 0, 1 and 2 of a role set: the widget runs on Windows, Mac, Unix.
int roleBits(const QString &roles, const QString &everything, const char *windows, const char *mac,
             const char *unix)
{
    // The names are searched for as substrings. For tools, "content tool" contains "tool" and
    // gives 7, "twin tmac" gives 1 + 2 = 3, and "cwin" alone gives 0. An empty attribute counts as
    // every system.
    int bits = roles.isEmpty() || roles.contains(everything) ? 7 : 0;
    if (roles.contains(QLatin1String(windows)))
        bits |= 1;
    if (roles.contains(QLatin1String(mac)))
        bits |= 2;
    if (roles.contains(QLatin1String(unix)))
        bits |= 4;
    return bits;
}

// Of several elements of a tag, the one in the user's language (or its two
// letter family); else the first.
QString localizedElementText(const QDomElement &widget, const QString &tag, const QString &language)
{
    QList<QDomElement> elements;
    for (QDomElement element = widget.firstChildElement(tag); !element.isNull();
         element = element.nextSiblingElement(tag))
        elements.append(element);
    if (elements.isEmpty())
        return QString();
    // A single element is used whatever its language.
    if (elements.size() > 1) {
        for (const QDomElement &element : qAsConst(elements)) {
            const QString elementLanguage = element.attribute(languageAttribute);
            // The first match in document order wins, even over a closer one further on. For
            // "fr-CH", an "fr" element ahead of an "fr-CH" one is taken, while "fr-FR" does not
            // match at all.
            if (elementLanguage == language
                || (elementLanguage.size() == 2 && elementLanguage == language.left(2)))
                return element.text();
        }
    }
    return elements.first().text();
}

} // namespace

QString OvW3CWidgetConfigReader::languageTag(const QString &localeName)
{
    QString tag = localeName;
    // A two-letter language code is expected: the third character is replaced whatever it is. A
    // bare "fr" stays as it is.
    if (tag.size() > 2)
        tag[2] = QLatin1Char('-');
    return tag;
}

OvW3CWidgetConfig OvW3CWidgetConfigReader::read(const QByteArray &xml, const QString &localeName)
{
    OvW3CWidgetConfig config;
    QDomDocument document;
    if (!setBoundedDomContent(document, xml, false))
        return config;
    const QDomElement widget = document.elementsByTagName(widgetTag).item(0).toElement();
    if (widget.isNull())
        return config;

    // The defaults here and below stand in for missing attributes only. A value that is not a
    // whole number, such as "50%", becomes 0.
    config.width = widget.attribute(QStringLiteral("width"), QStringLiteral("300")).toInt();
    config.height = widget.attribute(QStringLiteral("height"), QStringLiteral("150")).toInt();
    config.minimumWidth = widget.attribute(QStringLiteral("minimum_width"), QStringLiteral("10")).toInt();
    config.minimumHeight = widget.attribute(QStringLiteral("minimum_height"), QStringLiteral("10")).toInt();
    config.metadata.id = widget.attribute(QStringLiteral("id"));
    if (config.metadata.id.isEmpty())
        config.metadata.id = widget.attribute(QStringLiteral("identifier"));
    config.metadata.version = widget.attribute(QStringLiteral("version"));
    // Only the exact text "true" switches a flag on. "TRUE" or "1" counts as false, which also
    // turns off freezable although its default is true.
    config.resizable = widget.attribute(QStringLiteral("ov:resizable"), QStringLiteral("false")) == QLatin1String("true");
    config.freezable = widget.attribute(QStringLiteral("ov:freezable"), QStringLiteral("true")) == QLatin1String("true");
    config.transparent = widget.attribute(QStringLiteral("ov:transparent"), QStringLiteral("false"))
        == QLatin1String("true");
    // A widget without this attribute gets 7 in both role sets, unlike the defaults returned
    // above, whose role sets stay 0.
    const QString roles = widget.attribute(QStringLiteral("ov:roles"), QStringLiteral("content tool")).trimmed().toLower();
    config.toolRoles = roleBits(roles, QStringLiteral("tool"), "twin", "tmac", "tunix");
    config.contentRoles = roleBits(roles, QStringLiteral("content"), "cwin", "cmac", "cunix");
    config.startFile = widget.firstChildElement(contentTag).attribute(QStringLiteral("src"));

    const QString language = languageTag(localeName);
    config.metadata.name = localizedElementText(widget, nameTag, language);
    config.metadata.description = localizedElementText(widget, descriptionTag, language);
    // Without an "author" element this is a null element, whose text and attributes are empty, so
    // no test is needed.
    const QDomElement author = widget.firstChildElement(authorTag);
    config.metadata.author = author.text();
    config.metadata.authorHref = author.attribute(QStringLiteral("href"));
    config.metadata.authorEmail = author.attribute(QStringLiteral("email"));

    for (QDomElement element = widget.firstChildElement(preferenceTag); !element.isNull();
         element = element.nextSiblingElement(preferenceTag)) {
        const QString name = element.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        OvW3CWidgetPreference preference;
        preference.value = element.attribute(QStringLiteral("value"));
        preference.readonly = element.attribute(QStringLiteral("readonly"), QStringLiteral("false"))
            == QLatin1String("true");
        // Inserting replaces an earlier entry, so of several preferences with one name the last
        // counts.
        config.preferences.insert(name, preference);
    }
    return config;
}

OvW3CWidgetConfig OvW3CWidgetConfigReader::readPackage(const QString &packageFolder, const QString &localeName)
{
    QByteArray xml;
    if (!OvFileSystemUtils::readRegularFile(packageFolder + QLatin1Char('/') + QLatin1String(configFileName),
                                            maximumConfigBytes, xml))
        return OvW3CWidgetConfig();
    return read(xml, localeName);
}

QUrl OvW3CWidgetConfigReader::startFileUrl(const QString &packageFolder, const OvW3CWidgetConfig &config)
{
    if (!config.startFile.isEmpty()) {
        // The package is searched first; only a name not found there is considered as a web
        // address.
        const QString local = OvWidgetPackage::fileInside(packageFolder, config.startFile);
        if (!local.isEmpty())
            return QUrl::fromLocalFile(local);
        const QUrl remote(config.startFile, QUrl::StrictMode);
        // The scheme test is what rejects a missing local file: "missing.htm" is a valid relative
        // URL, but it has no scheme.
        if (remote.isValid() && (remote.scheme() == QLatin1String("http") || remote.scheme() == QLatin1String("https")))
            return remote;
        // The index pages are no fallback for a configured start file that was not found; they are
        // tried only when none is configured.
        return QUrl();
    }
    for (const QString &fallback : {QStringLiteral("index.htm"), QStringLiteral("index.html")}) {
        const QString local = OvWidgetPackage::fileInside(packageFolder, fallback);
        if (!local.isEmpty())
            return QUrl::fromLocalFile(local);
    }
    return QUrl();
}
