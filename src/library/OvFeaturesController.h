#pragma once

#include "library/OvFeature.h"

#include <QObject>
#include <QString>

class QSize;

// The library's elements and what is done with them. Not done yet: the
// library's folders and their elements; every look-up finds nothing.
class OvFeaturesController : public QObject
{
    Q_OBJECT

public:
    explicit OvFeaturesController(QObject *parent = nullptr);

    // The element at that path of the library ("/root/..."); the empty
    // element when there is none.
    OvFeature featureByFullVirtualPath(const QString &path) const;
    // The element whose file is at that local path; the empty element when
    // there is none.
    OvFeature featureByFullPath(const QString &filePath) const;

    // Writes the address as a bookmark file named after the cleaned name in
    // the bookmarks folder, numbered when the name is taken. Not done yet:
    // the bookmark's element in the library and the message that says so.
    void addBookmark(const QString &name, const QString &url);
    // Writes a link file (".lnk": element "link" holding the address, size,
    // type and embedding HTML, as the board reads it) named like a bookmark;
    // false when it could not be written.
    bool addLink(const QString &name, const QString &url, const QSize &size, const QString &mimeType,
                 const QString &embedCode);
};
