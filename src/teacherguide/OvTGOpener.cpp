/*
 * Opens files and links for the guide, handing files to the desktop and links to the board. A file
 * name has to resolve to a stored file of the selected document, and a link has to pass
 * isWebAddress. Each refusal ends in a board message and a false result.
 */
#include "teacherguide/OvTGOpener.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTeacherGuideObjects.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

bool OvTGOpener::openFile(const QString &relativePath, QWidget *cursorWidget)
{
    OvBoardServices *board = OvBoardServices::instance();
    const OvDocumentProxy *document = board->selectedDocument();
    // Stays empty both when no document is selected and when no stored file is found, so the one
    // test below covers both.
    const QString path =
        document ? OvTeacherGuideObjects::existingFile(document->persistencePath(), relativePath) : QString();
    if (path.isEmpty()) {
        board->showMessage(tr("File not found"));
        return false;
    }
    const QCursor previous = cursorWidget ? cursorWidget->cursor() : QCursor();
    if (cursorWidget)
        cursorWidget->setCursor(Qt::WaitCursor);
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (cursorWidget)
        cursorWidget->setCursor(previous);
    if (!opened)
        board->showMessage(tr("No application was found to handle this file type"));
    return opened;
}

bool OvTGOpener::isWebAddress(const QString &url)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"));
}

bool OvTGOpener::openLink(const QString &url)
{
    if (!isWebAddress(url)) {
        OvBoardServices::instance()->showMessage(tr("Only web addresses are opened from the guide"));
        return false;
    }
    OvBoardServices::instance()->loadUrl(url);
    return true;
}
