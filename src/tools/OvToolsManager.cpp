#include "OvToolsManager.h"

#include <QCoreApplication>

QPointer<OvToolsManager> OvToolsManager::sInstance;

namespace {
// Every tool identifier is this prefix followed by the tool's name.
const char *const toolIdPrefix = "olvaneTool://olvane/";
}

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
    for (const char *name : {"mask", "ruler", "compass", "protractor", "triangle", "magnifier", "cache"}) {
        OvToolDescriptor tool;
        tool.id = QLatin1String(toolIdPrefix) + QLatin1String(name);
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
