#include "library/OvFeaturesWidget.h"

#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesController.h"

#include "browser/OvDownloadManager.h"

OvFeaturesWidget::OvFeaturesWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mController(new OvFeaturesController(this))
    , mCentralWidget(new OvFeaturesCentralWidget(this))
{
    mName = QStringLiteral("FeaturesWidget");
    mVisibleState = true;
    setStyleSheet(QStringLiteral("background-color: #FFFFFF; border: none;"));
    setAcceptDrops(true);
    connect(OvDownloadManager::downloadManager(), &OvDownloadManager::addDownloadedFileToLibrary, this,
            &OvFeaturesWidget::onAddDownloadedFileToLibrary);
}

// The tab of an open right dock.
QPixmap OvFeaturesWidget::iconToRight() const
{
    return QPixmap(QStringLiteral(":images/library_close.png"));
}

// The tab of a collapsed right dock.
QPixmap OvFeaturesWidget::iconToLeft() const
{
    return QPixmap(QStringLiteral(":images/library_open.png"));
}

bool OvFeaturesWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const
{
    Q_UNUSED(pageNumber);
    return mode == eOvDockPaletteWidget_BoardMode || mode == eOvDockPaletteWidget_WebMode
        || mode == eOvDockPaletteWidget_DesktopMode;
}

void OvFeaturesWidget::showRootFolder()
{}

void OvFeaturesWidget::showBookmarksFolder()
{}

bool OvFeaturesWidget::importImage(const QImage &image, const QString &name)
{
    return mController->importImage(image, name);
}

bool OvFeaturesWidget::addBookmark(const QString &title, const QString &url)
{
    return mController->addBookmark(title, url);
}

bool OvFeaturesWidget::addLink(const QString &name, const QString &url, const QSize &size, const QString &mimeType,
                               const QString &embedCode)
{
    return mController->addLink(name, url, size, mimeType, embedCode);
}

void OvFeaturesWidget::onAddDownloadedFileToLibrary(bool success, const QUrl &sourceUrl, const QString &contentType,
                                                    const QByteArray &data, const QString &title)
{
    // A failed download was told to the user by the download queue.
    if (!success)
        return;
    mController->addDownloadedFile(sourceUrl, data, contentType, title);
    mController->refreshModels();
}
