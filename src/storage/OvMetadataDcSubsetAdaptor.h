#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class OvDocumentProxy;

// The metadata file "metadata.rdf" of a document folder: an RDF/XML
// description with Dublin Core elements and elements of the document
// namespace.
class OvMetadataDcSubsetAdaptor
{
public:
    OvMetadataDcSubsetAdaptor() = delete;
    virtual ~OvMetadataDcSubsetAdaptor() = default;

    static const QString metadataFileName;
    static const QString rdfNamespaceUri;
    static const QString dublinCoreNamespaceUri;
    // Format version of the documents this program writes.
    static const QString documentVersion;
    // The title-page texts make a file of some kilobytes; a far larger one
    // is damage and is not read (nor is anything but a regular file).
    static constexpr qint64 maximumFileBytes = 16 * 1024 * 1024;

    // Writes the file of the document's folder aside and renames it over
    // the old one; false, with the old file left as it was, when the folder
    // is missing or the file cannot be written.
    static bool persist(OvDocumentProxy *document);
    // Metadata key to value ("Size" holds a QSize, every other value text).
    static QMap<QString, QVariant> load(const QString &folderPath);
};
