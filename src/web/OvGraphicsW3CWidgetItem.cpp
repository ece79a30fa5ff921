#include "web/OvGraphicsW3CWidgetItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "web/OvW3CWidgetAPI.h"
#include "web/OvW3CWidgetConfigReader.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPalette>
#include <QSaveFile>
#include <QWebFrame>
#include <QWebPage>
#include <QXmlStreamWriter>

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// The configuration of a generated package: its name, size and start page.
QByteArray widgetConfig(const QString &name, const QSize &size, const QString &startFile)
{
    QByteArray config;
    QXmlStreamWriter xml(&config);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("widget"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/ns/widgets"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("urn:uuid:") + name);
    xml.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
    xml.writeTextElement(QStringLiteral("name"), name);
    xml.writeEmptyElement(QStringLiteral("content"));
    xml.writeAttribute(QStringLiteral("src"), startFile);
    xml.writeEndElement();
    xml.writeEndDocument();
    return config;
}

// The package of the library's rich-text widget, whose editor copies HTML.
const QString richTextWidgetName = QStringLiteral("Revez Urariri.wgt");

} // namespace

OvGraphicsW3CWidgetItem::OvGraphicsW3CWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : OvGraphicsWidgetItem(widgetUrl, parent)
{
    const QString folder = packageFolder(widgetUrl);
    mConfig = OvW3CWidgetConfigReader::readPackage(folder, QLocale::system().name());
    if (mConfig.transparent) {
        QPalette transparentBase = palette();
        transparentBase.setBrush(QPalette::Base, Qt::transparent);
        setPalette(transparentBase);
    }
    setRoles(mConfig.contentRoles, mConfig.toolRoles);
    setPackageFlags(mConfig.resizable, mConfig.freezable);

    const QUrl startUrl = OvW3CWidgetConfigReader::startFileUrl(folder, mConfig);
    QString start;
    if (startUrl.isLocalFile()) {
        fixFlashWindowMode(startUrl.toLocalFile());
        start = QDir(QDir(folder).canonicalPath()).relativeFilePath(startUrl.toLocalFile());
    } else {
        start = startUrl.toString();
    }
    setStartFile(folder, start, startUrl);
    // Another page shown on the board hands the page its objects again.
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvGraphicsW3CWidgetItem::javaScriptWindowObjectCleared);
    loadMainHtml();
    setPackageSizes(QSize(mConfig.width, mConfig.height), QSize(mConfig.minimumWidth, mConfig.minimumHeight));
    initialize();
    setStorageFolderUrl(widgetUrl);
}

void OvGraphicsW3CWidgetItem::javaScriptWindowObjectCleared()
{
    OvGraphicsWidgetItem::javaScriptWindowObjectCleared();
    QWebFrame *frame = page() ? page()->mainFrame() : nullptr;
    if (!frame || !isOwnPage(frame->url()))
        return;
    if (!mWidgetApi)
        mWidgetApi = new OvW3CWidgetAPI(this, this);
    frame->addToJavaScriptWindowObject(QStringLiteral("widget"), mWidgetApi);
}

QVariant OvGraphicsW3CWidgetItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedChange && scene() && page() && page()->mainFrame()) {
        page()->mainFrame()->evaluateJavaScript(isSelected()
                                                    ? QStringLiteral("if(widget && widget.onblur) { widget.onblur();}")
                                                    : QStringLiteral("if(widget && widget.onfocus) { widget.onfocus();}"));
    }
    return OvGraphicsWidgetItem::itemChange(change, value);
}

void OvGraphicsW3CWidgetItem::keyPressEvent(QKeyEvent *event)
{
    OvGraphicsWidgetItem::keyPressEvent(event);
    if (!event->matches(QKeySequence::Copy) && !event->matches(QKeySequence::Cut))
        return;
    const QString source = sourceUrl().toString();
    if (!source.contains(richTextWidgetName) || !page() || !page()->mainFrame())
        return;
    // The rich-text widget's own editor holds the selection: its HTML goes
    // to the clipboard beside what the page copied, with where it came from.
    QClipboard *clipboard = QApplication::clipboard();
    auto *copied = new QMimeData;
    if (const QMimeData *current = clipboard->mimeData()) {
        for (const QString &format : current->formats())
            copied->setData(format, current->data(format));
    }
    copied->setData(QStringLiteral("text/copySource"), source.toLatin1());
    copied->setHtml(
        page()->mainFrame()->evaluateJavaScript(QStringLiteral("tinyMCE.activeEditor.getContent();")).toString());
    clipboard->setMimeData(copied);
}

QString OvGraphicsW3CWidgetItem::packageFolder(const QUrl &widgetUrl)
{
    // A file inside the package stands for its folder.
    QString path = widgetUrl.toLocalFile();
    if (!path.endsWith(QLatin1String(".wgt")) && !path.endsWith(QLatin1String(".wgt/")) && !QFileInfo(path).isDir()) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash > 0)
            path.truncate(slash + 1);
    }
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool OvGraphicsW3CWidgetItem::fixFlashWindowMode(const QString &startFilePath)
{
    // A start page is a page, not a movie: a larger file is left alone.
    constexpr qint64 maximumStartFileBytes = 16 * 1024 * 1024;
    QByteArray bytes;
    if (!OvFileSystemUtils::readRegularFile(startFilePath, maximumStartFileBytes, bytes))
        return false;
    QString text = QString::fromUtf8(bytes);
    const int mode = text.indexOf(QLatin1String("wmode"), 0, Qt::CaseInsensitive);
    if (mode < 0)
        return false;
    const int value = text.indexOf(QLatin1String("value"), mode, Qt::CaseInsensitive);
    if (value < 0)
        return false;
    const int open = text.indexOf(QLatin1Char('"'), value);
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return false;
    if (text.midRef(open + 1, close - open - 1).compare(QLatin1String("transparent"), Qt::CaseInsensitive) != 0)
        return false;
    text.replace(open + 1, close - open - 1, QStringLiteral("window"));
    return writeFile(startFilePath, text.toUtf8());
}

OvItem *OvGraphicsW3CWidgetItem::deepCopy() const
{
    auto *copy = new OvGraphicsW3CWidgetItem(widgetUrl(), parentItem());
    copyItemParameters(copy);
    return copy;
}

QString OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(const QString &html, const QString &folder,
                                                        const QSize &size, const QString &uuid)
{
    const QString package = folder + "/" + uuid + ".wgt";
    if (!QDir().mkpath(package))
        return QString();

    const QByteArray config = widgetConfig(uuid, size, QStringLiteral("index.html"));
    const QByteArray page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/></head>\n<body>\n"
                            + html.toUtf8() + "\n</body></html>\n";

    if (!writeFile(package + "/config.xml", config) || !writeFile(package + "/index.html", page))
        return QString();
    return package;
}

QString OvGraphicsW3CWidgetItem::writePluginWrapperWidget(const QString &contentUrl, const QString &folder,
                                                          const QString &mimeType, const QSize &size,
                                                          const QString &name)
{
    QString url = OvFileSystemUtils::removeLocalFilePrefix(contentUrl);
    const QFileInfo localFile(url);
    const QString packageName = name.isEmpty() ? localFile.completeBaseName() : name;
    if (packageName.isEmpty() || packageName.contains(QLatin1Char('/')))
        return QString();
    const bool copyFile = localFile.isFile();
    if (copyFile)
        url = localFile.fileName();

    const QString package = folder + "/" + packageName + ".wgt";
    if (QFileInfo::exists(package) && !OvFileSystemUtils::deleteDir(package))
        qWarning() << "Cannot delete old widget " << package;
    if (!QDir().mkpath(package))
        return QString();
    if (copyFile && !OvFileSystemUtils::copyFile(localFile.absoluteFilePath(), package + "/" + localFile.fileName(),
                                                 true))
        return QString();

    const QByteArray config = widgetConfig(packageName, size, QStringLiteral("index.htm"));

    // The address and the type go into attributes: escaped, they cannot
    // leave them.
    const QString source = url.toHtmlEscaped();
    const QString type = mimeType.toHtmlEscaped();
    const QString width = QString::number(size.width());
    const QString height = QString::number(size.height());
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/></head>\n<body>\n")
        + QStringLiteral("<object type=\"%1\" data=\"%2\" width=\"%3\" height=\"%4\">")
              .arg(type, source, width, height)
        + QStringLiteral("<param name=\"movie\" value=\"%1\"/>").arg(source)
        + QStringLiteral("<embed type=\"%1\" src=\"%2\" width=\"%3\" height=\"%4\"/>")
              .arg(type, source, width, height)
        + QStringLiteral("</object>\n</body></html>\n");

    if (!writeFile(package + "/config.xml", config)) {
        qWarning() << "Cannot open file " << package + "/config.xml";
        return QString();
    }
    if (!writeFile(package + "/index.htm", page.toUtf8())) {
        qWarning() << "Cannot open file " << package + "/index.htm";
        return QString();
    }
    return package;
}

QString OvGraphicsW3CWidgetItem::createPluginWrapperWidget(const QString &contentUrl, const QString &mimeType,
                                                           const QSize &size, const QString &name)
{
    return writePluginWrapperWidget(contentUrl, OvSettings::userInteractiveDirectory() + QStringLiteral("/Web"),
                                    mimeType, size, name);
}
