#pragma once

// Document folders written by hand and the reading of IWB packages, shared
// by the IWB converter and reader tests.

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QString>
#include <QtTest>

#include <cstring>

#include "../importexport/ImportExportFixture.h"
#include "documents/OvDocumentProxy.h"
#include "iwb/OvIwbNames.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"

namespace OvIwbTest {

using OvImportExportTest::readBytes;
using OvImportExportTest::run;
using OvImportExportTest::tool;
using OvImportExportTest::writeBytes;

// Hands on its bytes a few at a time, so that every piece of markup is cut
// somewhere between two reads.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(const QByteArray &bytes) : mBytes(bytes) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(qMin<qint64>(maxSize, 1 + (mPosition % 7)), mBytes.size() - mPosition);
        std::memcpy(data, mBytes.constData() + mPosition, size_t(count));
        mPosition += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray mBytes;
    qint64 mPosition = 0;
};

// A stored document's folder as the page and metadata formats describe it,
// written file by file.
class DocumentFolder
{
public:
    explicit DocumentFolder(const QString &path)
        : mPath(path)
    {
        QDir().mkpath(path);
    }

    QString path() const { return mPath; }

    // "metadata.rdf" with these children of its Description.
    void metadata(const QString &children, const QString &about = QStringLiteral("doc-7"))
    {
        write(OvMetadataDcSubsetAdaptor::metadataFileName,
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RDF xmlns=\"%1\" xmlns:dc=\"%2\" "
                             "xmlns:ov=\"%3\"><Description about=\"%4\">%5</Description></RDF>\n")
                  .arg(OvMetadataDcSubsetAdaptor::rdfNamespaceUri, OvMetadataDcSubsetAdaptor::dublinCoreNamespaceUri,
                       OvDocumentProxy::documentNamespaceUri, about, children)
                  .toUtf8());
    }

    // A page file with the body given; rootAttributes go on its svg root.
    void page(const QString &fileName, const QString &body,
              const QString &rootAttributes = QStringLiteral("viewBox=\"-400 -300 800 600\" ov:dark-background=\"false\""))
    {
        write(fileName, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:ov=\"%1\" %2>\n%3\n</svg>\n")
                            .arg(OvDocumentProxy::documentNamespaceUri, rootAttributes, body)
                            .toUtf8());
    }

    void write(const QString &relativePath, const QByteArray &bytes) const
    {
        writeBytes(mPath + QLatin1Char('/') + relativePath, bytes);
    }

    // A PNG picture of that size in the document.
    void picture(const QString &relativePath, const QSize &size = QSize(40, 30)) const
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QDir().mkpath(QFileInfo(mPath + QLatin1Char('/') + relativePath).path());
        QVERIFY(image.save(mPath + QLatin1Char('/') + relativePath, "PNG"));
    }

    // An SVG drawing of that natural size.
    void drawing(const QString &relativePath, const QSize &size) const
    {
        write(relativePath, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                                           "<rect width=\"%1\" height=\"%2\" fill=\"blue\"/></svg>")
                                .arg(size.width())
                                .arg(size.height())
                                .toUtf8());
    }

private:
    QString mPath;
};

// The metadata of most tests: a title and the page size.
inline QString plainMetadata()
{
    return QStringLiteral("<dc:title>Lesson</dc:title><ov:size>1024x768</ov:size>");
}

// A content file read back with namespaces.
class Content
{
public:
    bool read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && mDocument.setContent(&file, true);
    }
    QDomElement root() const { return mDocument.documentElement(); }

    // The elements of that local name in document order, in the IWB or the
    // SVG namespace.
    QList<QDomElement> all(const QString &name) const
    {
        QList<QDomElement> found;
        collect(root(), name, found);
        return found;
    }
    QDomElement first(const QString &name) const { return all(name).value(0); }

    // The record of the extended section whose ref names the id (a group's
    // members are no records).
    QDomElement recordFor(const QString &id) const
    {
        for (QDomElement record = root().firstChildElement(OvIwbNames::recordElement); !record.isNull();
             record = record.nextSiblingElement(OvIwbNames::recordElement)) {
            if (record.attribute(OvIwbNames::refAttribute) == id)
                return record;
        }
        return QDomElement();
    }

    // The local names of the page's children, in order.
    static QStringList childNames(const QDomElement &element)
    {
        QStringList names;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            names << child.localName();
        return names;
    }

private:
    static void collect(const QDomElement &element, const QString &name, QList<QDomElement> &found)
    {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.localName() == name)
                found << child;
            collect(child, name, found);
        }
    }

    QDomDocument mDocument;
};

// The package path an element of the content file names.
inline QString href(const QDomElement &element)
{
    return element.attributeNS(OvIwbNames::xlinkNamespaceUri, OvIwbNames::hrefAttribute);
}

// The count xmllint's XPath finds in the file; -1 when it failed.
inline int xpathCount(const QString &file, const QString &expression)
{
    QByteArray out;
    if (run(tool(QStringLiteral("xmllint")), {QStringLiteral("--xpath"), QStringLiteral("count(%1)").arg(expression), file},
            &out)
        != 0)
        return -1;
    bool ok = false;
    const int count = QString::fromUtf8(out).trimmed().toInt(&ok);
    return ok ? count : -1;
}

// The entry names of an archive as unzip lists them.
inline QStringList archiveEntries(const QString &archive)
{
    QByteArray out;
    if (run(tool(QStringLiteral("unzip")), {QStringLiteral("-Z1"), archive}, &out) != 0)
        return {};
    QStringList entries = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    entries.sort();
    return entries;
}

// The work folders of the converter left in the temporary folder.
inline QStringList workFolders()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("CFF_adaptor_filedata_store*")},
                                            QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The items of the scene of one board item class, in the order the page
// stacks them.
template <typename T>
QList<T *> itemsOf(QGraphicsScene *scene)
{
    QList<T *> found;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (item->type() == T::Type)
            found << static_cast<T *>(item);
    }
    return found;
}

} // namespace OvIwbTest
