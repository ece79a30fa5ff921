#include "pdf/PDFRenderer.h"

#include "pdf/XPDFRenderer.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFile>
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
    if (found != renderers.constEnd() && !found.value().isNull())
        return found.value();

    PDFRenderer *renderer = new XPDFRenderer(fileName);
    renderer->setFileUuid(uuid);
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        renderer->setFileData(file.readAll());
        file.close();
    }
    renderers.insert(uuid, renderer);
    const QDesktopWidget *desktop = QApplication::desktop();
    if (desktop)
        renderer->setDPI((desktop->physicalDpiX() + desktop->physicalDpiY()) / 2);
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
        if (found != renderers.end() && found.value() == this)
            renderers.erase(found);
        delete this;
    }
}
