/*
 * Hands the parent and a fixed false to the base importer.
 */
#include "importexport/OvPageBasedImportAdaptor.h"

OvPageBasedImportAdaptor::OvPageBasedImportAdaptor(QObject *parent)
    : OvImportAdaptor(false, parent)
{
}
