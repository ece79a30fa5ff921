/*
 * Carries out what a widget's script asks of the board. Calls are checked first, for finite
 * numbers, a scene and often for that scene being the active one, and then passed to the scene,
 * the widget item, the settings or OvBoardServices; a call that fails its check has no effect or
 * returns an empty value or -1. Drops take a longer path: ProcessDropEvent copies a local file at
 * once or queues a download, and onDownloadFinished later stores the data and replays the drop on
 * the widget. The remembered download ids and the replay flag tie those two together.
 */
#include "web/OvWidgetOlvaneAPI.h"

#include "app/OvBoundedXml.h"
#include "app/OvColorListSetting.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"
#include "web/OvDatastoreAPI.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvWebPage.h"
#include "web/OvWidgetMessageAPI.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QLocale>
#include <QMimeData>
#include <QUuid>
#include <QWebFrame>
#include <QWebPage>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Script numbers may be NaN or infinite; those are turned away before they reach scene geometry,
// where they would spread through every later calculation.
bool finite(qreal a, qreal b)
{
    return std::isfinite(a) && std::isfinite(b);
}

bool finite(qreal a, qreal b, qreal c)
{
    return finite(a, b) && std::isfinite(c);
}

// A bare path counts as local as well as a file address, whatever the case of its scheme.
bool isLocalAddress(const QString &url)
{
    return url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || url.startsWith(QLatin1Char('/'));
}

// The split users a script's colour reaches.
constexpr int scriptColorUsers = 2;

} // namespace

OvWidgetOlvaneAPI::OvWidgetOlvaneAPI(OvGraphicsScene *scene, OvGraphicsWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mScene(scene)
    , mWidget(widget)
{
    // Only a W3C widget item gets the messages and datastore objects.
    if (qobject_cast<OvGraphicsW3CWidgetItem *>(widget)) {
        mMessages = new OvWidgetMessageAPI(widget, this);
        mDatastore = new OvDatastoreAPI(widget);
    }
    // The signal reports downloads of the whole board, so onDownloadFinished has to pick out its
    // own by id.
    connect(OvBoardServices::instance(), &OvBoardServices::downloadFinished, this,
            &OvWidgetOlvaneAPI::onDownloadFinished);
}

OvWidgetOlvaneAPI::~OvWidgetOlvaneAPI() = default;

OvGraphicsScene *OvWidgetOlvaneAPI::workScene() const
{
    // A scene that was set takes precedence; otherwise the widget's present scene is looked up at
    // each call, so the answer follows a widget that moves to another page.
    if (mScene)
        return mScene;
    return mWidget ? qobject_cast<OvGraphicsScene *>(mWidget->QGraphicsItem::scene()) : nullptr;
}

bool OvWidgetOlvaneAPI::isOnActiveScene() const
{
    OvGraphicsScene *scene = workScene();
    // The null test comes first because a missing scene would otherwise equal a missing active
    // scene and count as active.
    return scene && scene == OvBoardServices::instance()->activeScene();
}

void OvWidgetOlvaneAPI::setScene(OvGraphicsScene *scene)
{
    mScene = scene;
}

int OvWidgetOlvaneAPI::pageCount() const
{
    OvGraphicsScene *scene = workScene();
    return scene && scene->document() ? scene->document()->pageCount() : -1;
}

int OvWidgetOlvaneAPI::currentPageNumber() const
{
    // Scripts count pages from 1 while the board counts from 0, so index 0 is reported as 1; -1
    // means the scene is not the active one.
    return isOnActiveScene() ? OvBoardServices::instance()->activeSceneIndex() + 1 : -1;
}

QString OvWidgetOlvaneAPI::uuid() const
{
    return mWidget ? mWidget->uuid().toString(QUuid::WithoutBraces) : QString();
}

QString OvWidgetOlvaneAPI::lang() const
{
    // Turns the system's "en_US" into "en-US". A name of two characters or fewer has no separator
    // and stays as it is. locale() returns the same name with its underscore.
    QString name = QLocale::system().name();
    if (name.size() > 2)
        name[2] = QLatin1Char('-');
    return name;
}

QObject *OvWidgetOlvaneAPI::messages() const
{
    return mMessages;
}

QObject *OvWidgetOlvaneAPI::datastore() const
{
    return mDatastore;
}

QString OvWidgetOlvaneAPI::objectsPath() const
{
    // Ends with a slash, so callers append a file name directly.
    return mWidget ? mWidget->storageFolderUrl().toLocalFile() + QStringLiteral("/objects/") : QString();
}

bool OvWidgetOlvaneAPI::isSupportedContentType(const QString &contentType)
{
    // The comparison is case sensitive, hence both spellings. "image/png" passes;
    // "application/pdf" and an empty type do not.
    static const QStringList prefixes = {QStringLiteral("image"), QStringLiteral("Image"), QStringLiteral("audio"),
                                         QStringLiteral("Audio"), QStringLiteral("video"), QStringLiteral("Video")};
    for (const QString &prefix : prefixes) {
        if (contentType.startsWith(prefix))
            return true;
    }
    return false;
}

QString OvWidgetOlvaneAPI::pathInStorageFolder(const QString &filePath) const
{
    const QString storageFolder = mWidget ? mWidget->storageFolderUrl().toLocalFile() + QLatin1Char('/') : QString();
    // Without a local storage folder the text is just "/", which would match every absolute path
    // and strip its slash; the size test prevents that. With storage in "/w", "/w/objects/a.png"
    // becomes "objects/a.png", while a path outside is returned whole.
    if (storageFolder.size() > 1 && filePath.startsWith(storageFolder))
        return filePath.mid(storageFolder.size());
    return filePath;
}

// Builds the small XML text a widget reads from the drop's plain text. While the file is not ready
// it holds the flag alone, so a script must look at "ready" before expecting a path.
QString OvWidgetOlvaneAPI::createMimeText(bool ready, const QString &contentType, const QString &filePath) const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("mimedata"));
    writer.writeTextElement(QStringLiteral("ready"), ready ? QStringLiteral("true") : QStringLiteral("false"));
    if (ready) {
        if (!contentType.isEmpty())
            writer.writeTextElement(QStringLiteral("type"), contentType);
        writer.writeTextElement(QStringLiteral("path"), pathInStorageFolder(filePath));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

void OvWidgetOlvaneAPI::setTool(const QString &toolName)
{
    if (!isOnActiveScene())
        return;
    const QString name = toolName.toLower();
    // Stays -1 for an unknown name, and the current tool is then kept.
    int tool = -1;
    if (name == QLatin1String("pen"))
        tool = OvStylusTool::Pen;
    else if (name == QLatin1String("marker"))
        tool = OvStylusTool::Marker;
    else if (name == QLatin1String("arrow") || name == QLatin1String("play"))
        // Widgets take "play" for the selector, under which they can be used.
        tool = OvStylusTool::Selector;
    else if (name == QLatin1String("line"))
        tool = OvStylusTool::Line;
    if (tool >= 0)
        OvDrawingController::drawingController(0)->setStylusTool(tool);
}

void OvWidgetOlvaneAPI::paletteColors(const QString &text, bool marker, QColor &onDark, QColor &onLight)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // Accepts the numbers 2 to 5, which map to the palette entries 0 to 3: "2" reads entry 0 and
    // "5" entry 3. Other texts go on to the colour name test.
    if (isNumber && number - 1 >= 1 && number - 1 <= 4) {
        OvSettings *settings = OvSettings::settings();
        const QList<QColor> dark = (marker ? settings->boardMarkerDarkBackgroundColors
                                           : settings->boardPenDarkBackgroundColors)->colors();
        const QList<QColor> light = (marker ? settings->boardMarkerLightBackgroundColors
                                            : settings->boardPenLightBackgroundColors)->colors();
        // value() gives an invalid colour instead of failing when the palette is shorter than the
        // index, and the callers test for that.
        onDark = dark.value(number - 2);
        onLight = light.value(number - 2);
        return;
    }
    // A named or "#rrggbb" colour is the same on both backgrounds. A text that is neither leaves
    // both results untouched, so callers must pass in invalid colours to notice it.
    if (QColor::isValidColor(text)) {
        onDark = QColor(text);
        onLight = onDark;
    }
}

void OvWidgetOlvaneAPI::setPenColor(const QString &colorName)
{
    if (!isOnActiveScene())
        return;
    QColor onDark, onLight;
    paletteColors(colorName, false, onDark, onLight);
    // Both must be valid, so a bad text changes neither background's pen colour.
    if (!onDark.isValid() || !onLight.isValid())
        return;
    // The colour is set for both split users, whichever of them is working with the widget.
    for (int user = 0; user < scriptColorUsers; ++user)
        OvBoardServices::instance()->setPenColors(user, onDark, onLight);
}

void OvWidgetOlvaneAPI::setMarkerColor(const QString &colorName)
{
    if (!isOnActiveScene())
        return;
    QColor onDark, onLight;
    paletteColors(colorName, true, onDark, onLight);
    if (!onDark.isValid() || !onLight.isValid())
        return;
    for (int user = 0; user < scriptColorUsers; ++user)
        OvBoardServices::instance()->setMarkerColors(user, onDark, onLight);
}

QString OvWidgetOlvaneAPI::pageThumbnail(int pageNumber)
{
    if (!isOnActiveScene())
        return QString();
    OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    // Page numbers start at 1 here and the service takes an index, so page 3 of 5 asks for index
    // 2; 0 and 6 give an empty address.
    if (!document || pageNumber < 1 || pageNumber > document->pageCount())
        return QString();
    const QUrl thumbnail = OvBoardServices::instance()->pageThumbnailUrl(pageNumber - 1);
    // The page may show the picture it is given, though it lies outside
    // its package.
    if (thumbnail.isLocalFile()) {
        // The script may run in the parent page or in the widget's page, so both are told before
        // the address is returned. qobject_cast turns a null or another kind of object into null,
        // which is skipped.
        for (QObject *owner : {parent(), mWidget ? static_cast<QObject *>(mWidget->page()) : nullptr}) {
            if (auto *page = qobject_cast<OvWebPage *>(owner))
                page->allowLocalFile(thumbnail.toLocalFile());
        }
    }
    return thumbnail.toString();
}

void OvWidgetOlvaneAPI::zoom(qreal factor, qreal x, qreal y)
{
    if (finite(factor, x, y) && isOnActiveScene())
        OvBoardServices::instance()->zoomBoard(factor, QPointF(x, y));
}

void OvWidgetOlvaneAPI::move(qreal dx, qreal dy)
{
    if (finite(dx, dy) && isOnActiveScene())
        OvBoardServices::instance()->handScroll(dx, dy);
}

void OvWidgetOlvaneAPI::moveTo(qreal x, qreal y)
{
    // Works on the object's own scene, active or not, as do the drawing, erasing, clearing and
    // background calls; zoom, move and centerOn act on the visible board and need the active
    // scene.
    OvGraphicsScene *scene = workScene();
    if (finite(x, y) && scene)
        scene->moveTo(QPointF(x, y), 0);
}

void OvWidgetOlvaneAPI::drawLineTo(qreal x, qreal y, qreal width)
{
    OvGraphicsScene *scene = workScene();
    if (!finite(x, y, width) || !scene)
        return;
    int user = 0;
    if (x > 0)
        user = OvBoardServices::instance()->userIndexAtSceneX(scene, x);
    else if (x < 0)
        qCDebug(lcWeb) << "Trzeba dodac plus - OvWidgetOlvaneAPI::drawLineTo";
    // Asked of the controller of the user found above, since split users can hold different tools.
    const bool lineStyle = OvDrawingController::drawingController(user)->stylusTool() == OvStylusTool::Line;
    scene->drawLineTo(QPointF(x, y), width, lineStyle, user, 0);
}

void OvWidgetOlvaneAPI::eraseLineTo(qreal x, qreal y, qreal width)
{
    OvGraphicsScene *scene = workScene();
    if (finite(x, y, width) && scene)
        scene->eraseLineTo(QPointF(x, y), width, 0);
}

void OvWidgetOlvaneAPI::clear()
{
    if (OvGraphicsScene *scene = workScene())
        scene->removeContent(OvClearMode::ClearPage);
}

void OvWidgetOlvaneAPI::setBackground(bool dark, bool crossed)
{
    if (OvGraphicsScene *scene = workScene())
        scene->setBackground(dark, crossed ? OvPageBackground::Crossed : OvPageBackground::Plain);
}

bool OvWidgetOlvaneAPI::mayPlace(const QString &url) const
{
    // Without a widget, or for an address that is not local, there is nothing to restrict here.
    // Otherwise the page must itself be a local file inside a widget package.
    if (!mWidget || !isLocalAddress(url))
        return true;
    // A remote page must not pick files off the user's disk.
    return !packageFolder().isEmpty();
}

// The shorter forms all end here with 0 for what they lack, so the scene test and the mayPlace
// test hold for them too. The object is not there when the call returns; the service is only asked
// to fetch it.
void OvWidgetOlvaneAPI::addObject(const QString &url, int width, int height, int x, int y, bool background)
{
    if (!isOnActiveScene())
        return;
    if (!mayPlace(url)) {
        qWarning() << "A widget page outside its package asked to place the local file" << url;
        return;
    }
    OvBoardServices::instance()->downloadUrl(QUrl(url), QPointF(x, y), QSize(width, height), background);
}

void OvWidgetOlvaneAPI::addObject(const QString &url, int width, int height, int x, int y)
{
    addObject(url, width, height, x, y, false);
}

void OvWidgetOlvaneAPI::addObject(const QString &url, int width, int height)
{
    addObject(url, width, height, 0, 0, false);
}

void OvWidgetOlvaneAPI::addObject(const QString &url, int width)
{
    addObject(url, width, 0, 0, 0, false);
}

void OvWidgetOlvaneAPI::addObject(const QString &url)
{
    addObject(url, 0, 0, 0, 0, false);
}

void OvWidgetOlvaneAPI::resize(qreal width, qreal height)
{
    // Changes the widget item alone, so no scene is needed.
    if (finite(width, height) && mWidget)
        mWidget->resize(width, height);
}

QString OvWidgetOlvaneAPI::locale()
{
    return QLocale::system().name();
}

void OvWidgetOlvaneAPI::setPreference(const QString &key, const QString &value)
{
    if (mWidget)
        mWidget->setPreference(key, value);
}

QString OvWidgetOlvaneAPI::preference(const QString &key, const QString &defaultValue)
{
    // Looks for the key first, so that a stored empty value is returned as such and the default
    // serves only for a key that was never set.
    if (mWidget && mWidget->preferences().contains(key))
        return mWidget->preference(key);
    return defaultValue;
}

QString OvWidgetOlvaneAPI::preference(const QString &key)
{
    return preference(key, QString());
}

QStringList OvWidgetOlvaneAPI::preferenceKeys()
{
    return mWidget ? mWidget->preferences().keys() : QStringList();
}

void OvWidgetOlvaneAPI::showMessage(const QString &message)
{
    OvBoardServices::instance()->showMessage(message, false);
}

void OvWidgetOlvaneAPI::loadUrl(const QString &url)
{
    // The page may go to the system's browser, whose opener would run or
    // open a local file as the user could.
    const QString scheme = QUrl::fromUserInput(url).scheme().toLower();
    // The scheme is judged after fromUserInput has completed the text, so a bare host name counts
    // as http and passes, while a path or a file address is refused.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning() << "a widget asked to open" << url << "refused: only http and https addresses are opened";
        return;
    }
    OvBoardServices::instance()->loadUrl(url);
}

void OvWidgetOlvaneAPI::connectionError(const QString &error)
{
    OvBoardServices::instance()->warning(tr("Warning"), tr("Impossible to connect to Tremando: %1").arg(error));
}

bool OvWidgetOlvaneAPI::currentToolIsSelector()
{
    // Reads the tool of controller 0, the same one setTool changes.
    return OvDrawingController::drawingController(0)->stylusTool() == OvStylusTool::Selector;
}

bool OvWidgetOlvaneAPI::isSelected()
{
    return mWidget && mWidget->isSelected();
}

QString OvWidgetOlvaneAPI::widgetScale()
{
    if (!mWidget)
        return QString();
    // The inverse of the vertical scale: an item enlarged to 2 gives "0.5", one enlarged to 3
    // gives "0.333333" with six significant digits.
    return QString::number(1 / mWidget->transform().m22(), 'g', 6);
}

void OvWidgetOlvaneAPI::updateFontFamilyPreference(const QString &family)
{
    OvSettings::settings()->setFontFamily(family);
}

void OvWidgetOlvaneAPI::updateFontSizePreference(const QString &size)
{
    // The script hands the size over as text, and fontSizePreference returns it as text again.
    OvSettings::settings()->setFontPointSize(size.toInt());
}

// Takes no value and flips the stored one, so two calls cancel out. A script that wants a certain
// state must ask fontBoldPreference first; the italic pair works the same way.
void OvWidgetOlvaneAPI::updateFontBoldPreference()
{
    OvSettings *settings = OvSettings::settings();
    settings->setBoldFont(!settings->isBoldFont());
}

void OvWidgetOlvaneAPI::updateFontItalicPreference()
{
    OvSettings *settings = OvSettings::settings();
    settings->setItalicFont(!settings->isItalicFont());
}

QString OvWidgetOlvaneAPI::fontFamilyPreference()
{
    return OvSettings::settings()->fontFamily();
}

QString OvWidgetOlvaneAPI::fontSizePreference()
{
    return QString::number(OvSettings::settings()->fontPointSize());
}

bool OvWidgetOlvaneAPI::fontBoldPreference()
{
    return OvSettings::settings()->isBoldFont();
}

bool OvWidgetOlvaneAPI::fontItalicPreference()
{
    return OvSettings::settings()->isItalicFont();
}

void OvWidgetOlvaneAPI::centerOn(qreal x, qreal y)
{
    if (finite(x, y) && isOnActiveScene())
        OvBoardServices::instance()->centerOn(QPointF(x, y));
}

void OvWidgetOlvaneAPI::addText(const QString &text, qreal x, qreal y, int size, const QString &font, bool bold,
                                bool italic)
{
    OvGraphicsScene *scene = workScene();
    // Needs both a scene to write to and that scene being the active one. The shorter forms pass
    // through here and so share the test.
    if (!finite(x, y) || !scene || !isOnActiveScene())
        return;
    // No size given: the board's default, as for any new text.
    scene->addFormattedText(text, QPointF(x, y), size > 0 ? size : 0, font, bold, italic);
}

void OvWidgetOlvaneAPI::addText(const QString &text, qreal x, qreal y, int size, const QString &font, bool bold)
{
    addText(text, x, y, size, font, bold, false);
}

void OvWidgetOlvaneAPI::addText(const QString &text, qreal x, qreal y, int size, const QString &font)
{
    addText(text, x, y, size, font, false, false);
}

void OvWidgetOlvaneAPI::addText(const QString &text, qreal x, qreal y, int size)
{
    addText(text, x, y, size, QString(), false, false);
}

void OvWidgetOlvaneAPI::addText(const QString &text, qreal x, qreal y)
{
    // The -1 stands for no size given; the full form turns it, like any size below 1, into 0.
    addText(text, x, y, -1, QString(), false, false);
}

void OvWidgetOlvaneAPI::returnStatus(const QString &method, const QString &status)
{
    // The three texts are filled in by one arg call, so a percent sign followed by a digit in the
    // script's own words is not replaced in turn.
    OvBoardServices::instance()->showMessage(
        tr("%0 called (method=%1, status=%2)").arg(QStringLiteral("returnStatus"), method, status), false);
}

// Accepts the call from a script and leaves everything unchanged, as does response below.
void OvWidgetOlvaneAPI::usedMethods(const QStringList &) {}

void OvWidgetOlvaneAPI::response(bool) {}

void OvWidgetOlvaneAPI::sendFileMetadata(const QString &xml)
{
    // Text of a widget's script, read as carefully as a page of a document.
    if (xml.size() > maximumMetadataLength) {
        qWarning() << "file metadata of a widget refused: longer than" << maximumMetadataLength << "characters";
        return;
    }
    QDomDocument document;
    QString error;
    // Parses into the document only within the helper's bounds; on failure nothing is displayed
    // and the reason goes to the log.
    if (!setBoundedDomContent(document, xml, false, &error)) {
        qWarning() << "file metadata of a widget refused:" << error;
        return;
    }
    // Sorted by key, not in the order of the XML, and a key that occurs twice keeps its last
    // value.
    QMap<QString, QString> metadata;
    const QDomNodeList nodes = document.documentElement().childNodes();
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement entry = nodes.at(i).toElement();
        // Children of the root that are no elements, such as comments or text between the entries,
        // are passed over.
        if (entry.isNull())
            continue;
        // A missing key or value element reads as an empty text, so an entry without a value is
        // still shown under its key.
        metadata.insert(entry.firstChildElement(QStringLiteral("key")).text(),
                        entry.firstChildElement(QStringLiteral("value")).text());
    }
    OvBoardServices::instance()->displayMetadata(metadata);
}

void OvWidgetOlvaneAPI::enableDropOnWidget(bool enable)
{
    if (mWidget)
        mWidget->setAcceptDrops(enable);
}

void OvWidgetOlvaneAPI::enableDropOnWidget()
{
    enableDropOnWidget(true);
}

bool OvWidgetOlvaneAPI::isDropableData(const QMimeData *mimeData) const
{
    if (!mimeData)
        return false;
    QString fileName;
    // HTML is looked at first, in the same order as in ProcessDropEvent. If it holds no address
    // the drop is refused, even if the data also lists URLs.
    if (mimeData->hasHtml())
        fileName = urlFromHtml(mimeData->html());
    else if (mimeData->hasUrls() && !mimeData->urls().isEmpty())
        fileName = mimeData->urls().first().toLocalFile();
    if (fileName.isEmpty())
        return false;
    return isSupportedContentType(OvFileSystemUtils::mimeTypeFromFileName(fileName));
}

void OvWidgetOlvaneAPI::callDropHook(const QString &filePath, const QString &contentType)
{
    // The hook needs a live page. The script also tests for widget.ondrop itself, so a page
    // without one ignores the drop quietly.
    if (!mWidget || !mWidget->page() || !mWidget->page()->mainFrame())
        return;
    mWidget->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("if(widget && widget.ondrop) { widget.ondrop('") + toJavaScriptStringContent(filePath)
        + QStringLiteral("', '") + toJavaScriptStringContent(contentType) + QStringLiteral("');}"));
}

// Replaces the dropped data with the XML text from createMimeText before the page sees the event.
// A local file is copied into the widget's storage and reported as ready at once; an address found
// in HTML is queued, reported as not ready, and delivered by the replay in onDownloadFinished.
void OvWidgetOlvaneAPI::ProcessDropEvent(QGraphicsSceneDragDropEvent *event)
{
    // The replayed event already carries the finished text. Handling it here again would overwrite
    // that with a new, unready one.
    if (!event || !event->mimeData() || mReplayingDrop)
        return;
    auto prepared = std::make_unique<QMimeData>();
    QString destination;
    QString contentType;
    bool ready = false;
    qCDebug(lcWeb) << "possible actions" << event->possibleActions();

    const QMimeData *dropped = event->mimeData();
    if (dropped->hasHtml()) {
        const QString address = urlFromHtml(dropped->html());
        if (!address.isEmpty()) {
            sDownloadFileDesc request;
            request.destination = 2;
            request.modal = true;
            request.sourceUrl = address;
            request.name = QFileInfo(QUrl(address).path()).fileName();
            // The drop point is kept in the coordinates of the scene's first view, because
            // onDownloadFinished maps it back through that view. The item position serves only
            // when there is no view.
            QPointF viewPoint = event->pos();
            const QList<QGraphicsView *> views = mWidget && mWidget->QGraphicsItem::scene()
                ? mWidget->QGraphicsItem::scene()->views()
                : QList<QGraphicsView *>();
            if (!views.isEmpty())
                viewPoint = views.first()->mapFromScene(event->scenePos());
            request.dropPoint = viewPoint.toPoint();
            request.dropActions = event->possibleActions();
            request.dropMouseButtons = event->buttons();
            request.dropModifiers = event->modifiers();
            // Only a positive id is remembered; without it onDownloadFinished would take the
            // finished download for someone else's.
            const int id = OvBoardServices::instance()->queueDownload(request);
            if (id > 0)
                addDownloadId(id);
        }
    } else if (dropped->hasUrls() && !dropped->urls().isEmpty()) {
        const QUrl url = dropped->urls().first();
        const QString text = url.toString();
        // Addresses that are not local are left alone here, so the page is told that nothing is
        // ready.
        if (text.startsWith(QLatin1String("file://")) || text.startsWith(QLatin1Char('/'))) {
            const QString source = url.isLocalFile() ? url.toLocalFile() : text;
            contentType = OvFileSystemUtils::mimeTypeFromFileName(source);
            if (isSupportedContentType(contentType) && mWidget) {
                // A fresh UUID names the copy, so dropping two files of the same name does not
                // make them collide; the ending is kept because the type is judged by it.
                destination = objectsPath() + QUuid::createUuid().toString() + QLatin1Char('.')
                    + OvFileSystemUtils::extension(source);
                if (!OvFileSystemUtils::copyFile(source, destination, false)) {
                    qCDebug(lcWeb) << "can't copy from" << source << "to" << destination;
                    // Leaves before the hook runs and before the event's data is exchanged, so the
                    // script is not told of a file that was not stored.
                    return;
                }
                ready = true;
            }
        }
    }

    const QString mimeText = createMimeText(ready, contentType, destination);
    if (!mWidget || !mWidget->isKind16LibraryEntry())
        prepared->setData(QStringLiteral("text/plain"), mimeText.toLatin1());
    // Also called when nothing is ready, then with an empty path, so a script's ondrop must expect
    // that. The path is relative to the storage folder, which lets the page load it from its own
    // place.
    callDropHook(pathInStorageFolder(destination), contentType);
    // The event keeps only a pointer. Moving the unique_ptr into the member transfers ownership
    // without moving the object, so the pointer stays good after this method returns, until the
    // next drop replaces the data.
    event->setMimeData(prepared.get());
    mDropMimeData = std::move(prepared);
}

bool OvWidgetOlvaneAPI::isDarkBackground()
{
    // Asks the active scene, not the object's own, so a widget on another page gets the visible
    // board's answer.
    OvGraphicsScene *scene = OvBoardServices::instance()->activeScene();
    return scene && scene->isDarkBackground();
}

QString OvWidgetOlvaneAPI::packageFolder() const
{
    if (!mWidget || !mWidget->page() || !mWidget->page()->mainFrame())
        return QString();
    const QUrl page = mWidget->page()->mainFrame()->url();
    // A page loaded from the network has no package, which is what makes mayPlace and removeFile
    // refuse it.
    if (!page.isLocalFile())
        return QString();
    const QStringList components = page.toLocalFile().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString &component : components) {
        folder += component + QLatin1Char('/');
        // Returns the outermost matching folder, with its slash: a page at
        // "/lib/Clock.wgt/html/index.html" gives "/lib/Clock.wgt/". A local page outside such a
        // folder gives an empty text.
        if (component.contains(QLatin1String(".wgt")))
            return folder;
    }
    return QString();
}

bool OvWidgetOlvaneAPI::removeFile(const QString &path)
{
    const QString package = packageFolder();
    if (package.isEmpty())
        return false;
    QString file = package;
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : components) {
        // Dots are dropped rather than followed, so "../img/./a.png" means "img/a.png" inside the
        // package.
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            continue;
        file += component + QLatin1Char('/');
    }
    // Takes off the slash the loop, or the package path itself, left at the end.
    file.chop(1);
    // A link inside the package must not lead the deletion out of it.
    const QString canonicalPackage = QFileInfo(package).canonicalFilePath();
    // Empty for a file that does not exist, which ends in false. An empty path yields the package
    // folder itself, and that fails the test too, because the file must lie below the folder's
    // slash.
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    if (canonicalPackage.isEmpty() || canonicalFile.isEmpty()
        || !canonicalFile.startsWith(canonicalPackage + QLatin1Char('/')))
        return false;
    return QFile::remove(canonicalFile);
}

void OvWidgetOlvaneAPI::onDownloadFinished(bool success, sDownloadFileDesc request, QByteArray data)
{
    // Every instance hears of every download; ids that this one did not queue are ignored.
    if (!takeDownloadId(request.id))
        return;
    if (!success) {
        qCDebug(lcWeb) << "can't download the whole data. An error occured";
        return;
    }
    const QString contentType = request.contentTypeHeader;
    if (!isSupportedContentType(contentType))
        qCDebug(lcWeb) << "actions for mime type" << contentType << "are not supported";
    // The widget may have been removed while the download ran, and with it the storage folder and
    // the target of the replay.
    if (!mWidget)
        return;

    const QString objects = objectsPath();
    // Creates missing parent folders too and succeeds when the folder is already there, so it can
    // run before each file.
    if (!QDir().mkpath(objects)) {
        qCDebug(lcWeb) << "can't create objects directory path. Check the permissions";
        return;
    }
    // The ending follows the type the server stated, not the name in the address, which may have
    // no ending at all.
    const QString destination = objects + QUuid::createUuid().toString() + QLatin1Char('.')
        + OvFileSystemUtils::fileExtensionFromMimeType(contentType);
    OvSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcWeb) << "can't open" << destination << "for wrighting";
        return;
    }
    if (file.write(data) != data.size() || !file.commit())
        qCDebug(lcWeb) << "can't implement data writing";

    QGraphicsScene *scene = mWidget->QGraphicsItem::scene();
    QPointF scenePoint = request.dropPoint;
    // Reverses the mapping made at the drop. The view may have scrolled or zoomed in between, so
    // the point is where that spot of the view lies now.
    if (scene && !scene->views().isEmpty())
        scenePoint = scene->views().first()->mapToScene(request.dropPoint);
    const QPoint itemPoint = mWidget->mapFromScene(scenePoint).toPoint();

    // May live on the stack because sendEvent delivers synchronously; both events are done with it
    // before it goes out of scope.
    QMimeData mimeData;
    mimeData.setData(QStringLiteral("text/plain"), createMimeText(true, contentType, destination).toLatin1());
    // Makes ProcessDropEvent return at once for the events sent below. It has to be cleared after
    // the loop, or later real drops would be ignored.
    mReplayingDrop = true;
    // A move precedes the drop, as in a real drag, so the widget gets the position before the data
    // is released on it.
    for (const QEvent::Type type : {QEvent::GraphicsSceneDragMove, QEvent::GraphicsSceneDrop}) {
        QGraphicsSceneDragDropEvent event(type);
        event.setPos(itemPoint);
        event.setScenePos(mWidget->mapToScene(itemPoint));
        event.setPossibleActions(request.dropActions);
        event.setProposedAction(Qt::CopyAction);
        event.setButtons(request.dropMouseButtons);
        // Buttons, modifiers and allowed actions are those of the user's original drop, carried
        // through the download request, so the page sees the drop as it was made.
        event.setModifiers(request.dropModifiers);
        event.setMimeData(&mimeData);
        if (scene)
            scene->sendEvent(mWidget, &event);
        event.acceptProposedAction();
    }
    mReplayingDrop = false;
}
