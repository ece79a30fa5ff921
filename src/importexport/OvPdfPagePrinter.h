#pragma once

#include "scene/OvGraphicsScene.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

class QIODevice;
class OvDocumentProxy;

// Prints the pages of a document into a PDF file written to a device: one
// PDF page per board page, at the page's size in points, the whole page
// drawn light and without grid for the given target. A page that cannot be
// read is left blank at the size of the page before it and named in
// problems(), so the file keeps the document's page count.
class OvPdfPagePrinter
{
    Q_DECLARE_TR_FUNCTIONS(OvPdfPagePrinter)

public:
    OvPdfPagePrinter(OvGraphicsScene::RenderTarget target, bool drawingMode);

    // Called before each page is printed, with its index, its scene (null
    // for a page that cannot be read) and the rectangle of the scene the
    // paper shows.
    void setBeforePage(const std::function<void(int index, OvGraphicsScene *scene, const QRectF &page)> &beforePage);
    // False when nothing could be printed.
    bool print(OvDocumentProxy *document, QIODevice *device);
    // What the user is told about pages left blank.
    const QStringList &problems() const { return mProblems; }

private:
    const OvGraphicsScene::RenderTarget mTarget;
    const bool mDrawingMode;
    std::function<void(int, OvGraphicsScene *, const QRectF &)> mBeforePage;
    QStringList mProblems;
};
