/*
 * Turns a W3C widget package into a board item and, through static methods, writes such packages
 * around HTML or plug-in content. The constructor reads the configuration, passes roles, flags and
 * start page to the base class, loads the page, then applies sizes and connects signals. Whenever
 * the page's window object is cleared, a script object is added again, and selection changes call
 * handlers in the page. The static writers need no item: they create a folder with a configuration
 * and a start page and return its path, or an empty text on failure. Plug-in templates sit in one
 * store shared by the whole process.
 */
#include "web/OvGraphicsW3CWidgetItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "web/OvW3CWidgetAPI.h"
#include "web/OvW3CWidgetConfigReader.h"

#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QUuid>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPalette>
#include <QWebFrame>
#include <QWebPage>
#include <QXmlStreamWriter>

namespace {

// Written into the wrapper packages this program makes.
const QString widgetNamespaceUri = QStringLiteral("http://www.tremando.example/ns/widgets");
// The escaped folder name is appended to this to form the id of an HTML wrapper; a plug-in wrapper
// gets its id from the configuration template.
const QString widgetIdentifierPrefix = QStringLiteral("http://www.tremando.example/widgets/");
// The configuration template's name starts with this too, so it passes the same filter and is told
// apart afterwards by its full name.
const QString pluginTemplatePrefix = QStringLiteral("npapi-wrapper");
const QString pluginConfigTemplateName = QStringLiteral("npapi-wrapper.config.xml");
// Serves both as the name of the file written and as the value put into the configuration, so the
// two cannot drift apart.
const QString pluginStartFile = QStringLiteral("index.htm");

// The plug-in page templates of the installation, by MIME type and by
// extension, and the configuration template they share; read once a run.
struct PluginTemplates
{
    // Set before the folder is read, so an installation without templates is not searched again on
    // each call.
    bool read = false;
    // Two forms of key share this map: "type/subtype" and the bare extension. The slash keeps them
    // from colliding.
    QMap<QString, QString> pages;
    QString config;
};

// Hands out a reference, so the loader fills the very object the writers read from; it is built at
// the first call.
PluginTemplates &pluginTemplates()
{
    static PluginTemplates templates;
    return templates;
}

QString installationEtcFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/etc");
}

// A text that goes into an XML attribute or element, or an HTML attribute.
QString xmlEscaped(const QString &text)
{
    // toHtmlEscaped() leaves the single quote alone, so that is replaced separately. It has to
    // come second: done first, the ampersand it brings in would itself be escaped.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

// A wrapper's name becomes a folder name: no separators, never empty.
QString wrapperFolderName(const QString &name)
{
    const QString clean = OvFileSystemUtils::cleanName(name).trimmed();
    // Names made only of blanks end up here as well, because of the trim above. Each call makes a
    // new UUID, so two nameless wrappers get different folders.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    return clean;
}

// The package of the library's rich-text widget, whose editor copies HTML.
const QString richTextWidgetName = QStringLiteral("Revez Urariri.wgt");

} // namespace

// The order of the steps matters: loadMainHtml() loads only what setStartFile() has stored, and
// initialize() looks at the resizable flag that setPackageFlags() has set.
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
        // Done before the load below, so the page is already shown with the rewritten value. The
        // change is made to the file in the package itself.
        fixFlashWindowMode(startUrl.toLocalFile());
        // With the folder "/w/a.wgt/" and the start file "/w/a.wgt/pages/index.html",
        // "pages/index.html" is kept. A start page that is not a local file is kept as its whole
        // address instead.
        start = QDir(QDir(folder).canonicalPath()).relativeFilePath(startUrl.toLocalFile());
    } else {
        start = startUrl.toString();
    }
    // Also confines the page's local file access to the package folder, which has to be in place
    // before the page loads.
    setStartFile(folder, start, startUrl);
    // Another page shown on the board hands the page its objects again.
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvGraphicsW3CWidgetItem::javaScriptWindowObjectCleared);
    loadMainHtml();
    setPackageSizes(QSize(mConfig.width, mConfig.height), QSize(mConfig.minimumWidth, mConfig.minimumHeight));
    // Picks the frame's resize mode from the flag set above. Called once only, since a second call
    // would connect every signal twice.
    initialize();
    setStorageFolderUrl(widgetUrl);
}

// The base class connects the frame's signal to its own virtual method, so the call lands here. A
// change of the active scene leads here too, so this can run several times for one loaded page.
void OvGraphicsW3CWidgetItem::javaScriptWindowObjectCleared()
{
    OvGraphicsWidgetItem::javaScriptWindowObjectCleared();
    QWebFrame *frame = page() ? page()->mainFrame() : nullptr;
    // The base method makes the same test but reports nothing back, so it is repeated: a page from
    // elsewhere shown in this view does not get the "widget" object.
    if (!frame || !isOwnPage(frame->url()))
        return;
    // Made at first need and then reused: clearing the window drops the page's reference to the
    // object, not the object itself, which belongs to this item.
    if (!mWidgetApi)
        mWidgetApi = new OvW3CWidgetAPI(this, this);
    frame->addToJavaScriptWindowObject(QStringLiteral("widget"), mWidgetApi);
}

QVariant OvGraphicsW3CWidgetItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The change is announced before it takes effect, so isSelected() still gives the old state:
    // true means the widget is about to lose the selection and gets onblur, false means it is
    // about to gain it and gets onfocus.
    if (change == ItemSelectedChange && scene() && page() && page()->mainFrame()) {
        page()->mainFrame()->evaluateJavaScript(isSelected()
                                                    ? QStringLiteral("if(widget && widget.onblur) { widget.onblur();}")
                                                    : QStringLiteral("if(widget && widget.onfocus) { widget.onfocus();}"));
    }
    return OvGraphicsWidgetItem::itemChange(change, value);
}

void OvGraphicsW3CWidgetItem::keyPressEvent(QKeyEvent *event)
{
    // Runs first so that the page has done its own copy or cut before the clipboard is read below.
    OvGraphicsWidgetItem::keyPressEvent(event);
    if (!event->matches(QKeySequence::Copy) && !event->matches(QKeySequence::Cut))
        return;
    const QString source = sourceUrl().toString();
    if (!source.contains(richTextWidgetName) || !page() || !page()->mainFrame())
        return;
    // The rich-text widget's own editor holds the selection: its HTML goes
    // to the clipboard beside what the page copied, with where it came from.
    QClipboard *clipboard = QApplication::clipboard();
    // The clipboard's current data is read-only and setMimeData() replaces all of it, so every
    // format is carried over into a new object first.
    auto *copied = new QMimeData;
    if (const QMimeData *current = clipboard->mimeData()) {
        for (const QString &format : current->formats())
            copied->setData(format, current->data(format));
    }
    copied->setData(QStringLiteral("text/copySource"), source.toLatin1());
    // Set after the loop, so the editor's HTML takes the place of any HTML the page had put there.
    copied->setHtml(
        page()->mainFrame()->evaluateJavaScript(QStringLiteral("tinyMCE.activeEditor.getContent();")).toString());
    // The clipboard takes ownership of the object, so it is not deleted here.
    clipboard->setMimeData(copied);
}

QString OvGraphicsW3CWidgetItem::packageFolder(const QUrl &widgetUrl)
{
    // A file inside the package stands for its folder.
    QString path = widgetUrl.toLocalFile();
    // Only a path that neither ends in ".wgt" nor is a folder on disk is cut back to its last
    // slash: "/w/a.wgt/index.html" becomes "/w/a.wgt/". The path "/w/a.wgt" is taken as a folder
    // without asking the disk and just gets its slash below.
    if (!path.endsWith(QLatin1String(".wgt")) && !path.endsWith(QLatin1String(".wgt/")) && !QFileInfo(path).isDir()) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash > 0)
            path.truncate(slash + 1);
    }
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Works by plain text search, not by parsing the page: it finds "wmode", then the next "value",
// then the next pair of double quotes. In name="wmode" value="transparent" only the text between
// the last two quotes is replaced.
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
    // A missing opening quote also gives -1 here, so the single test below covers both quotes.
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return false;
    // Any other value leaves the file unwritten, so a page already changed to "window" is not
    // written again each time the widget opens.
    if (text.midRef(open + 1, close - open - 1).compare(QLatin1String("transparent"), Qt::CaseInsensitive) != 0)
        return false;
    text.replace(open + 1, close - open - 1, QStringLiteral("window"));
    return OvSaveFile::writeFile(startFilePath, text.toUtf8());
}

// The copy reads the package afresh from the same URL; only afterwards is the state of this item
// laid over it. With a parent, the copy becomes that parent's child at once.
OvItem *OvGraphicsW3CWidgetItem::deepCopy() const
{
    auto *copy = new OvGraphicsW3CWidgetItem(widgetUrl(), parentItem());
    copyItemParameters(copy);
    return copy;
}

QString OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(const QString &html, const QDir &folder, const QSize &size,
                                                        const QString &name)
{
    const QString widgetName = wrapperFolderName(name);
    // Only the folder takes the name found here; the page file and the configuration keep the
    // plain widget name, so they still match each other when the folder is called something else.
    const QString package =
        OvFileSystemUtils::nextAvailableFileName(folder.absolutePath() + "/" + widgetName + ".wgt");
    if (!QDir().mkpath(package))
        return QString();

    // The configuration holds the escaped name, while the page file on disk has the plain one. An
    // XML parser undoes the escaping, so a name such as "A & B" still leads to its file.
    const QString xmlName = xmlEscaped(widgetName);
    // Each arg() call works on its own line only, and the one with two texts fills both places in
    // one pass, so a "%1" inside the name is not expanded. The page further down joins the HTML
    // with plus signs, which leaves percent signs in it untouched.
    const QString config = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
        + QStringLiteral("<widget xmlns=\"http://www.w3.org/ns/widgets\"\n")
        + QStringLiteral("    xmlns:ov=\"%1\"\n").arg(widgetNamespaceUri)
        + QStringLiteral("    id=\"%1%2\"\n").arg(widgetIdentifierPrefix, xmlName)
        + QStringLiteral("    version=\"1.0\"\n")
        + QStringLiteral("    width=\"%1\"\n").arg(size.width())
        + QStringLiteral("    height=\"%1\"\n").arg(size.height())
        + QStringLiteral("    ov:resizable=\"true\">\n")
        + QStringLiteral("  <name>%1</name>\n").arg(xmlName)
        + QStringLiteral("  <content src=\"%1.html\"/>\n").arg(xmlName)
        + QStringLiteral("</widget>\n");
    const QString configPath = package + "/config.xml";
    QFile::remove(configPath);
    if (!OvSaveFile::writeFile(configPath, config.toUtf8())) {
        qWarning() << "Cannot open file " << configPath;
        return QString();
    }

    // The embed code goes in as given: showing it is what the wrapper is for.
    const QString page = QStringLiteral(
                             "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                             "\"http://www.w3.org/TR/html4/strict.dtd\">\n")
        + QStringLiteral("<html>\n<head>\n")
        + QStringLiteral("    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n")
        + QStringLiteral("</head>\n  <body>\n") + html + QStringLiteral("\n  </body>\n</html>\n");
    const QString pagePath = package + "/" + widgetName + ".html";
    QFile::remove(pagePath);
    if (!OvSaveFile::writeFile(pagePath, page.toUtf8())) {
        qWarning() << "cannot open file " << pagePath;
        return QString();
    }
    return package;
}

void OvGraphicsW3CWidgetItem::loadPluginWrapperTemplates()
{
    PluginTemplates &templates = pluginTemplates();
    if (templates.read)
        return;
    templates.read = true;
    const QDir etc(installationEtcFolder());
    const QStringList entries = etc.entryList(QDir::Files);
    qCDebug(lcWeb) << "etc folder entries:" << entries.size();
    for (const QString &fileName : entries) {
        if (!fileName.startsWith(pluginTemplatePrefix))
            continue;
        // Tested before the extension, because the check for ".htm" and ".html" below would skip
        // this ".xml" file.
        if (fileName == pluginConfigTemplateName) {
            templates.config = OvFileSystemUtils::readTextFile(etc.filePath(fileName));
            continue;
        }
        if (!fileName.endsWith(QLatin1String(".htm")) && !fileName.endsWith(QLatin1String(".html")))
            continue;
        const QStringList parts = fileName.split(QLatin1Char('.'));
        if (parts.size() < 4)
            continue;
        const QString text = OvFileSystemUtils::readTextFile(etc.filePath(fileName));
        // An empty template is not stored, so hasPluginWrapperTemplate() answers false for its
        // type.
        if (text.isEmpty())
            continue;
        // The parts are counted from the end: "npapi-wrapper.application.pdf.pdf.html" has five,
        // so parts 1 and 2 give the key "application/pdf" and part 3 the key "pdf". When two files
        // yield the same key, the one listed later wins.
        const int n = parts.size();
        templates.pages.insert(parts.at(n - 4) + QLatin1Char('/') + parts.at(n - 3), text);
        templates.pages.insert(parts.at(n - 2), text);
    }
}

// The text must match a key exactly, in case too; an extension is given without its dot.
bool OvGraphicsW3CWidgetItem::hasPluginWrapperTemplate(const QString &mimeTypeOrExtension)
{
    loadPluginWrapperTemplates();
    return pluginTemplates().pages.contains(mimeTypeOrExtension);
}

QString OvGraphicsW3CWidgetItem::writePluginWrapperWidget(const QString &contentUrl, const QDir &folder,
                                                          const QString &mimeType, const QSize &size,
                                                          const QString &name)
{
    QString url = OvFileSystemUtils::removeLocalFilePrefix(contentUrl);
    const QFileInfo localFile(url);
    // A file "song.v2.mp3" without a given name makes a widget "song.v2", as only the last
    // extension is dropped.
    const QString widgetName = wrapperFolderName(name.isEmpty() ? localFile.completeBaseName() : name);
    const bool copyFile = localFile.isFile();
    // The file is copied into the package further down, so the page refers to it by bare name and
    // the package can be moved as a whole.
    if (copyFile)
        url = localFile.fileName();

    loadPluginWrapperTemplates();
    const PluginTemplates &templates = pluginTemplates();
    QString page;
    // The MIME type goes first; the extension is the fallback for a type that is empty or has no
    // template.
    if (!mimeType.isEmpty() && templates.pages.contains(mimeType))
        page = templates.pages.value(mimeType);
    else
        page = templates.pages.value(OvFileSystemUtils::extension(url));
    // Leaves before the disk is touched, so a package of the same name survives when there is no
    // template for the content.
    if (page.isEmpty())
        return QString();

    // The address lands in attributes and text of the page and the
    // configuration: escaped, it cannot leave them.
    const QString escapedUrl = xmlEscaped(url);
    const QString width = QString::number(size.width());
    const QString height = QString::number(size.height());
    page.replace(QLatin1String("{in.url}"), escapedUrl);
    page.replace(QLatin1String("{in.width}"), width);
    page.replace(QLatin1String("{in.height}"), height);
    // Page and configuration are filled in as local copies; the shared templates keep their
    // placeholders for the next call.
    QString config = templates.config;
    config.replace(QLatin1String("{in.id}"), escapedUrl);
    config.replace(QLatin1String("{in.width}"), width);
    config.replace(QLatin1String("{in.height}"), height);
    config.replace(QLatin1String("{in.name}"), xmlEscaped(widgetName));
    config.replace(QLatin1String("{in.startFile}"), pluginStartFile);

    const QString target = folder.absolutePath();
    QDir().mkpath(target);
    const QString package = target + "/" + widgetName + ".wgt";
    // Removed as a whole, so no content file of the earlier package stays behind beside the new
    // one.
    if (QFileInfo::exists(package) && !OvFileSystemUtils::deleteDir(package))
        qWarning() << "Cannot delete old widget " << package;
    if (!QDir().mkpath(package))
        return QString();
    if (copyFile)
        OvFileSystemUtils::copyFile(localFile.absoluteFilePath(), package + "/" + localFile.fileName(), true);

    if (!OvSaveFile::writeFile(package + "/config.xml", config.toUtf8())) {
        qWarning() << "Cannot open file " << package + "/config.xml";
        return QString();
    }
    if (!OvSaveFile::writeFile(package + "/" + pluginStartFile, page.toUtf8())) {
        qWarning() << "Cannot open file " << package + "/" + pluginStartFile;
        return QString();
    }
    return package;
}

QString OvGraphicsW3CWidgetItem::createPluginWrapperWidget(const QString &contentUrl, const QString &mimeType,
                                                           const QSize &size, const QString &name)
{
    return writePluginWrapperWidget(contentUrl, QDir(OvSettings::userInteractiveDirectory() + QStringLiteral("/Web")),
                                    mimeType, size, name);
}
