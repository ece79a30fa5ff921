#include "app/OvBoundedXml.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

// Walks the whole text once; false at the first element too deep or at the
// first error, with its reason and place.
bool withinDepth(QXmlStreamReader &reader, QString *error, int *line, int *column)
{
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maximumXmlDepth) {
            reader.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(maximumXmlDepth));
            break;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (!reader.hasError())
        return true;
    if (error)
        *error = reader.errorString();
    if (line)
        *line = int(reader.lineNumber());
    if (column)
        *column = int(reader.columnNumber());
    return false;
}

template<typename Text>
bool setBounded(QDomDocument &document, const Text &xml, bool namespaceProcessing, QString *error, int *line,
                int *column)
{
    QXmlStreamReader reader(xml);
    if (!withinDepth(reader, error, line, column)) {
        document.clear();
        return false;
    }
    return document.setContent(xml, namespaceProcessing, error, line, column);
}

} // namespace

bool setBoundedDomContent(QDomDocument &document, const QByteArray &xml, bool namespaceProcessing, QString *error,
                          int *line, int *column)
{
    return setBounded(document, xml, namespaceProcessing, error, line, column);
}

bool setBoundedDomContent(QDomDocument &document, const QString &xml, bool namespaceProcessing, QString *error,
                          int *line, int *column)
{
    return setBounded(document, xml, namespaceProcessing, error, line, column);
}
