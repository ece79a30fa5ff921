#include "web/OvGraphicsAppleWidgetItem.h"

#include "app/OvFileSystemUtils.h"
#include "web/OvWidgetPackage.h"

#include <QDir>
#include <QImageReader>

namespace {

// A property list is a few lines; a larger one is not read.
constexpr qint64 maximumPropertyListBytes = 1024 * 1024;

// The package folder of a package URL: a file inside it stands for it.
QString packageFolder(const QUrl &widgetUrl)
{
    QString path = widgetUrl.toLocalFile();
    if (!path.endsWith(QLatin1String(".wdgt")) && !path.endsWith(QLatin1String(".wdgt/"))) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash > 0)
            path.truncate(slash + 1);
    }
    return path;
}

} // namespace

OvGraphicsAppleWidgetItem::OvGraphicsAppleWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : OvGraphicsWidgetItem(widgetUrl, parent)
{
    // An Apple widget is page content on every system.
    setRoles(7, 0);
    const QString folder = packageFolder(widgetUrl);
    QByteArray propertyList;
    QString start;
    if (OvFileSystemUtils::readRegularFile(folder + QStringLiteral("/Info.plist"), maximumPropertyListBytes,
                                           propertyList))
        start = mainHtmlOf(QString::fromUtf8(propertyList));
    const QString startPath = OvWidgetPackage::fileInside(folder, start);
    setStartFile(folder, startPath.isEmpty() ? QString() : start,
                 startPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(startPath));
    loadMainHtml();

    // Only the picture's size is needed: its header gives it.
    const QString picture = OvWidgetPackage::fileInside(folder, QStringLiteral("Default.png"));
    const QSize size = picture.isEmpty() ? QSize(0, 0) : QImageReader(picture).size().expandedTo(QSize(0, 0));
    setPackageSizes(size, QSize());
    initialize();
}

QString OvGraphicsAppleWidgetItem::mainHtmlOf(const QString &propertyList)
{
    const QString openTag = QStringLiteral("<string>");
    const int key = propertyList.indexOf(QLatin1String("MainHTML"));
    const int open = key < 0 ? -1 : propertyList.indexOf(openTag, key);
    const int close = open < 0 ? -1 : propertyList.indexOf(QLatin1String("</string>"), open);
    if (close < 0)
        return QString();
    return propertyList.mid(open + openTag.size(), close - open - openTag.size());
}

OvItem *OvGraphicsAppleWidgetItem::deepCopy() const
{
    auto *copy = new OvGraphicsAppleWidgetItem(widgetUrl(), parentItem());
    copyItemParameters(copy);
    return copy;
}
