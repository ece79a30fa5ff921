#pragma once

#include <QModelIndex>
#include <QString>

class OvDocumentTreeModel;
class QXmlStreamWriter;

// The file "folders.xml" of the document repository: the folders of the
// documents tree, so that folders holding no document survive a restart.
// Documents are not in it; they find their folder from their own metadata.
class OvFoldersXmlAdaptor
{
public:
    OvFoldersXmlAdaptor() = delete;

    static const QString fileName;
    // Thousands of folders take some hundred kilobytes; a far larger file is
    // damage and is not read (nor is anything but a regular file).
    static constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;

    // Writes every folder node of the tree aside and renames it over the old
    // file; false, with the old file left as it was, when that fails.
    static bool write(const OvDocumentTreeModel *model, const QString &path);
    // Creates in the tree every folder the file names; a missing or damaged
    // file leaves the tree as it is.
    static void read(OvDocumentTreeModel *model, const QString &path);

private:
    static void writeFolderNodes(QXmlStreamWriter &writer, const OvDocumentTreeModel *model,
                                 const QModelIndex &parent);
    static void readFolderElements(OvDocumentTreeModel *model, const QString &content);
};
