#pragma once

#include <QString>
#include <QStringList>

class QDomElement;
class QUrl;

// Copies the page file of one page of a stored document to a page of another
// document, or to another page of the same one, with the media its elements
// name: each picture, sound, video, action file, widget and teacher-guide
// file is copied under a new uuid, so that the two pages share none of them.
// The copy gets a page identity of its own; the items keep theirs.
class PageCopier
{
public:
    PageCopier() = default;

    // False, with nothing written and no media left behind, when the source
    // page cannot be read or parsed, when a page file already stands at the
    // destination or when the destination page cannot be written.
    bool copyPage(const QUrl &sourceFolder, int sourceIndex, const QUrl &destinationFolder,
                  int destinationIndex);

private:
    // The reference with its braced uuid replaced by a new one, its file or
    // folder copied there; a reference that would lead out of the document
    // stays as it is and nothing is copied for it.
    QString renewReference(const QString &reference);
    void renewAttribute(QDomElement &element, const QString &attribute);
    // A file that the copy names under its own name (the PDF file of a PDF
    // page, a picture inside a text) is carried to another document that
    // does not hold it yet.
    void carryReference(const QString &reference);

    QString mSourceFolder;
    QString mDestinationFolder;
    int mSourceIndex = 0;
    int mDestinationIndex = 0;
    QStringList mCreatedPaths;
};
