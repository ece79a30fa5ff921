#include "OvToolsManager.h"

#include "tools/OvToolIds.h"

#include <QCoreApplication>

QPointer<OvToolsManager> OvToolsManager::sInstance;

OvToolsManager *OvToolsManager::manager()
{
    if (!sInstance)
        sInstance = new OvToolsManager(QCoreApplication::instance());
    return sInstance;
}

void OvToolsManager::destroy()
{
    delete sInstance.data();
}

OvToolsManager::OvToolsManager(QObject *parent)
    : QObject(parent)
{
    for (const QString &id : OvToolIds::all) {
        OvToolDescriptor tool;
        tool.id = id;
        tools.append(tool);
    }
}

QList<OvToolDescriptor> OvToolsManager::allTools() const
{
    return tools;
}

QStringList OvToolsManager::allToolIds() const
{
    QStringList ids;
    for (const OvToolDescriptor &tool : tools)
        ids << tool.id;
    return ids;
}
