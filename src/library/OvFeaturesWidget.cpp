#include "library/OvFeaturesWidget.h"

#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesController.h"

#include "app/OvSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

OvFeaturesWidget::OvFeaturesWidget(QWidget *parent)
    : QWidget(parent)
    , mController(new OvFeaturesController(this))
    , mCentralWidget(new OvFeaturesCentralWidget(this))
{
}

void OvFeaturesWidget::showRootFolder() {}

void OvFeaturesWidget::showBookmarksFolder() {}

bool OvFeaturesWidget::importImage(const QImage &image, const QString &name)
{
    const QString folder = OvSettings::userImageDirectory();
    QDir().mkpath(folder);
    // Only the file name counts: the picture stays in the pictures folder.
    QSaveFile file(QDir(folder).filePath(QFileInfo(name).fileName()));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
        return false;
    return file.commit();
}

void OvFeaturesWidget::addBookmark(const QString &title, const QString &url)
{
    mController->addBookmark(title, url);
}
