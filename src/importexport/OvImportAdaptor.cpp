/*
 * Stores the importer's kind, which stays fixed for its lifetime.
 */
#include "importexport/OvImportAdaptor.h"

OvImportAdaptor::OvImportAdaptor(bool documentBased, QObject *parent)
    : QObject(parent)
    , mDocumentBased(documentBased)
{
}
