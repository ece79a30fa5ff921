#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QStringRef>

class OvGraphicsScene;
class QXmlStreamReader;
class QXmlStreamWriter;

// The teacher-guide part of a page file: its "teacherGuide" and legacy
// "teacherBar" elements, children of the root element. The page reader and
// writer keep a copy of it with the page's scene while they go through the
// page anyway, so that the guide shows a page without reading its file once
// more. Entries and texts are bounded as they are copied: a page with more is
// damage, and the page is then marked as read incompletely.
class OvPageGuideElements
{
public:
    OvPageGuideElements() = delete;

    // Far more than a teacher gives one page; the guide shows this many rows
    // of a page within a moment.
    static constexpr int maximumEntries = 50;
    // Characters of one attribute value (a title, a comment, a task).
    static constexpr int maximumTextLength = 10000;

    static bool isGuideElement(const QStringRef &qualifiedName);

    // Copies the element the reader stands on, with what it holds, to the
    // writer and leaves the reader on its end. entries counts the child
    // elements copied so far for the page. False when entries past
    // maximumEntries were left out or texts were cut.
    static bool copyElement(QXmlStreamReader &reader, QXmlStreamWriter &writer, int &entries);

    // The guide elements of a whole page file, copied as above; complete is
    // cleared when anything was left out.
    static QByteArray ofPage(const QByteArray &page, bool *complete = nullptr);

    // The guide elements of a page file that is not shown. The copy of a file
    // read before is used again while the file is the same one, unchanged (the
    // title page reads page 0 at every page turn).
    static QByteArray ofFile(const QString &path, qint64 maximumBytes);

    // Keeps the copy with the scene, whose page file holds it now.
    static void keep(OvGraphicsScene *scene, const QByteArray &elements);
    // False when nothing is kept with the scene (made, not read, or read
    // incompletely before its guide).
    static bool kept(const OvGraphicsScene *scene, QByteArray *elements);

    // A document of the copied elements, in order, as the guide reads it.
    static QDomDocument document(const QByteArray &elements);
};
