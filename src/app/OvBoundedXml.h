#pragma once

class QByteArray;
class QDomDocument;
class QDomElement;
class QDomNode;
class QString;
class QXmlStreamReader;

// XML that comes with a document is read by the program's DOM readers too.
// The toolkit builds, copies and frees a DOM tree recursively, so the nesting
// of such a text would be the stack's limit: it is measured first, with a
// stream reader that keeps no tree.

// Deeper than any file the program writes (a page nests its groups at most
// 64 deep); text nested deeper is refused before a DOM tree is made of it.
constexpr int maximumXmlDepth = 256;

// QDomDocument::setContent for text from a document: refuses text that the
// stream reader finds malformed or nested deeper than maximumXmlDepth, with
// the reason and its place in error, line and column.
bool setBoundedDomContent(QDomDocument &document, const QByteArray &xml, bool namespaceProcessing,
                          QString *error = nullptr, int *line = nullptr, int *column = nullptr);
bool setBoundedDomContent(QDomDocument &document, const QString &xml, bool namespaceProcessing,
                          QString *error = nullptr, int *line = nullptr, int *column = nullptr);

// The same tree built in the stream reader's one pass over the text, for the
// large files of whole documents, which the toolkit's DOM reader takes far
// longer over. Text with a document type, entity references of its own or
// an error is handed to setBoundedDomContent, which reads and reports it as
// before.
bool setStreamedDomContent(QDomDocument &document, const QByteArray &xml, bool namespaceProcessing,
                           QString *error = nullptr, int *line = nullptr, int *column = nullptr);

// The element whose start the reader stands at, with all it holds, built
// below parent (the document or a node of it) as setStreamedDomContent
// builds it, in the reader's namespace mode; the reader is left at the
// element's end. False at an error of the text, at what that tree would read
// otherwise, or nested deeper than maximumXmlDepth below the element.
bool readStreamedElement(QDomDocument &document, QDomNode parent, QXmlStreamReader &reader);

// The element whose start the reader stands at, without what it holds, made
// as readStreamedElement makes it; the reader stays where it is.
QDomElement streamedStartElement(QDomDocument &document, const QXmlStreamReader &reader);
