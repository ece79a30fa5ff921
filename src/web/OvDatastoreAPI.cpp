/*
 * Makes one document store for the widget and hands out that same object on every read.
 */
#include "web/OvDatastoreAPI.h"

#include "web/OvDocumentDatastoreAPI.h"
#include "web/OvGraphicsWidgetItem.h"

OvDatastoreAPI::OvDatastoreAPI(OvGraphicsWidgetItem *widget)
    : QObject(widget)
    , mDocumentDatastore(new OvDocumentDatastoreAPI(widget, this))
{
}

QObject *OvDatastoreAPI::document() const
{
    return mDocumentDatastore;
}
