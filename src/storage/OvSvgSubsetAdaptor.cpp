/*
 * Turns a document and page index into a page file path and moves pages between that file and a
 * scene. Loading gives OvSvgSubsetReader either the open file or a mended copy in memory; storing
 * leaves the work to OvSvgSubsetWriter. Around this sit the conversion of transforms to
 * "matrix(...)" text and back, the teacher guide lookup and the replacement of the root uuid
 * directly in the file's bytes. Two things last between calls: the registry of page data providers
 * and legacyFontSizes, which readScene clears.
 */
#include "storage/OvSvgSubsetAdaptor.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPageFileText.h"
#include "storage/OvPageGuideElements.h"
#include "storage/OvSvgSubsetNames.h"
#include "storage/OvSvgSubsetReader.h"
#include "storage/OvSvgSubsetWriter.h"
#include "teacherguide/IDataStorage.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

using namespace OvSvgSubsetNames;

const QString OvSvgSubsetAdaptor::currentVersion = QStringLiteral("4.7.0");
bool OvSvgSubsetAdaptor::legacyFontSizes = false;
const QString OvSvgSubsetAdaptor::olderDocumentNamespaceUri = QStringLiteral("http://olvane.ferrolis.org/olvane");

QString OvSvgSubsetAdaptor::pageFilePath(OvDocumentProxy *document, int pageIndex)
{
    return OvDocumentContainer::pageFilePath(document->persistencePath(), OvDocumentFolderNames::pageFile, pageIndex);
}

QMap<QString, IDataStorage *> &OvSvgSubsetAdaptor::elementsToPersist()
{
    // Built on the first call, so a provider may register while other static objects are still
    // being set up.
    static QMap<QString, IDataStorage *> registry;
    return registry;
}

OvGraphicsScene *OvSvgSubsetAdaptor::loadScene(OvDocumentProxy *document, int pageIndex)
{
    if (!document)
        return nullptr;
    const QString path = pageFilePath(document, pageIndex);
    qCDebug(lcStorage) << "loading scene from" << path;
    // A page that was never stored is no error: it gives null without the warning that an
    // unreadable file gets below.
    if (!QFileInfo::exists(path))
        return nullptr;
    // A page file of clean UTF-8, nearly every one, is checked and then read
    // by the reader straight from the file, which is never held whole next
    // to the scene it becomes; any other is mended in memory first.
    QFile file;
    // The check moves the file's position, so seek(0) has to come before the reader starts. If
    // opening, check or seek fails, the path through memory below takes over.
    if (OvFileSystemUtils::openRegularFile(path, maximumPageFileBytes, file)
        && readsAsCleanUtf8WithoutNul(&file, maximumPageFileBytes) && file.seek(0)) {
        const QByteArray byteOrderMark("\xEF\xBB\xBF");
        // peek leaves the position alone, so a file without the mark loses no bytes, and the
        // reader starts at the XML itself either way.
        if (file.peek(byteOrderMark.size()) == byteOrderMark)
            file.skip(byteOrderMark.size());
        OvSvgSubsetReader reader(document, &file);
        return reader.readScene();
    }
    // Closed before the same path is opened again by readRegularFile.
    file.close();
    QByteArray bytes;
    QString error;
    if (!OvFileSystemUtils::readRegularFile(path, maximumPageFileBytes, bytes, &error)) {
        qWarning() << "Cannot open file" << path << "for reading ...";
        qCDebug(lcStorage) << "page file not read:" << error;
        return nullptr;
    }
    return loadSceneFromBytes(document, bytes);
}

OvGraphicsScene *OvSvgSubsetAdaptor::loadSceneFromBytes(OvDocumentProxy *document, const QByteArray &bytes)
{
    // NUL characters, which some writers leave in and no XML may hold, are dropped.
    QByteArray text = utf8WithoutNul(bytes);
    // Read through a device, the reader decodes the text piece by piece
    // rather than holding all of it in UTF-16 as well.
    QBuffer page(&text);
    // The buffer works on the local text without copying it, so text must outlive buffer and
    // reader; the order of the declarations ensures that.
    page.open(QIODevice::ReadOnly);
    OvSvgSubsetReader reader(document, &page);
    return reader.readScene();
}

bool OvSvgSubsetAdaptor::persistScene(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex)
{
    if (!document || !scene)
        return false;
    OvSvgSubsetWriter writer(document, scene, pageIndex);
    return writer.persistScene(pageIndex);
}

std::unique_ptr<OvPageFileText> OvSvgSubsetAdaptor::pageFileText(OvDocumentProxy *document, OvGraphicsScene *scene,
                                                                int pageIndex)
{
    if (!document || !scene)
        return nullptr;
    OvSvgSubsetWriter writer(document, scene, pageIndex);
    return writer.putTogether(pageIndex);
}

QString OvSvgSubsetAdaptor::namespaceForVersion(int fileVersion)
{
    // Version 4.1.0 has the number 40100 and gets the older namespace; 4.2.0 has 40200 and is the
    // first to get the present one.
    return fileVersion < 40200 ? olderDocumentNamespaceUri : OvDocumentProxy::documentNamespaceUri;
}

bool OvSvgSubsetAdaptor::addElementToPersist(const QString &elementName, IDataStorage *provider)
{
    QMap<QString, IDataStorage *> &registry = elementsToPersist();
    // A refused provider leaves the registry as it was, so a caller that gets false is never asked
    // for page data.
    if (elementName.isEmpty() || registry.contains(elementName)) {
        qWarning() << "Error adding the element that should persist";
        return false;
    }
    registry.insert(elementName, provider);
    return true;
}

void OvSvgSubsetAdaptor::removeElementToPersist(const QString &elementName, IDataStorage *provider)
{
    QMap<QString, IDataStorage *> &registry = elementsToPersist();
    // Compared by pointer, so a provider refused for a duplicate name cannot take out the entry of
    // the one registered first.
    if (registry.value(elementName) == provider)
        registry.remove(elementName);
}

int OvSvgSubsetAdaptor::pageDataEntryCount()
{
    int entries = 0;
    // Every registered pointer is followed here, so a provider has to be taken out of the registry
    // before it is destroyed.
    for (const IDataStorage *provider : qAsConst(elementsToPersist()))
        entries += provider->entryCount();
    return entries;
}

QDomDocument OvSvgSubsetAdaptor::readTeacherGuideNode(int pageIndex)
{
    return readTeacherGuideNode(OvBoardServices::instance()->selectedDocument(), pageIndex);
}

QDomDocument OvSvgSubsetAdaptor::readTeacherGuideNode(OvDocumentProxy *document, int pageIndex)
{
    QByteArray elements;
    // The page the board shows was read or written with its guide, which it
    // keeps: the guide of each page turned to is then not read again.
    const OvBoardServices *board = OvBoardServices::instance();
    const OvGraphicsScene *shown = board->activeScene();
    const bool isShown = document && shown && document == board->selectedDocument()
                         && pageIndex == board->activeSceneIndex();
    // kept() fills elements when it returns true. The file is read when the page is not shown or
    // its scene keeps no guide; a null document leaves elements empty.
    if (document && !(isShown && OvPageGuideElements::kept(shown, &elements)))
        elements = OvPageGuideElements::ofFile(pageFilePath(document, pageIndex), maximumPageFileBytes);
    return OvPageGuideElements::document(elements);
}

QString OvSvgSubsetAdaptor::matrixToTransformText(const QTransform &matrix)
{
    QByteArray text;
    appendTransformText(text, matrix);
    return QString::fromLatin1(text);
}

void OvSvgSubsetAdaptor::appendTransformText(QByteArray &text, const QTransform &matrix)
{
    // Only the six affine values are stored, in the order of the SVG matrix function; m13, m23 and
    // m33 are not written.
    const qreal values[] = {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy()};
    char number[generalTextLength];
    text += "matrix(";
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            text += ", ";
        // toGeneralText fills the buffer and returns the length. Both arguments are evaluated
        // before append reads the buffer, so one array serves all six numbers.
        text.append(number, toGeneralText(values[i], number));
    }
    text += ')';
}

namespace {

template <typename Part>
QTransform transformOfParts(const QVector<Part> &parts)
{
    if (parts.size() < 6)
        return QTransform();
    qreal values[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const float value = parts.at(i).trimmed().toFloat(&ok);
        // One damaged number costs only itself: "1, 0, 0, x, 5, 6" gives m22 = 0 and keeps the
        // rest. Parts after the sixth are ignored.
        values[i] = ok && std::isfinite(value) ? value : 0;
    }
    return QTransform(values[0], values[1], values[2], values[3], values[4], values[5]);
}

} // namespace

QTransform OvSvgSubsetAdaptor::transformTextToMatrix(const QString &text)
{
    QString numbers = text;
    // Text of another form, such as "translate(5)", survives this as a single part and so ends as
    // the identity.
    numbers.remove(QStringLiteral("matrix(")).remove(QLatin1Char(')'));
    return transformOfParts(numbers.split(QLatin1Char(',')).toVector());
}

QTransform OvSvgSubsetAdaptor::transformTextToMatrix(const QStringRef &text)
{
    // The form the writer gives, read where it lies; any other through a copy.
    const QLatin1String head("matrix(");
    if (!text.startsWith(head) || !text.endsWith(QLatin1Char(')')))
        return transformTextToMatrix(text.toString());
    // For "matrix(1,0,0,1,3,4)", 19 characters long, this is the 11 characters from position 7.
    const QStringRef numbers = text.mid(head.size(), text.size() - head.size() - 1);
    // Further brackets inside would be removed by the QString overload, so such text goes there
    // and both overloads give one result.
    if (numbers.contains(QLatin1Char('(')) || numbers.contains(QLatin1Char(')')))
        return transformTextToMatrix(text.toString());
    return transformOfParts(numbers.split(QLatin1Char(',')));
}

bool OvSvgSubsetAdaptor::rewritePageUuid(OvDocumentProxy *document, int pageIndex, const QUuid &uuid)
{
    if (!document)
        return false;
    const QString path = pageFilePath(document, pageIndex);
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !OvFileSystemUtils::readRegularFile(path, maximumPageFileBytes, bytes))
        return false;

    // Only the root element's own "uuid" attribute is the page's identity:
    // a "uuid" text elsewhere (an item, a comment, a namespace) is not.
    // Latin-1 keeps one character per byte, so positions are byte offsets.
    const QString text = QString::fromLatin1(bytes);
    // The character after "<svg" is checked so that a longer element name starting with the same
    // letters does not count as the root.
    static const QRegularExpression rootTag(QStringLiteral("<svg[\\s>/]"));
    static const QRegularExpression uuidAttribute(
        QStringLiteral("\\s(?:[A-Za-z_][\\w.-]*:)?uuid\\s*=\\s*\""));
    const int tagStart = text.indexOf(rootTag);
    const int tagEnd = tagStart < 0 ? -1 : text.indexOf(QLatin1Char('>'), tagStart);
    // Cutting the text at tagEnd keeps the match inside the root's start tag, and as the cut text
    // still starts at 0, the offsets stay valid for bytes.
    const QRegularExpressionMatch match =
        tagEnd < 0 ? QRegularExpressionMatch() : uuidAttribute.match(text.left(tagEnd), tagStart);
    const int valueStart = match.hasMatch() ? match.capturedEnd() : -1;
    const int valueEnd = valueStart < 0 ? -1 : text.indexOf(QLatin1Char('"'), valueStart);
    // A closing quote beyond the tag's end means the value is not closed within the tag; nothing
    // is written then.
    if (valueEnd < 0 || valueEnd > tagEnd) {
        qWarning() << "Cannot read UUID from file" << path << "to set new UUID";
        return false;
    }
    bytes.replace(valueStart, valueEnd - valueStart, toCanonicalUuid(uuid).toLatin1());

    OvSaveFile out(path);
    // The conditions run in order, so commit is reached only after every byte was written and
    // flushed.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()
        || !out.commit()) {
        qWarning() << "Cannot open file" << path << "to write UUID";
        return false;
    }
    return true;
}
