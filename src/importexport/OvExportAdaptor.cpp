/*
 * Carries the steps of an export that do not depend on the file format. An exporter gets its
 * target from askForFileName() or askForDirName(), stops when that is empty, and passes the actual
 * writing as a function to runExport(), which wraps it in the wait cursor, status texts and list
 * of warnings. The last folders for files and for directories are kept in two separate settings.
 * mShowStatusMessages decides whether texts sent through showStatus() appear.
 */
#include "importexport/OvExportAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "palettes/OvMessagesDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QModelIndex>

OvExportAdaptor::OvExportAdaptor(QObject *parent)
    : QObject(parent)
{
}

// With "" here, askForFileName() leaves the chosen name unchanged, as it appends an empty text at
// most.
QString OvExportAdaptor::fileExtension() const
{
    return QString();
}

bool OvExportAdaptor::appliesTo(const QModelIndex &) const
{
    return false;
}

void OvExportAdaptor::setShowStatusMessages(bool show)
{
    mShowStatusMessages = show;
}

bool OvExportAdaptor::showsStatusMessages() const
{
    return mShowStatusMessages;
}

// The dialogs are the toolkit's own, the same on every desktop and answerable
// from tests.
QString OvExportAdaptor::askForFileName(OvDocumentProxy *document, const QString &dialogTitle)
{
    const QString name = OvFileSystemUtils::cleanName(document->name() + fileExtension());
    OvSetting *lastFolder = OvSettings::settings()->exportLastExportFilePath;
    const QString proposal = lastFolder->get().toString() + QLatin1Char('/') + name;

    QString chosen = QFileDialog::getSaveFileName(OvBoardServices::instance()->mainWindow(), dialogTitle, proposal,
                                                  QString(), nullptr, QFileDialog::DontUseNativeDialog);
    // Leaving here on cancel keeps the remembered folder as it was.
    if (chosen.isEmpty())
        return chosen;

    const QString extension = fileExtension();
    // suffix() has no dot, hence mid(1). For ".ovz", "plan" becomes "plan.ovz" and "plan.v2"
    // becomes "plan.v2.ovz", while "plan.ovz" stays.
    if (QFileInfo(chosen).suffix() != extension.mid(1))
        chosen += extension;
    lastFolder->set(QFileInfo(chosen).absolutePath());
    // The dialog leaves the screen before the export starts.
    QCoreApplication::processEvents();
    return chosen;
}

// Only composes a path; creating the folder is left to the caller.
QString OvExportAdaptor::askForDirName(OvDocumentProxy *document, const QString &dialogTitle)
{
    OvSetting *lastFolder = OvSettings::settings()->exportLastExportDirPath;
    const QString folder = QFileDialog::getExistingDirectory(
        OvBoardServices::instance()->mainWindow(), dialogTitle, lastFolder->get().toString(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    QString result;
    if (!folder.isEmpty()) {
        lastFolder->set(folder);
        const QString group = document->metaData(OvDocumentProxy::subjectKey).toString();
        // Group "Maths" and name "Plan" give "Maths Plan" plus the extension; without a group
        // there is no leading space. Only this last part of the path is cleaned, not the folder
        // chosen.
        const QString name = (group.isEmpty() ? QString() : group + QLatin1Char(' ')) + document->name()
                             + fileExtension();
        result = folder + QLatin1Char('/') + OvFileSystemUtils::cleanName(name);
    }
    QCoreApplication::processEvents();
    return result;
}

void OvExportAdaptor::showErrorsList(const QStringList &messages)
{
    OvMessagesDialog::showList(tr("Warnings during export"), messages, OvBoardServices::instance()->mainWindow());
}

// An index of another model, even a proxy over the tree, fails the cast and gives null.
const OvDocumentTreeModel *OvExportAdaptor::treeModelOf(const QModelIndex &index)
{
    return index.isValid() ? qobject_cast<const OvDocumentTreeModel *>(index.model()) : nullptr;
}

bool OvExportAdaptor::isDocumentNode(const QModelIndex &index)
{
    const OvDocumentTreeModel *model = treeModelOf(index);
    return model && !model->isFolder(index);
}

// The list behind problems is read only after exporting() returns, so the function may fill it
// while it runs. Null means that no warnings are gathered.
bool OvExportAdaptor::runExport(const std::function<bool()> &exporting, const QStringList *problems,
                                bool alwaysShowStatus)
{
    const auto status = [this, alwaysShowStatus](const QString &message) {
        if (alwaysShowStatus)
            OvBoardServices::instance()->showMessage(message);
        else
            showStatus(message);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status(tr("Exporting document..."));
    const bool exported = exporting();
    const bool warned = problems && !problems->isEmpty();
    // Failure takes precedence: with two problems and a false result the text is "Export failed.",
    // and the two are still listed.
    status(!exported ? tr("Export failed.") : warned ? tr("Export finished with warnings.") : tr("Export successful."));
    // The normal cursor is back before the list of warnings opens.
    QApplication::restoreOverrideCursor();
    if (warned)
        showErrorsList(*problems);
    return exported;
}

// Follows mShowStatusMessages even inside a runExport() that was asked to show its own texts
// always.
void OvExportAdaptor::showProgress(const QString &what, int done, int total) const
{
    showStatus(tr("Exporting %1 %2 of %3").arg(what).arg(done).arg(total));
}

void OvExportAdaptor::showStatus(const QString &message, bool busy) const
{
    if (mShowStatusMessages)
        OvBoardServices::instance()->showMessage(message, busy);
}
