/*
 * Builds on disk a document whose page names media in many different ways, next to files that no
 * page names, and lists what lies in a folder afterwards. The page text and the lists of file
 * names are kept by hand and must agree: a reference added to the page needs its file in the list
 * of referenced files, or tests that compare whole folders stop meaning what they say. A test
 * first fills a folder, then runs the code under test, then compares the sorted listing with the
 * lists given here. The helpers hold no state; the folder on disk is the only thing they share.
 */
#pragma once

// A stored document with references of every kind and orphans of every
// kind, for the cleaner and page copier tests.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "OvStorageTestHelpers.h"

namespace OvMaintenanceTest {

// The root element is left open, so a caller appends its items and then the closing svg tag.
inline const char *pageHead()
{
    // The ov prefix is bound here, so items added by callers can use ov: attributes without
    // declaring it again.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:ov=\"http://olvane.ferrolis.org/document\" version=\"1.1\" ov:version=\"4.7.0\" "
           "ov:uuid=\"00000000-0000-0000-0000-00000000aaaa\" viewBox=\"-450 -350 900 700\">\n"
           "<rect fill=\"#ffffff\" x=\"-400\" y=\"-300\" width=\"800\" height=\"600\"/>\n";
}

// A page whose elements nest depth levels deep, past any page the program
// writes; the DOM readers once built it recursively and ran out of stack.
inline QByteArray nestedPage(int depth)
{
    // With depth 2 the body is two opening g tags, the image, then two closing ones. The XML is
    // well formed at any depth, so a reader that refuses it does so for the nesting alone.
    return QByteArray(pageHead()) + QByteArray("<g>").repeated(depth) + "<image xlink:href=\"images/{deep}.png\"/>"
           + QByteArray("</g>").repeated(depth) + "</svg>\n";
}

// A page that names each kind of medium once.
inline QByteArray fullPage()
{
    // Several references need more than reading one attribute. The text item holds escaped HTML,
    // so its picture appears after a second decoding; the widget preference holds JSON with a path
    // relative to the widget folder; the PDF carries "#page=2", which is not part of the file
    // name. The action of type 2 names an address and the first guide medium has an empty path, so
    // neither has a file in referencedFiles().
    return QByteArray(pageHead())
           + "<image xlink:href=\"images/{img-ref}.png\" ov:actionType=\"0\" "
             "ov:actionFirstParameter=\"audios/{snd-action}.mp3\" ov:uuid=\"11111111-0000-0000-0000-000000000001\"/>\n"
             "<image xlink:href=\"images/{img-link}.png\" ov:actionType=\"2\" "
             "ov:actionFirstParameter=\"example.org/{x}\" ov:uuid=\"11111111-0000-0000-0000-000000000002\"/>\n"
             "<g ov:actionType=\"0\" ov:actionFirstParameter=\"audios/{g-action}.mp3\" "
             "ov:uuid=\"11111111-0000-0000-0000-000000000008\"><polygon points=\"1,2 3,4\"/></g>\n"
             "<audio xlink:href=\"audios/{aud}.mp3\" ov:uuid=\"11111111-0000-0000-0000-000000000003\"/>\n"
             "<video xlink:href=\"videos/{vid}.mp4\" ov:uuid=\"11111111-0000-0000-0000-000000000004\"/>\n"
             "<foreignObject ov:src=\"widgets/{wgt}.wgt\" ov:uuid=\"11111111-0000-0000-0000-000000000005\">"
             "<xhtml:iframe xmlns:xhtml=\"http://www.w3.org/1999/xhtml\" src=\"widgets/{wgt}.wgt/index.html\"/>"
             "<ov:preference key=\"file\" value=\"{&quot;f&quot;:&quot;objects/used.png&quot;}\"/>"
             "</foreignObject>\n"
             "<foreignObject ov:type=\"text\" ov:actionType=\"0\" ov:actionFirstParameter=\"audios/{txt-action}.mp3\" "
             "ov:uuid=\"11111111-0000-0000-0000-000000000006\"><itemTextContent>&lt;p&gt;&lt;img "
             "src=\"images/{txt-pic}.png\" /&gt;&lt;/p&gt;</itemTextContent></foreignObject>\n"
             "<foreignObject requiredExtensions=\"http://ns.adobe.com/pdf/1.3/\" "
             "xlink:href=\"objects/{pdf}.pdf#page=2\" ov:uuid=\"11111111-0000-0000-0000-000000000007\"/>\n"
             "<teacherGuide version=\"2.3.0\"><media mediaType=\"image\" relativePath=\"\" title=\"none\"/>"
             "<media mediaType=\"image\" relativePath=\"teacherGuideObjects/{tg-media}.png\" title=\"m\"/>"
             "<file path=\"teacherGuideObjects/{tg-file}.pdf\" title=\"f\"/></teacherGuide>\n"
             "<groups><group id=\"{grp}\" ov:actionType=\"0\" ov:actionFirstParameter=\"audios/{grp-action}.mp3\">"
             "<element id=\"{11111111-0000-0000-0000-000000000001}\"/></group></groups>\n"
             "</svg>\n";
}

// The media of the full page, by path relative to the document folder.
inline QStringList referencedFiles()
{
    // Some entries follow indirectly from the page. The widget {wgt}.wgt brings its thumbnail
    // widgets/wgt.png, named without the braces, and a second picture named by the ov:uuid of the
    // element that shows it, the one ending in 0005.
    return {"images/{img-ref}.png",
            "images/{img-link}.png",
            "images/{txt-pic}.png",
            "audios/{snd-action}.mp3",
            "audios/{aud}.mp3",
            "audios/{txt-action}.mp3",
            "audios/{grp-action}.mp3",
            "audios/{g-action}.mp3",
            "videos/{vid}.mp4",
            "widgets/{wgt}.wgt/index.html",
            "widgets/{wgt}.wgt/objects/used.png",
            "widgets/wgt.png",
            "widgets/11111111-0000-0000-0000-000000000005.png",
            "objects/{pdf}.pdf",
            "teacherGuideObjects/{tg-media}.png",
            "teacherGuideObjects/{tg-file}.pdf"};
}

// Files that no page names, and what the cleaner must leave of them.
inline QStringList orphanFiles()
{
    // The name {dup} stands in two folders on purpose: the picture is expected to stay and the
    // video to go. unused.png lies inside a widget that is itself in use, so it tests cleaning
    // within a package.
    return {"images/{img-orphan}.png",
            "images/plain.png",
            "images/{dup}.png",
            "videos/{dup}.mp4",
            "widgets/{wgt}.wgt/objects/unused.png",
            "widgets/{wgt-orphan}.wgt/index.html",
            "widgets/wgt-orphan.png",
            "objects/{pdf-orphan}.pdf",
            "teacherGuideObjects/{tg-orphan}.png",
            "movie.swf"};
}

inline QStringList orphansKeptByCleaner()
{
    // A picture without a braced name and an unnamed PDF both outlive a cleaning. Tests add this
    // list to the referenced files to get the full expected listing.
    return {"images/plain.png", "images/{dup}.png", "objects/{pdf-orphan}.pdf"};
}

inline void writeFiles(const QString &folder, const QStringList &files)
{
    // Each file holds its own relative path as text, so a test can tell from the content which
    // file was copied where.
    for (const QString &file : files) {
        const QString path = folder + "/" + file;
        // A failed QVERIFY returns from this helper only. The test is marked as failed, but its
        // caller runs on.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(OvStorageTest::writeAll(path, file.toUtf8()));
    }
}

// The full document: page000.svg with its media and every orphan.
inline void makeDocument(const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(OvStorageTest::writeAll(folder + "/page000.svg", fullPage()));
    writeFiles(folder, referencedFiles());
    writeFiles(folder, orphanFiles());
}

// The files below root, as sorted relative paths, listed by find(1).
inline QStringList findFiles(const QString &root)
{
    const QString find = OvStorageTest::tool("find");
    if (find.isEmpty())
        qFatal("find(1) is needed by this test");
    // Links are listed as entries and not followed, and folders are left out, so an empty folder
    // does not show here and needs its own check.
    const QByteArray out =
        OvStorageTest::runTool(find, {root, "-mindepth", "1", "-not", "-type", "d", "-printf", "%P\\n"});
    // runTool() gives a null array on failure but an empty one when nothing was printed, so an
    // empty folder yields an empty list and does not stop the test run.
    if (out.isNull())
        qFatal("find(1) failed on %s", qPrintable(root));
    QStringList files = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    // Sorting goes by character code, so "{" comes after the letters. Expected lists must be
    // written in that order.
    files.sort();
    return files;
}

} // namespace OvMaintenanceTest
