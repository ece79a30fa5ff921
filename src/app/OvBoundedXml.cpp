#include "app/OvBoundedXml.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>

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

QDomElement startElement(QDomDocument &document, const QXmlStreamReader &reader, bool namespaceProcessing)
{
    if (namespaceProcessing) {
        QDomElement element = document.createElementNS(reader.namespaceUri().toString(),
                                                       reader.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            element.setAttributeNS(attribute.namespaceUri().toString(), attribute.qualifiedName().toString(),
                                   attribute.value().toString());
        return element;
    }
    QDomElement element = document.createElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

// What the toolkit's DOM reader keeps of character data: text that is not
// white space alone, joined across the pieces the stream reader may give.
void flushText(QDomDocument &document, const QDomNode &current, QString &text)
{
    if (text.isEmpty())
        return;
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
    if (!blank && !current.isNull() && !current.isDocument())
        QDomNode(current).appendChild(document.createTextNode(text));
    text.clear();
}

// The declaration as the toolkit's DOM reader keeps it.
QDomProcessingInstruction xmlDeclaration(QDomDocument &document, const QXmlStreamReader &reader)
{
    QString data = QStringLiteral("version='%1'").arg(reader.documentVersion());
    if (!reader.documentEncoding().isEmpty())
        data += QStringLiteral(" encoding='%1'").arg(reader.documentEncoding());
    return document.createProcessingInstruction(QStringLiteral("xml"), data);
}

// Adds what the token the reader stands at makes to the tree below current,
// or to the document while current is null; false where the tree might not
// be the toolkit's (what the stream reader reads otherwise, nesting beyond
// the bound).
bool appendToken(QDomDocument &document, const QXmlStreamReader &reader, bool namespaceProcessing,
                 QDomNode &current, QString &text, int &depth)
{
    const QXmlStreamReader::TokenType token = reader.tokenType();
    if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
        text += reader.text();
        return true;
    }
    flushText(document, current, text);
    // Taken once the node is made: the document's own node exists only once
    // something has been made in it.
    const auto parent = [&]() -> QDomNode { return current.isNull() ? static_cast<QDomNode>(document) : current; };
    switch (token) {
    case QXmlStreamReader::StartElement: {
        if (++depth > maximumXmlDepth)
            return false;
        QDomElement element = startElement(document, reader, namespaceProcessing);
        parent().appendChild(element);
        current = element;
        break;
    }
    case QXmlStreamReader::EndElement:
        --depth;
        current = current.parentNode();
        break;
    case QXmlStreamReader::Characters:
        if (!current.isNull() && !current.isDocument())
            current.appendChild(document.createCDATASection(reader.text().toString()));
        break;
    case QXmlStreamReader::Comment: {
        const QDomComment comment = document.createComment(reader.text().toString());
        parent().appendChild(comment);
        break;
    }
    case QXmlStreamReader::ProcessingInstruction: {
        const QDomProcessingInstruction instruction = document.createProcessingInstruction(
            reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString());
        parent().appendChild(instruction);
        break;
    }
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        return false;
    default:
        break;
    }
    return true;
}

// False where the tree might not be the toolkit's: at any error (the
// toolkit's reader forgives some the stream reader does not, such as a
// prefix never declared) and at what the stream reader reads otherwise.
bool buildStreamed(QDomDocument &document, const QByteArray &xml, bool namespaceProcessing)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(namespaceProcessing);
    // Null while nothing is open: the document's own node exists only once
    // something has been made in it.
    QDomNode current;
    QString text;
    int depth = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartDocument) {
            if (!reader.documentVersion().isEmpty()) {
                // The stream reader cannot tell a declaration saying the
                // text is not standalone from one saying nothing.
                if (xml.left(xml.indexOf("?>")).contains("standalone"))
                    return false;
                const QDomProcessingInstruction declaration = xmlDeclaration(document, reader);
                document.appendChild(declaration);
            }
            continue;
        }
        if (!appendToken(document, reader, namespaceProcessing, current, text, depth))
            return false;
    }
    return !reader.hasError();
}

} // namespace

bool readStreamedElement(QDomDocument &document, QDomNode parent, QXmlStreamReader &reader)
{
    if (!reader.isStartElement())
        return false;
    QDomNode current = parent;
    QString text;
    int depth = 0;
    do {
        if (!appendToken(document, reader, reader.namespaceProcessing(), current, text, depth))
            return false;
    } while (depth > 0 && !reader.atEnd() && reader.readNext() != QXmlStreamReader::Invalid);
    return depth == 0 && !reader.hasError();
}

QDomElement streamedStartElement(QDomDocument &document, const QXmlStreamReader &reader)
{
    return startElement(document, reader, reader.namespaceProcessing());
}

namespace {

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

bool setStreamedDomContent(QDomDocument &document, const QByteArray &xml, bool namespaceProcessing, QString *error,
                           int *line, int *column)
{
    document.clear();
    if (buildStreamed(document, xml, namespaceProcessing))
        return true;
    document.clear();
    return setBoundedDomContent(document, xml, namespaceProcessing, error, line, column);
}
