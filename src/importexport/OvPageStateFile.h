#pragma once

#include "importexport/OvPublishedWidget.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

// The page state file "pageNNN.json" of a published page: the page's
// rectangle and its W3C widgets, for the web player that shows the page
// without the board.
class OvPageStateFile
{
public:
    OvPageStateFile() = delete;

    // The file's text in UTF-8, one row a line.
    static QByteArray text(const QRectF &pageRect, const QList<OvPublishedWidget> &widgets);
    // The contents of a JSON string (see escapedStringContent).
    static QString escaped(const QString &value);
    // The pattern of the page state files' names.
    static const QString fileNamePattern;
};
