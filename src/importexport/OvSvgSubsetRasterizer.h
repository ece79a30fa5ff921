#pragma once

#include <QObject>
#include <QString>

class OvDocumentProxy;

// One stored page of a document as a JPEG picture of the primary screen's
// size: what the board shows of the page on that screen, on the page's own
// dark or light ground.
class OvSvgSubsetRasterizer : public QObject
{
    Q_OBJECT

public:
    // The document is not owned; the page index counts from 0.
    OvSvgSubsetRasterizer(OvDocumentProxy *document, int pageIndex, QObject *parent = nullptr);

    // True when the picture was saved at fileName. A file there that cannot
    // be removed, a page that cannot be read and a failed save give false.
    bool renderToFile(const QString &fileName);

private:
    OvDocumentProxy *mDocument;
    int mPageIndex;
};
