/*
 * Builds a page file's path from the folder, the name and the page number belonging to the scene
 * index.
 */
#include "storage/OvDocumentFileNames.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentContainer.h"

QString OvDocumentFileNames::pagePath(const QString &folder, const QString &name, int sceneIndex)
{
    return folder + QLatin1Char('/')
        + OvFileSystemUtils::digitFileFormat(name, OvDocumentContainer::pageFromSceneIndex(sceneIndex));
}
