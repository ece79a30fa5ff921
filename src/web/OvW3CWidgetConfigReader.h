#pragma once

#include "web/OvW3CWidgetConfig.h"

class QByteArray;
class QString;
class QUrl;

// Reads the "config.xml" of a W3C widget package. The text is read without
// namespace processing, so attribute names match with their prefix
// ("ov:roles"), and no external entity is ever fetched.
class OvW3CWidgetConfigReader
{
public:
    static constexpr const char *configFileName = "config.xml";
    // A configuration is a few lines; a larger file is not read.
    static constexpr qint64 maximumConfigBytes = 1024 * 1024;

    // The description in the text; the defaults with no roles when the text
    // is not XML or holds no "widget" element. localeName is a name like
    // "fr_CH", which chooses among "name" and "description" elements.
    static OvW3CWidgetConfig read(const QByteArray &xml, const QString &localeName);
    // The same for "config.xml" of a package folder.
    static OvW3CWidgetConfig readPackage(const QString &packageFolder, const QString &localeName);
    // The page a package starts with: the configured start file when it lies
    // inside the package (a "../" path or a link out is missing), else
    // "index.htm", else "index.html"; a configured "http://" or "https://"
    // address as it is. Empty when there is none.
    static QUrl startFileUrl(const QString &packageFolder, const OvW3CWidgetConfig &config);
    // "fr_CH" becomes "fr-CH", the form "xml:lang" uses.
    static QString languageTag(const QString &localeName);
};
