/*
 * Exports in two steps: exportDocument asks for the folder and opens the browser, while
 * exportDocumentToFolder does the file work between them and can run alone. The browser opens only
 * when that work reports success.
 */
#include "importexport/OvExportWeb.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentProxy.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

const QString OvExportWeb::playerPage = QStringLiteral(":www/olvane-web-player.html");
const QString OvExportWeb::indexFileName = QStringLiteral("index.html");

OvExportWeb::OvExportWeb(QObject *parent)
    : OvExportAdaptor(parent)
{
}

QString OvExportWeb::displayName() const
{
    return tr("Export to Web Browser");
}

bool OvExportWeb::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

void OvExportWeb::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    const QString target = askForDirName(document, tr("Export as Web data"));
    if (target.isEmpty())
        return;
    // The status texts show whatever the status-message flag says.
    const bool exported = runExport([&] { return exportDocumentToFolder(document, target); }, nullptr, true);
    // The path must match the one exportDocumentToFolder builds for the page, so both use
    // indexFileName.
    if (exported)
        QDesktopServices::openUrl(QUrl::fromLocalFile(target + QLatin1Char('/') + indexFileName));
}

bool OvExportWeb::exportDocumentToFolder(OvDocumentProxy *document, const QString &targetFolder)
{
    if (!OvFileSystemUtils::copyDir(document->persistencePath(), targetFolder)) {
        qWarning() << "Export failed. Cause: the document folder could not be copied to" << targetFolder;
        return false;
    }
    // An index.html the document carries itself stays as it is.
    const QString index = targetFolder + QLatin1Char('/') + indexFileName;
    // This has to follow the folder copy, which is what brings in a document's own page. The test
    // also keeps the permission change below from reaching such a page, or one left in the target
    // by an earlier export.
    if (!QFile::exists(index)) {
        QFile::copy(playerPage, index);
        // Resource files are read-only; the copy is the user's to change.
        QFile::setPermissions(index, QFile::permissions(index) | QFile::WriteOwner | QFile::WriteUser);
    }
    return true;
}
