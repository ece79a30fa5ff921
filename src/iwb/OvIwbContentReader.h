#pragma once

#include <QString>

class OvDocumentProxy;

// Builds the pages of a document from the content file ("content.xml") of an
// IWB package. Not done yet: the content is not read, so no page is made and
// every reading fails.
class OvIwbContentReader
{
public:
    OvIwbContentReader() = delete;

    // Writes the document's metadata into its folder, then reads the content
    // file into pages of the document; true when at least one page was made.
    static bool parseIwbDocument(const QString &contentFile, OvDocumentProxy *document);
};
