/*
 * Works in two phases: it first collects from all page files which media and widget objects are in
 * use, then deletes what was not collected. Media are matched by the braced part of their names,
 * so the folder or extension in a reference does not matter. cure drives both phases through
 * mReferences and mWidgetObjects, which scanPage and its helpers fill and the two sweeps read. No
 * deletion starts before every page has been scanned, since a name missing from the collection
 * means removal.
 */
#include "storage/OvDocumentCleaner.h"

#include "app/OvLogging.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvDocumentFolderUtils.h"

#include <QDebug>
#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QStringList mediaFolders = {OvDocumentFolderNames::audiosFolder, OvDocumentFolderNames::imagesFolder,
                                  OvDocumentFolderNames::videosFolder, OvDocumentFolderNames::teacherGuideObjectsFolder,
                                  OvDocumentFolderNames::widgetsFolder};

bool hasUnsavedPages(const OvDocumentProxy *document)
{
    const auto scenes = document->findChildren<OvGraphicsScene *>(QString(), Qt::FindDirectChildrenOnly);
    for (const OvGraphicsScene *scene : scenes) {
        if (scene->isModified())
            return true;
    }
    return false;
}

} // namespace

QString OvDocumentCleaner::uuidKey(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // The lookahead rejects an opening brace that has another one further on, so the last group
    // wins: "videos/{a1}/{b2}.mp4" gives "{b2}". At least one character is needed between the
    // braces.
    static const QRegularExpression key(QStringLiteral("\\{.(?!.*\\{).*\\}"));
    const QRegularExpressionMatch match = key.match(text);
    // Callers test for the null text, which stands for a name without a key.
    return match.hasMatch() ? match.captured(0) : QString();
}

QString OvDocumentCleaner::widgetThumbnailPath(const QString &widgetPath)
{
    if (widgetPath.isEmpty())
        return QString();
    // Only the widget's own name changes: braces in the folders above it
    // belong to other paths.
    const int slash = widgetPath.lastIndexOf(QLatin1Char('/'));
    QString name = widgetPath.mid(slash + 1);
    // "widgets/{w1}.wgt" gives "widgets/w1.png". A path without a slash works too, as the whole of
    // it is then the name.
    name.remove(QLatin1Char('{')).remove(QLatin1Char('}')).replace(QLatin1String(".wgt"), QLatin1String(".png"));
    return widgetPath.left(slash + 1) + name;
}

bool OvDocumentCleaner::cure(const OvDocumentProxy *document)
{
    mFolder = document ? document->persistencePath() : QString();
    // Cleared on each run, so that references of an earlier document do not keep orphans of this
    // one.
    mReferences.clear();
    mWidgetObjects.clear();
    if (mFolder.isEmpty() || !QFileInfo(mFolder).isDir()) {
        qCDebug(lcStorage) << "no document folder to cure" << mFolder;
        return false;
    }
    // The page files are the only source of references, and an unsaved page may use media that its
    // file does not name yet.
    if (hasUnsavedPages(document)) {
        qCDebug(lcStorage) << "not curing" << mFolder << "while a page of it is not saved";
        return false;
    }

    const QDir folder(mFolder);
    const QFileInfoList pages = folder.entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo &page : pages) {
        const QDomDocument dom = readDomFile(page.absoluteFilePath());
        // A page without a root element fails the scan and ends the run while everything is still
        // in place.
        if (!scanPage(dom.documentElement())) {
            qCDebug(lcStorage) << "not curing" << mFolder << "because the page" << page.fileName()
                     << "cannot be read";
            return false;
        }
    }

    const QFileInfoList flash = folder.entryInfoList({QStringLiteral("*.swf")}, QDir::Files, QDir::Unsorted);
    // These go without a look at the references; only the top of the folder is listed, so Flash
    // files inside widgets are not touched.
    for (const QFileInfo &file : flash)
        rm_rf(file.absoluteFilePath());

    sweepWidgetObjects();
    removeOrphans();
    qCDebug(lcStorage) << "Ok on cure";
    return true;
}

bool OvDocumentCleaner::scanPage(const QDomElement &root)
{
    if (root.isNull())
        return false;
    // Looks at the direct children of the root and at the group elements one level down in
    // "groups". A kind of element that holds references deeper than that has to be handled in
    // examine.
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("groups")) {
            for (QDomElement group = element.firstChildElement(QStringLiteral("group")); !group.isNull();
                 group = group.nextSiblingElement())
                examine(group);
        } else {
            examine(element);
        }
    }
    return true;
}

void OvDocumentCleaner::examine(const QDomElement &element)
{
    const QString name = element.tagName();
    qCDebug(lcStorage) << "Tag name of the next parsed element is" << name;
    if (name == QLatin1String("video") || name == QLatin1String("audio") || name == QLatin1String("image")) {
        addReference(element.attribute(QStringLiteral("xlink:href")));
    } else if (name == QLatin1String("foreignObject")) {
        const QString source = element.attribute(QStringLiteral("ov:src"));
        // The source of a text item is not taken as a media reference.
        if (element.attribute(QStringLiteral("ov:type")) != QLatin1String("text"))
            addReference(source);
        if (!source.isEmpty())
            noteWidgetObjects(element, source);
        const QString html = element.firstChildElement(QStringLiteral("itemTextContent")).text();
        const QString images = OvDocumentFolderNames::imagesFolder + QLatin1Char('/');
        for (const QString &reference : quotedReferences(html, images)) {
            // "images/{a1}.png" gives "{a1}", the same key that uuidKey finds for the file in
            // removeOrphans. The two must agree, or an image used in a text would be deleted.
            const QString key = reference.section(QLatin1Char('/'), 1, 1).section(QLatin1Char('.'), 0, 0);
            if (!key.isEmpty())
                mReferences.insert(key, reference);
        }
    } else if (name == QLatin1String("teacherGuide")) {
        // Media of the resources guide and files attached to a page or to
        // the title page both live in the document's teacher-guide folder.
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("media"))
                addReference(child.attribute(QStringLiteral("relativePath")));
            else if (child.tagName() == QLatin1String("file"))
                addReference(child.attribute(QStringLiteral("path")));
        }
    }
    // Read for every element, whatever its tag, since an action can name a medium as well.
    // Parameters without a braced part are dropped by addReference.
    addReference(element.attribute(QStringLiteral("ov:actionFirstParameter")));
}

void OvDocumentCleaner::addReference(const QString &reference)
{
    const QString key = uuidKey(reference);
    // Several references to one medium share one entry; removeOrphans asks only whether the key
    // exists.
    if (!key.isNull())
        mReferences.insert(key, reference);
}

void OvDocumentCleaner::noteWidgetObjects(const QDomElement &widget, const QString &source)
{
    // Only a widget stored in the document's own widget folder has objects
    // that are the cleaner's to sweep.
    const QString objects = documentFilePath(mFolder, source + QLatin1Char('/') + OvDocumentFolderNames::objectsFolder);
    const QString widgets = documentFilePath(mFolder, OvDocumentFolderNames::widgetsFolder);
    // The added slash matters: without it a sibling folder whose name merely begins like the
    // widgets folder would pass.
    if (objects.isEmpty() || widgets.isEmpty() || !objects.startsWith(widgets + QLatin1Char('/'))) {
        qCDebug(lcStorage) << "not sweeping the objects of the widget" << source << "outside the document's widgets";
        return;
    }
    // The entry is created even if the preferences name no object, and then all files in the
    // objects folder are swept. A widget shown on several pages adds to the same set, so an object
    // used on one of them stays.
    QSet<QString> &used = mWidgetObjects[objects];
    const QDomNodeList preferences = widget.elementsByTagName(QStringLiteral("ov:preference"));
    for (int i = 0; i < preferences.count(); ++i) {
        const QString value = preferences.at(i).toElement().attribute(QStringLiteral("value"));
        for (const QString &name : quotedReferences(value, OvDocumentFolderNames::objectsFolder + QLatin1Char('/')))
            used.insert(name);
    }
}

void OvDocumentCleaner::sweepWidgetObjects()
{
    for (auto it = mWidgetObjects.cbegin(); it != mWidgetObjects.cend(); ++it) {
        // Links and subfolders are not listed and so stay.
        const QFileInfoList files = QDir(it.key()).entryInfoList(QDir::Files | QDir::NoSymLinks);
        for (const QFileInfo &file : files) {
            // The name is put together as folder, slash and file name because noteWidgetObjects
            // stores it in that form.
            if (!it.value().contains(OvDocumentFolderNames::objectsFolder + QLatin1Char('/') + file.fileName()))
                QFile::remove(file.absoluteFilePath());
        }
    }
}

void OvDocumentCleaner::removeOrphans()
{
    QMap<QString, QString> media;
    for (const QString &name : mediaFolders) {
        // A media folder that is a link names someone else's files.
        const QString path = mFolder + QLatin1Char('/') + name;
        const QDir dir(path);
        if (!dir.exists() || QFileInfo(path).isSymLink())
            continue;
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            const QString key = uuidKey(entry.fileName());
            // Files without a braced part have no key and are left alone, even if nothing refers
            // to them.
            if (!key.isNull())
                media.insert(key, entry.absoluteFilePath());
        }
    }

    for (auto it = media.cbegin(); it != media.cend(); ++it) {
        if (mReferences.contains(it.key()))
            continue;
        const QString &path = it.value();
        // The snapshot's name has no braces, so it gets no key of its own and has to go together
        // with its widget.
        if (path.endsWith(QLatin1String(".wgt"))) {
            const QString snapshot = widgetThumbnailPath(path);
            if (QFileInfo::exists(snapshot))
                rm_rf(snapshot);
        }
        rm_rf(path);
        const QString parent = QFileInfo(path).absolutePath();
        // A media folder that has just lost its last entry is removed too. System entries are
        // counted so that broken links, for instance, keep the folder.
        if (QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty())
            QDir().rmdir(parent);
    }
}
