#include "storage/OvFoldersXmlAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"

#include <QDebug>
#include <QFileInfo>
#include <QPersistentModelIndex>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const QString OvFoldersXmlAdaptor::fileName = QStringLiteral("folders.xml");

namespace {

const QString contentTag = QStringLiteral("content");
const QString folderTag = QStringLiteral("folder");
const QString nameAttribute = QStringLiteral("name");

} // namespace

bool OvFoldersXmlAdaptor::write(const OvDocumentTreeModel *model, const QString &path)
{
    OvSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QXmlStreamWriter writer(&file);
        // One element per line without indentation: indenting each level
        // would make the file grow with the square of the tree's depth.
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(0);
        writer.writeStartDocument();
        writer.writeStartElement(contentTag);
        writeFolderNodes(writer, model, QModelIndex());
        writer.writeEndElement();
        writer.writeEndDocument();
        // Flushed first: a failed flush would not stop the commit.
        written = !writer.hasError() && file.flush() && file.commit();
    }
    if (!written)
        qCDebug(lcStorage) << "failed to open document" << path << "for writing" << Qt::endl
                 << "Error string:" << file.errorString();
    return written;
}

void OvFoldersXmlAdaptor::writeFolderNodes(QXmlStreamWriter &writer, const OvDocumentTreeModel *model,
                                           const QModelIndex &parent)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!model->isFolder(index))
            continue;
        writer.writeStartElement(folderTag);
        writer.writeAttribute(nameAttribute, model->nodeFromIndex(index)->nodeName());
        writeFolderNodes(writer, model, index);
        writer.writeEndElement();
    }
}

void OvFoldersXmlAdaptor::read(OvDocumentTreeModel *model, const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    QString error;
    if (!OvFileSystemUtils::readRegularFile(path, maximumFileBytes, bytes, &error)) {
        qCDebug(lcStorage) << "Error reading" << path << Qt::endl << "Error:" << error;
        return;
    }
    const QString content = QString::fromUtf8(bytes);
    bytes.clear();

    // A damaged file changes nothing: it is checked whole before the first
    // folder is made.
    QXmlStreamReader check(content);
    check.setNamespaceProcessing(false);
    while (!check.atEnd())
        check.readNext();
    if (check.hasError()) {
        qCDebug(lcStorage) << "Error reading content of " << path << Qt::endl << "Error:" << check.errorString()
                 << "Line:" << check.lineNumber() << "Column:" << check.columnNumber();
        return;
    }
    readFolderElements(model, content);
}

void OvFoldersXmlAdaptor::readFolderElements(OvDocumentTreeModel *model, const QString &content)
{
    // One entry per open element: the folder it stands for, how many folders
    // its path holds, and whether what lies inside it is read at all. The
    // file is read in one pass without recursion, so neither its nesting nor
    // its length reaches the stack, and each folder is found from its parent.
    struct Open {
        QPersistentModelIndex folder;
        int depth;
        bool read;
    };
    QVector<Open> open;
    QXmlStreamReader reader(content);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (open.isEmpty()) {
            // The root element, whatever its name.
            open.append({QPersistentModelIndex(), 0, true});
            continue;
        }
        const Open parent = open.last();
        const QString name = reader.attributes().value(nameAttribute).toString();
        // Other elements, and folders without a name, are passed over with
        // everything inside them.
        if (!parent.read || reader.qualifiedName() != folderTag || name.isEmpty()) {
            open.append({QPersistentModelIndex(), parent.depth, false});
            continue;
        }
        // The names are tree names only: the tree makes folder nodes of them
        // and nothing on disk. A name holding "/" names a path.
        QStringList steps;
        for (const QString &step : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const QString folderName = OvDocumentTreeModel::writableFolderName(step);
            if (!folderName.isEmpty())
                steps.append(folderName);
        }
        Open entry = parent;
        if (entry.depth == 0 && !steps.isEmpty()) {
            // The first folder of a path decides the fixed folder it lies in.
            const QModelIndex folder = model->goTo(steps.join(QLatin1Char('/')));
            entry = {folder, model->folderDepth(folder), folder.isValid()};
        } else {
            for (const QString &step : steps) {
                // Deeper folders would be cut to this one, which is there.
                if (entry.depth >= OvDocumentTreeModel::maximumFolderDepth)
                    break;
                const QModelIndex folder = model->folderIndex(entry.folder, step);
                if (folder.isValid())
                    entry = {folder, entry.depth + 1, true};
            }
        }
        open.append(entry);
    }
}
