#pragma once

#include "documents/OvDocumentProxy.h"
#include "documents/OvThumbnailPixmap.h"

#include <QPointer>

// The picture of one page of a document in a thumbnail grid.
class OvSceneThumbnailPixmap : public OvThumbnailPixmap
{
public:
    OvSceneThumbnailPixmap(const QPixmap &pixmap, OvDocumentProxy *document, int sceneIndex);

    // Null once the document is deleted.
    OvDocumentProxy *documentProxy() const { return mDocument; }
    int sceneIndex() const { return mSceneIndex; }

private:
    QPointer<OvDocumentProxy> mDocument;
    int mSceneIndex;
};
