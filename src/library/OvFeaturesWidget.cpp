#include "library/OvFeaturesWidget.h"

#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesController.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSize>
#include <QXmlStreamWriter>

OvFeaturesWidget::OvFeaturesWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mController(new OvFeaturesController(this))
    , mCentralWidget(new OvFeaturesCentralWidget(this))
{
    mName = QStringLiteral("FeaturesWidget");
    mVisibleState = true;
    setStyleSheet(QStringLiteral("background-color: #FFFFFF; border: none;"));
    setAcceptDrops(true);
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

namespace {

// A free file name for the link in the bookmarks folder; the name is
// cleaned of the characters a file name cannot hold.
QString linkFilePath(const QString &name)
{
    const QString folder = OvSettings::userBookmarkDirectory();
    QDir().mkpath(folder);
    QString base = OvFileSystemUtils::cleanName(name).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("link");
    QString path = QDir(folder).filePath(base + QStringLiteral(".lnk"));
    for (int i = 1; QFileInfo::exists(path); ++i)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).lnk").arg(base).arg(i));
    return path;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

bool OvFeaturesWidget::addLink(const QString &name, const QString &url, const QSize &size, const QString &mimeType,
                               const QString &embedCode)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("link"));
    // The child elements the board reads when the link is put on a page.
    writer.writeTextElement(QStringLiteral("src"), url);
    writer.writeTextElement(QStringLiteral("type"), mimeType);
    writer.writeTextElement(QStringLiteral("width"), QString::number(size.width()));
    writer.writeTextElement(QStringLiteral("height"), QString::number(size.height()));
    writer.writeTextElement(QStringLiteral("html"), embedCode);
    writer.writeEndElement();
    writer.writeEndDocument();
    return writeWhole(linkFilePath(name), bytes);
}
