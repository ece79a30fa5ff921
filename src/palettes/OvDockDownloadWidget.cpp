/*
 * Wraps the download list as a dock page that belongs to board mode, whichever page the board
 * shows.
 */
#include "palettes/OvDockDownloadWidget.h"

#include "app/OvFileSystemUtils.h"
#include "palettes/OvDownloadWidget.h"

#include <QVBoxLayout>

OvDockDownloadWidget::OvDockDownloadWidget(QWidget *parent, const char *objectName)
    : OvDockPaletteWidget(parent, objectName)
{
    mName = QStringLiteral("DownloadWidget");
    // OvDockPalette::addTab refuses a page in this state, so the page can be registered and belong
    // to the mode without a tab until its showTab signal reaches the dock.
    mVisibleState = false;
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":/style.qss")));
    mPageLayout = new QVBoxLayout(this);
    mDownloadWidget = new OvDownloadWidget(this, "OvDownloadWidget");
    mPageLayout->addWidget(mDownloadWidget);
}

QPixmap OvDockDownloadWidget::iconToRight() const
{
    return QPixmap(QStringLiteral(":images/download_close.png"));
}

QPixmap OvDockDownloadWidget::iconToLeft() const
{
    return QPixmap(QStringLiteral(":images/download_open.png"));
}

bool OvDockDownloadWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const
{
    Q_UNUSED(pageNumber);
    return mode == eOvDockPaletteWidget_BoardMode;
}
