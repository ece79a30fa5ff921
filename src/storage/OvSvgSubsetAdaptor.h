#pragma once

#include <QUuid>

class OvDocumentProxy;

// The page files "page%1.svg" of a stored document.
// Not done yet: loading pages into scenes and saving scenes into pages.
class OvSvgSubsetAdaptor
{
public:
    OvSvgSubsetAdaptor() = delete;

    // Replaces the uuid on the root "svg" element of the page file, leaving
    // every other byte of it as it was; the file is written aside and renamed
    // over the old one. False when the page has no file, the file carries no
    // root uuid or cannot be written.
    static bool rewritePageUuid(OvDocumentProxy *document, int pageIndex, const QUuid &uuid);
};
