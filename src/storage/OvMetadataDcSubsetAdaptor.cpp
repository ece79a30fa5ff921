/*
 * Translates a document's metadata between its key map and an RDF file in the document's folder.
 * Writing and reading mirror each other: the element names written by persist are matched again by
 * load, and sameNameKeys serves both for elements named like their keys. Writing replaces the file
 * only at the final commit. Reading is lenient: it keeps what was parsed before an error and
 * afterwards fills in a missing size and save time. A file that exists but cannot be read is the
 * exception and gives an empty map.
 */
#include "storage/OvMetadataDcSubsetAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvStringUtils.h"
#include "documents/OvDocumentProxy.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const QString OvMetadataDcSubsetAdaptor::metadataFileName = QStringLiteral("metadata.rdf");
const QString OvMetadataDcSubsetAdaptor::rdfNamespaceUri =
    QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString OvMetadataDcSubsetAdaptor::dublinCoreNamespaceUri = QStringLiteral("http://purl.org/dc/elements/1.1/");
// Stamped on each file persist writes, whatever version was loaded for the document.
const QString OvMetadataDcSubsetAdaptor::documentVersion = QStringLiteral("4.7.0");

namespace {

// Files written before the version element existed.
const QString versionOfUnversionedFiles = QStringLiteral("4.1");

// Document-namespace elements stored under the metadata key of their own name.
const QStringList &sameNameKeys()
{
    // A key added here is both written and read without further code, provided its text is a valid
    // XML element name.
    static const QStringList keys = {
        OvDocumentProxy::sessionTitleKey,        OvDocumentProxy::sessionAuthorsKey,
        OvDocumentProxy::sessionObjectivesKey,   OvDocumentProxy::sessionKeywordsKey,
        OvDocumentProxy::sessionGradeLevelKey,   OvDocumentProxy::sessionSubjectsKey,
        OvDocumentProxy::sessionTypeKey,         OvDocumentProxy::sessionLicenceKey,
        OvDocumentProxy::defaultBackgroundImageKey, OvDocumentProxy::defaultBackgroundImageDispositionKey,
        OvDocumentProxy::versionCreationKey};
    return keys;
}

QString metadataText(OvDocumentProxy *document, const QString &key)
{
    return document->metaData(key).toString();
}

void reportWriteFailure(const QString &path, const QString &error)
{
    qCritical().noquote() << "cannot open " + path + " for writing ...";
    qCritical().noquote() << "error : " + error;
}

// The size a document gets when its file names none: the primary screen
// less 70 pixels of height.
QSize defaultViewSize()
{
    // The configured page size stands in when there is no primary screen, and it loses the 70
    // pixels as well. A screen of 1920 by 1080 gives 1920 by 1010.
    QSize size = OvDocumentProxy::settingsDefaultPageSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->geometry().size();
    size.setHeight(size.height() - 70);
    return size;
}

void readSize(const QString &text, QMap<QString, QVariant> &metadata)
{
    // "1280x960" gives the parts "1280" and "960". Text without an "x" gives a single part and
    // sets no size entry; parts after the second are ignored.
    const QStringList parts = text.split(QLatin1Char('x'), Qt::KeepEmptyParts);
    if (parts.size() < 2) {
        qWarning() << "Invalid document size:" << text;
        return;
    }
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).toInt(&widthOk);
    const int height = parts.at(1).toInt(&heightOk);
    // A part that is no number counts as 0, so "800xabc" is stored as 800 by 0 and warned about
    // below.
    QSize size(widthOk ? width : 0, heightOk ? height : 0);
    // Older files all carry this size: they take the configured page size.
    if (size == QSize(1024, 768))
        size = OvDocumentProxy::settingsDefaultPageSize();
    metadata.insert(OvDocumentProxy::sizeKey, size);
    if (!widthOk || !heightOk)
        qWarning() << "Invalid document size:" << text;
}

// The default background is a file of the document's "images" folder; a
// value that names anything else is not taken from the file.
bool isPlainFileName(const QString &name)
{
    // An empty name passes, and stands for no background image. The two dot names contain no
    // separator, so they need tests of their own.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

bool OvMetadataDcSubsetAdaptor::persist(OvDocumentProxy *document)
{
    if (!document)
        return false;
    // The folder must already exist; it is not created here.
    const QString folder = document->persistencePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;

    const QString path = folder + QLatin1Char('/') + metadataFileName;
    // The text goes to a file aside, so the early return below, like any failure before the
    // commit, leaves the previous metadata in place.
    OvSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportWriteFailure(path, file.errorString());
        return false;
    }

    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    const QString &dc = dublinCoreNamespaceUri;
    const QSize size = document->defaultDocumentSize();
    const QString id = metadataText(document, OvDocumentProxy::idKey);

    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    // Declared before the first element is started, these namespaces are attached to the RDF
    // element. With the RDF one as default, RDF and Description carry no prefix, while the other
    // elements get "dc" or "ov".
    writer.writeDefaultNamespace(rdfNamespaceUri);
    writer.writeNamespace(dc, QStringLiteral("dc"));
    writer.writeNamespace(ov, QStringLiteral("ov"));
    writer.writeStartElement(rdfNamespaceUri, QStringLiteral("RDF"));
    writer.writeStartElement(rdfNamespaceUri, QStringLiteral("Description"));
    // The id is written here and again as the identifier element; load takes it from the element
    // only.
    writer.writeAttribute(QStringLiteral("about"), id);

    // The key names differ from the element names here: the lesson goes out as the title and the
    // subject as the type. The chain of names in load reverses this, so the two must change
    // together.
    writer.writeTextElement(dc, QStringLiteral("title"), metadataText(document, OvDocumentProxy::lessonKey));
    writer.writeTextElement(dc, QStringLiteral("type"), metadataText(document, OvDocumentProxy::subjectKey));
    writer.writeTextElement(dc, QStringLiteral("date"), metadataText(document, OvDocumentProxy::dateKey));
    writer.writeTextElement(dc, QStringLiteral("format"), QStringLiteral("image/svg+xml"));
    writer.writeTextElement(dc, QStringLiteral("identifier"), id);
    writer.writeTextElement(ov, QStringLiteral("version"), documentVersion);
    writer.writeTextElement(ov, QStringLiteral("size"),
                            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    // The time of writing, not the document's "UpdatedAt".
    writer.writeTextElement(ov, QStringLiteral("updated-at"), toUtcIsoDateTime(QDateTime::currentDateTimeUtc()));
    // These elements are written even when their text is empty, so their keys come back present
    // but empty. The creation version is held back and written only when it has a value, so a
    // document without one comes back without the key.
    for (const QString &key : sameNameKeys()) {
        if (key == OvDocumentProxy::versionCreationKey)
            continue;
        writer.writeTextElement(ov, key, metadataText(document, key));
    }
    const QString versionCreation = metadataText(document, OvDocumentProxy::versionCreationKey);
    if (!versionCreation.isEmpty())
        writer.writeTextElement(ov, OvDocumentProxy::versionCreationKey, versionCreation);

    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();

    // The file is flushed first: a failure while flushing would not keep
    // the commit from renaming a short file over the old one.
    if (writer.hasError() || !file.flush() || !file.commit()) {
        reportWriteFailure(path, file.errorString());
        return false;
    }
    return true;
}

// Parse errors are only logged, so a caller cannot tell a complete map from a partial one. A
// missing file is treated as one without elements, except that no version is set.
QMap<QString, QVariant> OvMetadataDcSubsetAdaptor::load(const QString &folderPath)
{
    QMap<QString, QVariant> metadata;
    QString date;
    bool sizeFound = false;
    const QString path = folderPath + QLatin1Char('/') + metadataFileName;

    if (QFileInfo::exists(path)) {
        QByteArray bytes;
        QString error;
        // Returns before the defaults below are filled in, so the map has neither size nor date.
        if (!OvFileSystemUtils::readRegularFile(path, maximumFileBytes, bytes, &error)) {
            qWarning().noquote() << "Cannot open file " + path + " for reading ...";
            qCDebug(lcStorage) << "metadata file not read:" << error;
            return metadata;
        }
        // Set before parsing, so that a version element, if there is one, overwrites it.
        metadata.insert(OvDocumentProxy::versionKey, versionOfUnversionedFiles);

        const QString &ov = OvDocumentProxy::documentNamespaceUri;
        // The reader gets the raw bytes, so it can follow the encoding named in the XML
        // declaration.
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            // Elements that are not recognised are stepped into, not skipped with their content;
            // this is how the loop gets through RDF and Description to the elements inside.
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            // This is the local name without its prefix. The first four names are accepted in any
            // namespace, the later ones only in the document namespace, so an "ov" element called
            // "title" would also be stored as the lesson.
            const QString name = reader.name().toString();
            const bool inDocumentNamespace = reader.namespaceUri() == ov;
            QString key;
            if (name == QLatin1String("title"))
                key = OvDocumentProxy::lessonKey;
            else if (name == QLatin1String("type"))
                key = OvDocumentProxy::subjectKey;
            else if (name == QLatin1String("identifier"))
                key = OvDocumentProxy::idKey;
            else if (name == QLatin1String("date"))
                key = OvDocumentProxy::dateKey;
            else if (!inDocumentNamespace)
                continue;
            else if (name == QLatin1String("version"))
                key = OvDocumentProxy::versionKey;
            else if (name == QLatin1String("size"))
                key = OvDocumentProxy::sizeKey;
            else if (name == QLatin1String("updated-at"))
                key = OvDocumentProxy::updatedAtKey;
            else if (sameNameKeys().contains(name))
                key = name;
            else
                continue;

            // Moves the reader to the matching end tag. A child element inside the text counts as
            // an error, which ends the loop with the values found so far.
            const QString text = reader.readElementText();
            // An element cut off by the error is not taken.
            if (reader.hasError())
                break;
            if (key == OvDocumentProxy::dateKey) {
                date = text;
            } else if (key == OvDocumentProxy::sizeKey) {
                readSize(text, metadata);
                sizeFound = true;
            } else {
                metadata.insert(key, text);
            }
        }
        if (reader.hasError())
            qWarning().noquote() << "error parsing pelorin metadata.rdf file " + reader.errorString();
    }

    // A key that was never set reads as an empty string, which passes the test, so only a value
    // with a separator or a dot name is replaced by an empty one.
    const QString background = metadata.value(OvDocumentProxy::defaultBackgroundImageKey).toString();
    if (!isPlainFileName(background)) {
        qWarning() << "Ignoring a default background image that is not a file name:" << background;
        metadata.insert(OvDocumentProxy::defaultBackgroundImageKey, QString());
    }

    // Also reached when there is no metadata file at all.
    if (!sizeFound) {
        const QSize size = defaultViewSize();
        metadata.insert(OvDocumentProxy::sizeKey, size);
        qWarning() << "Document size not found, using default view size" << size;
    }
    // The date key is always set here, if need be to an empty string, whereas the save time below
    // is filled in only from a date that has text.
    metadata.insert(OvDocumentProxy::dateKey, date);
    // Files without a time of their last save count as saved when created.
    if (!metadata.contains(OvDocumentProxy::updatedAtKey) && !date.isEmpty())
        metadata.insert(OvDocumentProxy::updatedAtKey, date);
    return metadata;
}
