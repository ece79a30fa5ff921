#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

class OvDocumentProxy;
class QDomElement;

// Removes from the folder of a stored document the media files and media
// folders that no page file refers to any more, and the Flash files left at
// its top, so that an exported archive carries no orphans. It reads the page
// files as XML only and never follows a reference out of the document.
class OvDocumentCleaner
{
public:
    OvDocumentCleaner() = default;

    // Cleans the document's folder. Nothing at all is removed while a page
    // of the document holds unsaved changes, or when one of its page files
    // cannot be parsed: the media that only such a page names would go.
    // False when the cleaning was refused for that reason.
    bool cure(const OvDocumentProxy *document);

    // The braced uuid part of a media name or reference, its last braced
    // group; a null text when there is none.
    static QString uuidKey(const QString &text);
    // The snapshot of a widget folder: its name without braces and with
    // ".png" in place of ".wgt".
    static QString widgetThumbnailPath(const QString &widgetPath);

private:
    bool scanPage(const QDomElement &root);
    void examine(const QDomElement &element);
    void addReference(const QString &reference);
    void noteWidgetObjects(const QDomElement &widget, const QString &source);
    void sweepWidgetObjects();
    void removeOrphans();

    QString mFolder;
    QMap<QString, QString> mReferences;
    // Widget "objects" folder -> the object names its preferences use, over
    // all pages that show the widget.
    QHash<QString, QSet<QString>> mWidgetObjects;
};
