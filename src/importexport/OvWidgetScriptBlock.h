#pragma once

#include "importexport/OvPublishedWidget.h"

#include <QString>
#include <QStringList>

// The script element added to a published widget's start file: the
// widget's metadata, preferences and datastore, and stubs of the board's
// scripting object, so that a widget written for the board also runs in a
// plain browser.
class OvWidgetScriptBlock
{
public:
    OvWidgetScriptBlock() = delete;

    // The block's lines, for the widget on page pageNumber of a document of
    // pageCount pages.
    static QStringList lines(const OvPublishedWidget &widget, int pageCount, int pageNumber);
    // The contents of a JavaScript literal between single quotes (see
    // escapedStringContent).
    static QString escaped(const QString &value);
    // Adds the block after the first line of the start file that opens the
    // head; a file without one gets no block.
    static QStringList insertedAfterHead(const QStringList &fileLines, const QStringList &block);
};
