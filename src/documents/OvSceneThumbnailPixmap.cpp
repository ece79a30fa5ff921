/*
 * Ties a page picture to its document and scene index without owning the document.
 */
#include "documents/OvSceneThumbnailPixmap.h"

#include "documents/OvDocumentProxy.h"

OvSceneThumbnailPixmap::OvSceneThumbnailPixmap(const QPixmap &pixmap, OvDocumentProxy *document, int sceneIndex)
    : OvThumbnailPixmap(pixmap)
    , mDocument(document)
    , mSceneIndex(sceneIndex)
{
}
