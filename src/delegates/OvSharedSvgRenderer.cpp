/*
 * Looks the renderer up by file name and builds it when the entry is new or its renderer has been
 * deleted.
 */
#include "delegates/OvSharedSvgRenderer.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSvgRenderer>

QSvgRenderer *OvSharedSvgRenderer::forFile(const QString &fileName)
{
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer> &renderer = renderers[fileName];
    if (!renderer)
        renderer = new QSvgRenderer(fileName, QCoreApplication::instance());
    return renderer;
}
