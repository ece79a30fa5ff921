#include "storage/OvPageGuideElements.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvFileState.h"
#include "storage/OvSvgSubsetNames.h"

#include <QFile>
#include <QHash>
#include <QVariant>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>


namespace {

// The scene's property that holds the copy.
const char *const keptProperty = "ovPageGuideElements";

QString bounded(const QStringRef &text, bool &complete)
{
    if (text.size() <= OvPageGuideElements::maximumTextLength)
        return text.toString();
    complete = false;
    return text.left(OvPageGuideElements::maximumTextLength).toString();
}

void writeStart(const QXmlStreamReader &reader, QXmlStreamWriter &writer, bool &complete)
{
    writer.writeStartElement(reader.qualifiedName().toString());
    // Written as the page gave them, declarations included: the guide reads
    // the elements as plain names and values.
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
        const QString name = declaration.prefix().isEmpty()
                                 ? QStringLiteral("xmlns")
                                 : QStringLiteral("xmlns:") + declaration.prefix().toString();
        writer.writeAttribute(name, declaration.namespaceUri().toString());
    }
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        writer.writeAttribute(attribute.qualifiedName().toString(), bounded(attribute.value(), complete));
}

} // namespace

bool OvPageGuideElements::isGuideElement(const QStringRef &qualifiedName)
{
    return qualifiedName == OvSvgSubsetNames::teacherGuideElement || qualifiedName == OvSvgSubsetNames::teacherBarElement;
}

bool OvPageGuideElements::copyElement(QXmlStreamReader &reader, QXmlStreamWriter &writer, int &entries)
{
    bool complete = true;
    writeStart(reader, writer, complete);
    // The entries are empty elements: what lies inside them, and text, is no
    // part of the guide and is passed over.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            break;
        if (!reader.isStartElement())
            continue;
        if (++entries <= maximumEntries) {
            writeStart(reader, writer, complete);
            writer.writeEndElement();
        } else {
            complete = false;
        }
        reader.skipCurrentElement();
    }
    writer.writeEndElement();
    return complete;
}

QByteArray OvPageGuideElements::ofPage(const QByteArray &page, bool *complete)
{
    QByteArray elements;
    QXmlStreamWriter writer(&elements);
    QXmlStreamReader reader(page);
    reader.setNamespaceProcessing(false);
    bool whole = true;
    int entries = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // A child of the root element is copied with what it holds.
            if (depth == 1 && isGuideElement(reader.qualifiedName()))
                whole = copyElement(reader, writer, entries) && whole;
            else if (++depth > maximumXmlDepth)
                reader.raiseError(QStringLiteral("nested too deep"));
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    if (complete)
        *complete = whole;
    // A damaged page has no guide, as it has no page.
    return reader.hasError() ? QByteArray() : elements;
}

QByteArray OvPageGuideElements::ofFile(const QString &path, qint64 maximumBytes)
{
    struct Read
    {
        OvFileState state;
        QByteArray elements;
    };
    static QHash<QString, Read> reads;
    const OvFileState state = OvFileState::of(path);
    const auto found = reads.constFind(path);
    if (found != reads.constEnd() && found->state == state)
        return found->elements;
    QByteArray page;
    if (!OvFileSystemUtils::readRegularFile(path, maximumBytes, page))
        return QByteArray();
    const QByteArray elements = ofPage(page);
    // A few pages' worth: the title page of each document seen lately.
    if (reads.size() >= 16)
        reads.clear();
    if (state.known())
        reads.insert(path, {state, elements});
    return elements;
}

void OvPageGuideElements::keep(OvGraphicsScene *scene, const QByteArray &elements)
{
    scene->setProperty(keptProperty, elements);
}

bool OvPageGuideElements::kept(const OvGraphicsScene *scene, QByteArray *elements)
{
    const QVariant value = scene->property(keptProperty);
    if (!value.isValid())
        return false;
    *elements = value.toByteArray();
    return true;
}

QDomDocument OvPageGuideElements::document(const QByteArray &elements)
{
    QDomDocument result(OvSvgSubsetNames::teacherGuideElement);
    QDomDocument wrapped;
    // Copies this program made: well formed, and as deep as the page had them.
    wrapped.setContent(QByteArray("<elements>") + elements + QByteArray("</elements>"), false);
    for (QDomNode child = wrapped.documentElement().firstChild(); !child.isNull(); child = child.nextSibling())
        result.appendChild(result.importNode(child, true));
    return result;
}
