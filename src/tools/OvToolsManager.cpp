/*
 * Builds one catalogue on first request and answers lookups from it. The constructor fills the
 * public descriptors of the offered tools through addTool, which also appends a copy of each to
 * the list. The listing and lookup methods read that list alone, so a later change to a public
 * descriptor does not reach them.
 */
#include "OvToolsManager.h"

#include "tools/OvToolIds.h"

#include <QCoreApplication>

// Becomes null by itself when the catalogue is deleted, by destroy() or by its parent, so a call
// of manager() after destroy() builds a new catalogue.
QPointer<OvToolsManager> OvToolsManager::sInstance;

OvToolsManager *OvToolsManager::manager()
{
    // The application object outlives every user; the application deletes
    // the catalogue earlier, at its own exit.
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
    // The order of these calls is the catalogue's order and matches OvToolIds::all. tr() runs
    // here, so the labels stay in the language in force when the catalogue was built.
    addTool(mask, OvToolIds::mask, QStringLiteral(":/images/toolPalette/maskTool.png"), tr("Mask"));
    addTool(ruler, OvToolIds::ruler, QStringLiteral(":/images/toolPalette/rulerTool.png"), tr("Ruler"));
    addTool(compass, OvToolIds::compass, QStringLiteral(":/images/toolPalette/compassTool.png"), tr("Compass"));
    addTool(protractor, OvToolIds::protractor, QStringLiteral(":/images/toolPalette/protractorTool.png"),
            tr("Protractor"));
    addTool(triangle, OvToolIds::triangle, QStringLiteral(":/images/toolPalette/triangleTool.png"), tr("Triangle"));
    addTool(magnifier, OvToolIds::magnifier, QStringLiteral(":/images/toolPalette/magnifierTool.png"),
            tr("Magnifier"));
    addTool(cache, OvToolIds::cache, QStringLiteral(":/images/toolPalette/cacheTool.png"), tr("Cache"));
}

void OvToolsManager::addTool(OvToolDescriptor &tool, const QString &id, const QString &iconPath, const QString &label)
{
    tool.id = id;
    tool.iconPath = iconPath;
    tool.label = label;
    tool.version = QStringLiteral("1.0");
    tools.append(tool);
}

QList<OvToolDescriptor> OvToolsManager::allTools() const
{
    return tools;
}

QStringList OvToolsManager::allToolIDs() const
{
    QStringList ids;
    for (const OvToolDescriptor &tool : tools)
        ids << tool.id;
    return ids;
}

OvToolDescriptor OvToolsManager::toolByID(const QString &id) const
{
    for (const OvToolDescriptor &tool : tools) {
        if (tool.id == id)
            return tool;
    }
    return OvToolDescriptor();
}

QString OvToolsManager::iconFromToolId(const QString &id) const
{
    return toolByID(id).iconPath;
}
