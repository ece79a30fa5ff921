#pragma once

#include "web/OvW3CWidgetMetadata.h"

#include <QMap>
#include <QRectF>
#include <QSize>
#include <QString>

// What a published page tells of one of its W3C widgets: read from the
// widget item, written into the page state file and the widget's script.
struct OvPublishedWidget
{
    // Without braces.
    QString uuid;
    OvW3CWidgetMetadata metadata;
    // Where the widget lies on the page, and its own bounds.
    QRectF sceneRect;
    QRectF ownRect;
    // The size the package asks for.
    QSize nominalSize;
    // "widgets/{uuid}.wgt", the package inside the document.
    QString source;
    QString startFile;
    QMap<QString, QString> preferences;
    QMap<QString, QString> datastore;
};
