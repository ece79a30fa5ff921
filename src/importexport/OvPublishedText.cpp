#include "importexport/OvPublishedText.h"

QString escapedStringContent(const QString &value, QChar quote)
{
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        // Only the given quote is escaped: with a single quote, it's becomes it\'s, while a double
        // quote passes unchanged.
        if (c == quote || c == QLatin1Char('\\')) {
            text += QLatin1Char('\\');
            text += c;
            continue;
        }
        switch (c.unicode()) {
        case '\n':
            text += QStringLiteral("\\n");
            break;
        case '\r':
            text += QStringLiteral("\\r");
            break;
        case '\t':
            text += QStringLiteral("\\t");
            break;
        case '\b':
            text += QStringLiteral("\\b");
            break;
        case '\f':
            text += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20 || c == QLatin1Char('<') || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    return text;
}
