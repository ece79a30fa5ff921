#include "importexport/OvDocumentManager.h"

#include <QCoreApplication>

QPointer<OvDocumentManager> OvDocumentManager::sInstance;

OvDocumentManager *OvDocumentManager::instance()
{
    if (!sInstance)
        sInstance = new OvDocumentManager(QCoreApplication::instance());
    return sInstance;
}

OvDocumentManager::OvDocumentManager(QObject *parent)
    : QObject(parent)
{
}

void OvDocumentManager::emitDocumentUpdated(OvDocumentProxy *document)
{
    emit documentUpdated(document);
}
