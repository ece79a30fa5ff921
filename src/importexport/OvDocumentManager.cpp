#include "importexport/OvDocumentManager.h"

#include "documents/OvDocumentProxy.h"

#include <QCoreApplication>
#include <QDebug>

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
    OvDocumentProxy::setUpdateListener([](OvDocumentProxy *document) { sInstance->emitDocumentUpdated(document); });
}

OvDocumentManager::~OvDocumentManager()
{
    OvDocumentProxy::setUpdateListener(nullptr);
}

void OvDocumentManager::emitDocumentUpdated(OvDocumentProxy *document)
{
    emit documentUpdated(document);
}

OvDocumentProxy *OvDocumentManager::importFileAsDocument(const QString &fileName, const QString &group)
{
    Q_UNUSED(group);
    qWarning() << "no import adaptor for" << fileName;
    return nullptr;
}
