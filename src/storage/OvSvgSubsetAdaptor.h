#pragma once

#include <QUuid>

class OvDocumentProxy;
class OvGraphicsScene;

// The page files "page%1.svg" of a stored document.
// Not done yet: the page reader and writer; no page loads and none is written.
class OvSvgSubsetAdaptor
{
public:
    OvSvgSubsetAdaptor() = delete;

    // A new scene with the document as its parent; null when the page has
    // no file, the file cannot be read or holds no "svg" element.
    static OvGraphicsScene *loadScene(OvDocumentProxy *document, int pageIndex);
    // Writes the page file of a modified scene in one step; false, with the
    // old file left as it was, when it cannot be written. An unmodified
    // scene is not written and counts as saved.
    static bool persistScene(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex);

    // Replaces the uuid on the root "svg" element of the page file, leaving
    // every other byte of it as it was; the file is written aside and renamed
    // over the old one. False when the page has no file, the file carries no
    // root uuid or cannot be written.
    static bool rewritePageUuid(OvDocumentProxy *document, int pageIndex, const QUuid &uuid);
};
