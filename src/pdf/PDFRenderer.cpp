/*
 * Keeps one renderer per file uuid, so that the users of a file share one parsed document and one
 * copy of its bytes. rendererForUuid does not count its caller: addUser must follow, and the
 * removeUser that brings the count to zero deletes the renderer. The map has no lock, so calls
 * belong on one thread.
 */
#include "pdf/PDFRenderer.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvPlatformUtils.h"
#include "pdf/XPDFRenderer.h"

#include <QDebug>
#include <QMap>
#include <QPointer>

// Weak pointers: the renderers belong to their users.
static QMap<QUuid, QPointer<PDFRenderer>> &registry()
{
    static QMap<QUuid, QPointer<PDFRenderer>> renderers;
    return renderers;
}

PDFRenderer::~PDFRenderer() = default;

PDFRenderer *PDFRenderer::rendererForUuid(const QUuid &uuid, const QString &fileName)
{
    QMap<QUuid, QPointer<PDFRenderer>> &renderers = registry();
    const auto found = renderers.constFind(uuid);
    // An entry whose renderer was deleted elsewhere reads as null and is replaced by the insert
    // below.
    if (found != renderers.constEnd() && !found.value().isNull())
        return found.value();

    // The bytes are read once, for the renderer and for writing the file
    // back into a document.
    QByteArray data;
    QString error;
    // A failed read is only logged: a renderer is registered all the same, and later calls get
    // that one while it lives.
    if (!OvFileSystemUtils::readRegularFile(fileName, maximumFileBytes, data, &error))
        qCDebug(lcPdf) << "PDF file not read:" << fileName << error;
    PDFRenderer *renderer = new XPDFRenderer(data);
    renderer->setFileUuid(uuid);
    renderer->setFileData(data);
    renderers.insert(uuid, renderer);
    renderer->setDPI(OvPlatformUtils::meanPhysicalDpi());
    return renderer;
}

void PDFRenderer::addUser()
{
    mUserCount.ref();
}

void PDFRenderer::removeUser()
{
    if (!mUserCount.deref()) {
        QMap<QUuid, QPointer<PDFRenderer>> &renderers = registry();
        const auto found = renderers.find(mFileUuid);
        // The uuid may by now stand for another renderer, whose entry must stay.
        if (found != renderers.end() && found.value() == this)
            renderers.erase(found);
        delete this;
    }
}
