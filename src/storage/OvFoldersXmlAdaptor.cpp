#include "storage/OvFoldersXmlAdaptor.h"

#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

const QString OvFoldersXmlAdaptor::fileName = QStringLiteral("folders.xml");

namespace {

const QString contentTag = QStringLiteral("content");
const QString folderTag = QStringLiteral("folder");
const QString nameAttribute = QStringLiteral("name");

} // namespace

bool OvFoldersXmlAdaptor::write(const OvDocumentTreeModel *model, const QString &path)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(contentTag);
        writeFolderNodes(writer, model, QModelIndex());
        writer.writeEndElement();
        writer.writeEndDocument();
        // Flushed first: a failed flush would not stop the commit.
        written = !writer.hasError() && file.flush() && file.commit();
    }
    if (!written)
        qDebug() << "failed to open document" << path << "for writing" << Qt::endl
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
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Error reading" << path << Qt::endl << "Error:" << file.errorString();
        return;
    }
    const QString content = QString::fromUtf8(file.readAll());
    file.close();

    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(content, &error, &line, &column)) {
        qDebug() << "Error reading content of " << path << Qt::endl << "Error:" << error
                 << "Line:" << line << "Column:" << column;
        return;
    }
    readFolderElements(model, QString(), document.documentElement());
}

void OvFoldersXmlAdaptor::readFolderElements(OvDocumentTreeModel *model, const QString &parentPath,
                                             const QDomElement &parent)
{
    for (QDomElement element = parent.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() != folderTag)
            continue;
        const QString name = element.attribute(nameAttribute);
        if (name.isEmpty())
            continue;
        // The names are tree names only: the tree makes folder nodes of them
        // and nothing on disk.
        const QString path = parentPath + QLatin1Char('/') + name;
        model->goTo(path);
        if (!element.firstChildElement().isNull())
            readFolderElements(model, path, element);
    }
}
