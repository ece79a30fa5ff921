/*
 * Duplicates one stored page as a DOM tree: copyPage reads the source file, walks the root's
 * direct children, rewrites the file names they hold while copying the files, gives the root a new
 * uuid and writes the tree last. Media go one of two ways: renewReference copies under a new name
 * and the attribute is rewritten, while carryReference copies under the old name and the page
 * keeps its text. Both resolve paths against the two folders set by copyPage and add what they
 * created to mCreatedPaths, which a failed write removes again.
 */
#include "storage/PageCopier.h"

#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvStringUtils.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "storage/OvDocumentFolderUtils.h"

#include <QDebug>
#include <QDir>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace {

const QString pdfNamespaceUri = QStringLiteral("http://ns.adobe.com/pdf/1.3/");

QString pagePath(const QString &folder, int sceneIndex)
{
    return folder + QLatin1Char('/') + pageFileName(OvDocumentContainer::pageFromSceneIndex(sceneIndex));
}

// The page's identity is the root's own "uuid" attribute, whatever prefix it
// was written with.
void renewPageUuid(QDomElement &root)
{
    // Plain "uuid" and a prefixed "ov:uuid" match, "myuuid" does not. The first match is rewritten
    // under the name it already has, so no second identity attribute appears beside it.
    const QDomNamedNodeMap attributes = root.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (name == QLatin1String("uuid") || name.endsWith(QLatin1String(":uuid"))) {
            root.setAttribute(name, toCanonicalUuid(QUuid::createUuid()));
            return;
        }
    }
}

} // namespace

bool PageCopier::copyPage(const QUrl &sourceFolder, int sourceIndex, const QUrl &destinationFolder,
                          int destinationIndex)
{
    mSourceFolder = sourceFolder.toLocalFile();
    mDestinationFolder = destinationFolder.toLocalFile();
    mSourceIndex = sourceIndex;
    mDestinationIndex = destinationIndex;
    // The list covers this call alone: paths left from an earlier copy made with the same object
    // would otherwise be deleted if this one failed.
    mCreatedPaths.clear();

    const QString sourcePage = pagePath(mSourceFolder, mSourceIndex);
    const QString destinationPage = pagePath(mDestinationFolder, mDestinationIndex);

    // The caller has made room for the copy; a page standing there is
    // another page that must not be lost.
    const QFileInfo destinationInfo(destinationPage);
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    if (destinationInfo.exists() || destinationInfo.isSymLink()) {
        qCDebug(lcStorage) << Q_FUNC_INFO << "page" << destinationPage << "exists already";
        return false;
    }
    QDomDocument document = readDomFile(sourcePage);
    QDomElement root = document.documentElement();
    if (root.isNull()) {
        qCDebug(lcStorage) << Q_FUNC_INFO << "no page to copy in" << sourcePage;
        return false;
    }
    // Opened before any media is copied, so a destination that cannot be opened ends the call with
    // nothing to clean up.
    OvSaveFile file(destinationPage);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcStorage) << Q_FUNC_INFO << "can't open" << destinationPage << "for writing";
        return false;
    }

    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        const QString name = element.tagName();
        qCDebug(lcStorage) << "Tag name of the next parsed element is" << name;
        if (name == QLatin1String("video") || name == QLatin1String("audio")
            || name == QLatin1String("image")) {
            renewAttribute(element, QStringLiteral("xlink:href"));
        } else if (name == QLatin1String("foreignObject")) {
            if (element.attribute(QStringLiteral("requiredExtensions")) == pdfNamespaceUri) {
                // The fragment is cut off to get the file: "a.pdf#page=3" gives "a.pdf". Without a
                // fragment indexOf gives -1, and left(-1) keeps the whole string.
                const QString href = element.attribute(QStringLiteral("xlink:href"));
                carryReference(href.left(href.indexOf(QLatin1String("#page="))));
            } else if (element.attribute(QStringLiteral("ov:type")) == QLatin1String("text")) {
                // The text itself is not rewritten, so its pictures must keep their names and are
                // carried rather than renewed.
                for (const QString &reference : quotedReferences(
                         element.firstChildElement(QStringLiteral("itemTextContent")).text(),
                         OvDocumentFolderNames::imagesFolder + QLatin1Char('/')))
                    carryReference(reference);
            } else {
                renewAttribute(element, QStringLiteral("ov:src"));
                // The snapshot of a frozen widget is named after the item,
                // which keeps its uuid in the copy.
                const QUuid item(element.attribute(QStringLiteral("ov:uuid")));
                if (!item.isNull())
                    carryReference(OvDocumentFolderNames::widgetsFolder
                                   + QStringLiteral("/%1.png").arg(toCanonicalUuid(item)));
            }
        } else if (name == QLatin1String("teacherGuide")) {
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                if (child.tagName() == QLatin1String("media"))
                    renewAttribute(child, QStringLiteral("relativePath"));
                else if (child.tagName() == QLatin1String("file"))
                    renewAttribute(child, QStringLiteral("path"));
            }
        } else if (name == QLatin1String("groups")) {
            // A group plays its own sound, like any item.
            for (QDomElement group = element.firstChildElement(QStringLiteral("group")); !group.isNull();
                 group = group.nextSiblingElement(QStringLiteral("group")))
                renewAttribute(group, QStringLiteral("ov:actionFirstParameter"));
        }
        // Runs for each child whatever its tag, after the branch above, since an element may have
        // a sound action besides its own media.
        renewAttribute(element, QStringLiteral("ov:actionFirstParameter"));
    }
    renewPageUuid(root);

    const QByteArray bytes = document.toByteArray(0);
    // commit() is reached only when all bytes were written. The paths removed on failure are those
    // this call created; files that already stood at the destination never enter the list.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCDebug(lcStorage) << Q_FUNC_INFO << "can't write" << destinationPage;
        for (const QString &path : qAsConst(mCreatedPaths))
            rm_rf(path);
        return false;
    }
    qCDebug(lcStorage) << Q_FUNC_INFO;
    return true;
}

void PageCopier::renewAttribute(QDomElement &element, const QString &attribute)
{
    // Without this test an absent attribute would read as an empty string and then be added to the
    // element.
    if (!element.hasAttribute(attribute))
        return;
    // Only a sound action names a file; the other actions hold a page
    // number or a web address, which are no references to copy.
    if (attribute == QLatin1String("ov:actionFirstParameter")
        && element.attribute(QStringLiteral("ov:actionType")) != QLatin1String("0"))
        return;
    element.setAttribute(attribute, renewReference(element.attribute(attribute)));
}

QString PageCopier::renewReference(const QString &reference)
{
    if (reference.isEmpty())
        return reference;
    static const QRegularExpression braced(QStringLiteral("\\{.*\\}"));
    QString renewed = reference;
    // toString() includes the braces, so "audios/{old}.wav" becomes "audios/{new}.wav", while a
    // reference without braces keeps its name. Each call draws a fresh uuid, so a braced file
    // named twice is copied twice.
    renewed.replace(braced, QUuid::createUuid().toString());

    const QString source = documentFilePath(mSourceFolder, reference);
    const QString destination = documentFilePath(mDestinationFolder, renewed);
    if (source.isEmpty() || destination.isEmpty()) {
        qCDebug(lcStorage) << Q_FUNC_INFO << "not copying" << reference << "from outside the document";
        return reference;
    }
    const QFileInfo target(destination);
    if (target.exists() || target.isSymLink()) {
        // The same file (an unbraced reference within one document), or a
        // file of the destination document that must not be replaced.
        return renewed;
    }
    // Noted before the copy for the final choice: only a source that was there is worth naming
    // again when copying fails.
    const bool sourceExists = QFileInfo::exists(source);
    if (cp_rf(source, destination)) {
        mCreatedPaths << destination;
        return renewed;
    }
    // A copy that failed for a file that exists would leave the page naming
    // nothing; sharing the source's file is the lesser evil.
    return sourceExists ? reference : renewed;
}

void PageCopier::carryReference(const QString &reference)
{
    // Within one document the old name already leads to the file. cleanPath lets "/a/b/" and
    // "/a/b" compare equal.
    if (reference.isEmpty() || QDir::cleanPath(mSourceFolder) == QDir::cleanPath(mDestinationFolder))
        return;
    const QString source = documentFilePath(mSourceFolder, reference);
    const QString destination = documentFilePath(mDestinationFolder, reference);
    // Folders and missing files are passed over, so an item without a snapshot is no error.
    if (source.isEmpty() || destination.isEmpty() || !QFileInfo(source).isFile())
        return;
    const QFileInfo target(destination);
    if (target.exists() || target.isSymLink())
        return;
    if (cp_rf(source, destination))
        mCreatedPaths << destination;
}
