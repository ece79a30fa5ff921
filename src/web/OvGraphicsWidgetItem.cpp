/*
 * Shows a widget's web page as a board item that can be moved, resized and frozen. A subclass
 * first supplies the package's folder, start page, flags and sizes, and calls loadMainHtml() and
 * initialize(). From then on signals drive it: a cleared window object brings the scripts and the
 * script object into the page, and the first layout sets mLoaded, which hides the loading label
 * and lets paint() draw on screen. Mouse, hover, wheel and drop events are shared out between the
 * page, the delegate and script hooks. mFrozen and mSnapshot decide whether the live page or a
 * stored picture is drawn.
 */
#include "web/OvGraphicsWidgetItem.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvW3CWidgetConfigReader.h"
#include "web/OvRoundedBackgroundEffect.h"
#include "web/OvGraphicsWidgetItemDelegate.h"
#include "web/OvWebPage.h"
#include "web/OvWidgetOlvaneAPI.h"
#include "web/OvWidgetPackage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebPage>
#include <QWidget>

#include <cmath>
#include <QStyleOptionGraphicsItem>

// Sets up only what does not depend on the package; flags, sizes and start page are unknown here,
// so the work that needs them waits for initialize() and the setters.
OvGraphicsWidgetItem::OvGraphicsWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : QGraphicsWebView(parent)
    , mWidgetUrl(widgetUrl)
{
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    setPage(createWidgetPage(this));
    auto *delegate = new OvGraphicsWidgetItemDelegate(this);
    setDelegate(delegate);
    delegate->createControls();
    setUuid(QUuid::createUuid());
}

OvGraphicsWidgetItem::~OvGraphicsWidgetItem()
{
    // The page goes with the web view's own destructor and still reports its
    // load then, when nothing of this widget is left to hear it.
    if (QWebPage *webPage = page()) {
        // The frame and the page are separate senders, each with its own connections to this item,
        // so both have to be cut.
        webPage->mainFrame()->disconnect(this);
        webPage->disconnect(this);
    }
    // Removes the item's connections to itself, such as the one from loadFinished, which the web
    // view could still emit while its own destructor runs.
    disconnect(this, nullptr, this, nullptr);
}

namespace {

const QString loadingText = QStringLiteral("Loading ...");

} // namespace

void OvGraphicsWidgetItem::initialize()
{
    setAcceptHoverEvents(true);
    OvGraphicsItemDelegate *itemDelegate = delegate();
    // Needs setPackageFlags() to have run; otherwise the frame keeps the mode it was created with.
    if (mResizable && itemDelegate && itemDelegate->frame())
        itemDelegate->frame()->setOperationMode(OvGraphicsDelegateFrame::ResizeItem);
    QWebPage *webPage = page();
    QPalette transparentBase = webPage->palette();
    // With a transparent base the board shows through wherever the page paints no background of
    // its own.
    transparentBase.setBrush(QPalette::Base, Qt::transparent);
    webPage->setPalette(transparentBase);
    // The page no longer follows clicked links by itself but reports them, and the handler below
    // loads them into this same view.
    webPage->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(webPage, &QWebPage::linkClicked, this, [this](const QUrl &url) { load(url); });
    // A script asking for a new window geometry gets only the size; the position is ignored. Going
    // through resize() keeps the size within the widget's limits.
    connect(webPage, &QWebPage::geometryChangeRequested, this,
            [this](const QRect &rect) { resize(QSizeF(rect.size())); });
    connect(this, &QGraphicsWebView::loadFinished, this, [this](bool ok) {
        mLoadFailed = !ok;
        update();
    });
    connect(webPage->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &OvGraphicsWidgetItem::javaScriptWindowObjectCleared);
    // The first layout is enough to have something to draw, so the label goes away here and does
    // not wait for slow images or scripts to finish loading.
    connect(webPage->mainFrame(), &QWebFrame::initialLayoutCompleted, this, [this] {
        mLoaded = true;
        if (mLoadingIndicator)
            mLoadingIndicator->hide();
        update();
    });
    connect(OvBoardServices::instance(), &OvBoardServices::backgroundChanged, this,
            &OvGraphicsWidgetItem::sendJSChangeBackgroundEvent);
}

OvWebPage *OvGraphicsWidgetItem::createWidgetPage(QObject *parent) const
{
    // A widget is code from a web page or a downloaded package: it reads
    // local files only inside its package (none before the package is
    // known), and loads the rest through the program's network layer.
    auto *widgetPage = new OvWebPage(parent);
    // Without a shared manager the page keeps the one it makes for itself.
    if (QNetworkAccessManager *manager = OvBoardServices::instance()->networkAccessManager())
        widgetPage->setNetworkAccessManager(manager);
    // The constructor calls this while mPackageFolder is still empty; setStartFile() confines the
    // page again once the folder is known.
    widgetPage->confineLocalFiles(mPackageFolder, {freezedWidgetFilePath()});
    // It keeps its data but reaches no plug-in and no clipboard.
    QWebSettings *settings = widgetPage->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, true);
    settings->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, true);
    return widgetPage;
}

// Decides which pages receive the script objects: the start page itself, files inside the package,
// or, for a start page on a server, pages of the same scheme, host and port.
bool OvGraphicsWidgetItem::isOwnPage(const QUrl &url) const
{
    if (!mStartFileUrl.isValid() || !url.isValid())
        return false;
    // Query and fragment are dropped from both addresses, so "index.html?lang=en#top" still counts
    // as "index.html".
    const QUrl page = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    if (page == mStartFileUrl.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery))
        return true;
    if (mStartFileUrl.isLocalFile()) {
        if (!page.isLocalFile() || mPackageFolder.isEmpty())
            return false;
        // The canonical path resolves links and ".." steps, so a path that only looks as if it
        // were inside does not pass. For a file that does not exist it is empty, and the test
        // fails.
        const QString path = QFileInfo(page.toLocalFile()).canonicalFilePath();
        // The added slash stops a neighbour with a longer name from matching: "/w/a.wgt2/x.html"
        // starts with "/w/a.wgt" but not with "/w/a.wgt/".
        return path.startsWith(mPackageFolder + QLatin1Char('/'));
    }
    // A port not written in the address counts as -1, so an address that spells out its default
    // port differs from one that leaves it out.
    return page.scheme() == mStartFileUrl.scheme() && page.host() == mStartFileUrl.host()
        && page.port(-1) == mStartFileUrl.port(-1);
}

void OvGraphicsWidgetItem::javaScriptWindowObjectCleared()
{
    QWebFrame *frame = page() ? page()->mainFrame() : nullptr;
    if (!frame || !isOwnPage(frame->url()))
        return;
    // Runs before "pelorin" is added below, so on a freshly cleared window these scripts cannot
    // use that object while they are being evaluated.
    injectInlineJavaScript();
    // Kept for the item's lifetime and handed to each newly cleared window again. Until the first
    // own page it stays null, which dropEvent() allows for.
    if (!mOlvaneApi)
        mOlvaneApi = new OvWidgetOlvaneAPI(nullptr, this, this);
    frame->addToJavaScriptWindowObject(QStringLiteral("pelorin"), mOlvaneApi);
}

void OvGraphicsWidgetItem::injectInlineJavaScript()
{
    // Evaluated in list order, so a later script can build on what an earlier one defined.
    const QStringList scripts = OvBoardServices::instance()->widgetInlineJavaScripts();
    for (const QString &script : scripts)
        runHook(script);
}

void OvGraphicsWidgetItem::loadMainHtml()
{
    // Until the next first layout paint() draws no live page on screen, so the old content does
    // not linger as if it were current.
    mLoaded = false;
    // A package without a start page shows nothing rather than a page from
    // elsewhere.
    if (mStartFileUrl.isValid())
        load(mStartFileUrl);
    placeLoadingIndicator();
}

void OvGraphicsWidgetItem::showLoadingIndicator()
{
    // Makes no label while the item is outside a scene, hence the null test that follows.
    placeLoadingIndicator();
    if (mLoadingIndicator && !mLoaded)
        mLoadingIndicator->show();
}

void OvGraphicsWidgetItem::placeLoadingIndicator()
{
    if (!mLoadingIndicator) {
        // A load started during construction usually ends here, because the item is not in a scene
        // yet; the label is then made by a later call.
        if (!QGraphicsWebView::scene())
            return;
        auto *label = new QLabel(loadingText);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        const QRect textBounds = label->fontMetrics().boundingRect(loadingText);
        // Five pixels of margin on each side, as the text is centred.
        label->setFixedSize(textBounds.width() + 10, textBounds.height() + 10);
        // The proxy is a child of this item and owns the label set into it, so both go when the
        // item goes.
        mLoadingIndicator = new QGraphicsProxyWidget(this);
        mLoadingIndicator->setWidget(label);
        mLoadingIndicator->setGraphicsEffect(new OvRoundedBackgroundEffect);
    }
    const QRectF bounds = boundingRect();
    const QSizeF indicator = mLoadingIndicator->size();
    // Centred in the bounding rectangle, whose top may lie below 0. For bounds 300 wide and 241
    // high with top 59, an 80 by 20 label lands at x = (300 - 80) / 2 = 110 and y = 59 + 110.5,
    // cut to 169.
    mLoadingIndicator->setPos((bounds.width() - indicator.width()) / 2,
                              int(bounds.top() + (bounds.height() - indicator.height()) / 2));
    mLoadingIndicator->setVisible(!mLoaded);
}

// Runs the script at once in whatever page the main frame holds and drops its result; without a
// page it does nothing.
void OvGraphicsWidgetItem::runHook(const QString &script)
{
    if (QWebPage *webPage = page())
        if (QWebFrame *frame = webPage->mainFrame())
            frame->evaluateJavaScript(script);
}

// The handler is called only when the page has put one on its "widget" object; the other sendJS
// methods follow the same pattern.
void OvGraphicsWidgetItem::sendJSChangeBackgroundEvent()
{
    runHook(QStringLiteral("if(widget && widget.onChangeBackground) { widget.onChangeBackground();}"));
}

void OvGraphicsWidgetItem::sendJSClickEvent()
{
    runHook(QStringLiteral("if(widget && widget.onClick) { widget.onClick();}"));
}

void OvGraphicsWidgetItem::sendJSEnterEvent()
{
    runHook(QStringLiteral("if(widget && widget.onenter) { widget.onenter();}"));
}

void OvGraphicsWidgetItem::sendJSLeaveEvent()
{
    runHook(QStringLiteral("if(widget && widget.onleave) { widget.onleave();}"));
}

void OvGraphicsWidgetItem::sendJSRemoveEvent()
{
    runHook(QStringLiteral("if(widget && widget.onremove) { widget.onremove();}"));
}

void OvGraphicsWidgetItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // In a scene of another class nothing is drawn at all.
    const OvGraphicsScene *boardScene = qobject_cast<OvGraphicsScene *>(QGraphicsWebView::scene());
    if (!boardScene)
        return;
    // A frozen widget is the picture it was frozen with, whatever its page
    // does since.
    if (mFrozen && !mSnapshot.isNull()) {
        drawSnapshot(painter);
        return;
    }
    // Before its first layout a page would show a blank box on the board.
    if (!mLoaded && boardScene->renderTarget() == OvGraphicsScene::Screen)
        return;
    // An export to PDF uses the stored picture, not the live page, so takeSnapshot() has to be
    // called beforehand; without a picture nothing appears.
    if (boardScene->renderTarget() == OvGraphicsScene::PdfExport) {
        drawSnapshot(painter);
        return;
    }
    QGraphicsWebView::paint(painter, option, widget);
}

// The second case stretches: a 200 by 150 picture, reduced when it was taken, is drawn at double
// scale on a 400 by 300 widget.
void OvGraphicsWidgetItem::drawSnapshot(QPainter *painter) const
{
    // A snapshot of its own size draws as it is; a bounded one fills the
    // widget's box.
    if (mSnapshot.size() == size().toSize())
        painter->drawPixmap(0, 0, mSnapshot);
    else
        painter->drawPixmap(QRectF(QPointF(0, 0), size()), mSnapshot, QRectF(mSnapshot.rect()));
}

bool OvGraphicsWidgetItem::event(QEvent *event)
{
    // Caught before the web view's own handling, so the page sees no moves while the item is
    // dragged. mMoving is true only after a left press that the page did not take.
    if (mMoving && event->type() == QEvent::GraphicsSceneMouseMove) {
        auto *move = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (move->buttons() & Qt::LeftButton) {
            // Moves by the difference in scene coordinates, since the item's own coordinates
            // travel with it. From position (100, 100), a pointer going from (150, 150) to (160,
            // 155) gives (110, 105).
            setPos(pos() + move->scenePos() - mLastScenePosition);
            mLastScenePosition = move->scenePos();
            event->accept();
            return true;
        }
    }
    // An accepted override makes the key arrive as an ordinary key press for the page instead of
    // setting off a shortcut of the program.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return QGraphicsWebView::event(event);
}

void OvGraphicsWidgetItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // When the delegate does not take the press, the selection is made here.
    if (!delegateTakesMousePress(event))
        setSelected(true);
    // Cleared first so that the flag, read after the web view has handled the press, tells whether
    // the page took it.
    event->ignore();
    QGraphicsWebView::mousePressEvent(event);
    mMoving = !event->isAccepted() && event->button() == Qt::LeftButton;
    mLastScenePosition = event->scenePos();
    // Accepted in the end whatever the page did: the scene sends the following moves and the
    // release only to the item that accepted the press.
    event->accept();
}

void OvGraphicsWidgetItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (mOlvaneApi)
        mOlvaneApi->ProcessDropEvent(event);
    QGraphicsWebView::dropEvent(event);
}

void OvGraphicsWidgetItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Ends a drag. The click hook below runs on every release, including one that finishes a drag.
    mMoving = false;
    sendJSClickEvent();
    delegateMouseRelease(event);
    QGraphicsWebView::mouseReleaseEvent(event);
}

void OvGraphicsWidgetItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // The page's hook runs first, then the delegate, then the web view; hoverLeaveEvent() keeps
    // the same order.
    sendJSEnterEvent();
    if (OvGraphicsItemDelegate *itemDelegate = delegate())
        itemDelegate->hoverEnterEvent(event);
    QGraphicsWebView::hoverEnterEvent(event);
}

void OvGraphicsWidgetItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    sendJSLeaveEvent();
    if (OvGraphicsItemDelegate *itemDelegate = delegate())
        itemDelegate->hoverLeaveEvent(event);
    QGraphicsWebView::hoverLeaveEvent(event);
}

void OvGraphicsWidgetItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    OvGraphicsItemDelegate *itemDelegate = delegate();
    // The page scrolls only when the delegate answers true. The event is then accepted regardless
    // of what the page made of it, so it does not travel on to items underneath.
    if (itemDelegate && itemDelegate->wheelEvent(event)) {
        QGraphicsWebView::wheelEvent(event);
        event->accept();
    }
}

// Answers 1 for an Apple widget, 0 for a W3C widget and 2 for everything else.
int OvGraphicsWidgetItem::widgetType(const QUrl &packageUrl)
{
    const QString mimeType = OvFileSystemUtils::mimeTypeFromFileName(packageUrl.toString());
    if (mimeType == QLatin1String("application/vnd.apple-widget"))
        return 1;
    if (mimeType == QLatin1String("application/widget"))
        return 0;
    return 2;
}

// Takes name and version from "config.xml", or from "Info.plist" when the first cannot be read. A
// readable but malformed "config.xml" does not lead on to the second file; the name just stays
// empty. "Clock" with version "1.2" gives "Clock 1.2".
QString OvGraphicsWidgetItem::widgetName(const QUrl &packageUrl)
{
    const QString folder = packageUrl.toLocalFile();
    QString name;
    QString version;
    QByteArray text;
    QDomDocument document;
    if (OvFileSystemUtils::readRegularFile(folder + QStringLiteral("/config.xml"),
                                           OvW3CWidgetConfigReader::maximumConfigBytes, text)) {
        if (setBoundedDomContent(document, text, false)) {
            const QDomElement widget = document.firstChildElement(QStringLiteral("widget"));
            name = widget.firstChildElement(QStringLiteral("name")).text();
            version = widget.attribute(QStringLiteral("version"));
        }
    } else if (OvFileSystemUtils::readRegularFile(folder + QStringLiteral("/Info.plist"),
                                                  OvW3CWidgetConfigReader::maximumConfigBytes, text)
               && setBoundedDomContent(document, text, false)) {
        const QDomNodeList entries = document.firstChildElement(QStringLiteral("plist"))
                                         .firstChildElement(QStringLiteral("dict"))
                                         .childNodes();
        // A property list's dictionary holds keys and values as neighbouring siblings, so each
        // node is looked at together with the one after it. Stepping by one also tries value and
        // key pairs, which do no harm unless a value equals one of the two key names. Starting
        // from i + 1 < count keeps an empty dictionary out.
        for (int i = 0; i + 1 < entries.count(); ++i) {
            const QDomElement key = entries.item(i).toElement();
            const QDomElement value = entries.item(i + 1).toElement();
            // Comments and other nodes that are not elements turn into null elements and are
            // passed over.
            if (key.isNull() || value.isNull())
                continue;
            if (key.text() == QLatin1String("CFBundleDisplayName"))
                name = value.text();
            else if (key.text() == QLatin1String("CFBundleShortVersionString"))
                version = value.text();
        }
    }
    // A version alone is not enough: without a name the result is empty.
    if (name.isEmpty())
        return QString();
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

QString OvGraphicsWidgetItem::iconFilePath(const QUrl &packageUrl)
{
    const QString folder = packageUrl.toLocalFile();
    // The first match wins, so an SVG icon is preferred over the bitmap ones. "Icon.png" is listed
    // apart because file names may be case-sensitive.
    for (const char *candidate : {"icon.svg", "icon.ico", "icon.png", "icon.gif", "Icon.png"}) {
        const QString icon = OvWidgetPackage::fileInside(folder, QLatin1String(candidate));
        if (!icon.isEmpty())
            return icon;
    }
    // A picture built into the program, so callers get a path even for a package without an icon.
    return QStringLiteral(":/images/defaultWidgetIcon.png");
}

QString OvGraphicsWidgetItem::freezedWidgetFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/etc/") + QStringLiteral("freezedWidgetWrapper.html");
}

// The text is read from disk once and then kept for the rest of the run. A file that opens but is
// empty is not kept, so the next call reads it again.
QString OvGraphicsWidgetItem::freezedWidgetPage()
{
    static QString page;
    if (!page.isNull())
        return page;
    const QString path = freezedWidgetFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCDebug(lcWeb) << "can't open wrapper file " + path;
        page = QStringLiteral("");
        return page;
    }
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty()) {
        qCDebug(lcWeb) << "content of " + path + "is empty";
        return QString();
    }
    page = text;
    return page;
}

void OvGraphicsWidgetItem::setPreference(const QString &key, const QString &value)
{
    storeEntry(mPreferences, key, value);
}

void OvGraphicsWidgetItem::setDatastoreEntry(const QString &key, const QString &value)
{
    storeEntry(mDatastoreEntries, key, value);
}

// Shared by preferences and datastore. Storing the value already there changes nothing, so a page
// that writes its settings on every load does not mark the board as modified.
void OvGraphicsWidgetItem::storeEntry(QMap<QString, QString> &entries, const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    // Looked up with an iterator, so a missing key differs from one with an empty value: a new key
    // with an empty value is still stored.
    const auto found = entries.constFind(key);
    if (found != entries.constEnd() && found.value() == value)
        return;
    entries.insert(key, value);
    // While the item is outside a board scene the entry is stored without marking anything.
    if (OvGraphicsScene *boardScene = scene())
        boardScene->setModified(true);
}

void OvGraphicsWidgetItem::setRoles(int contentRoles, int toolRoles)
{
    mContentRoles = contentRoles;
    mToolRoles = toolRoles;
}

void OvGraphicsWidgetItem::setStartFile(const QString &packageFolder, const QString &startFile,
                                        const QUrl &startFileUrl)
{
    // The canonical path carries no trailing slash, which isOwnPage() relies on when it adds one.
    // It is empty for a folder that does not exist, and then only the start page itself can count
    // as an own page.
    mPackageFolder = QDir(packageFolder).canonicalPath();
    mStartFile = startFile;
    mStartFileUrl = startFileUrl;
    // The frozen widget's placeholder page is the board's, shown in the
    // widget's view.
    if (auto *widgetPage = qobject_cast<OvWebPage *>(page()))
        widgetPage->confineLocalFiles(mPackageFolder, {freezedWidgetFilePath()});
}

void OvGraphicsWidgetItem::setPackageFlags(bool resizable, bool freezable)
{
    mResizable = resizable;
    mFreezable = freezable;
}

void OvGraphicsWidgetItem::setPackageSizes(const QSize &packageNominal, const QSize &packageMinimum)
{
    // A package says what it likes: a widget still fits on a page.
    const auto bounded = [](const QSize &size) {
        // An invalid size, with a negative side, passes through unchanged; only valid ones are cut
        // to the limit.
        return size.isValid() ? size.boundedTo(QSize(maximumSide, maximumSide)) : size;
    };
    const QSize nominal = bounded(packageNominal);
    mNominalSize = nominal;
    mMinimumSize = bounded(packageMinimum);
    // Minimum and maximum are both the nominal size, which pins the widget until resize() moves
    // the maximum.
    setMinimumSize(nominal);
    setMaximumSize(nominal);
    // Names the web view's method on purpose: this class's resize() would mark the board as
    // modified and return early when the size is unchanged.
    QGraphicsWebView::resize(nominal);
    if (QWebPage *webPage = page())
        webPage->setViewportSize(nominal);
}

void OvGraphicsWidgetItem::resize(const QSizeF &requested)
{
    const QSizeF current = size();
    // Without this, a page that keeps asking for the size it already has would mark the board as
    // modified each time.
    if (qFuzzyCompare(requested.width(), current.width()) && qFuzzyCompare(requested.height(), current.height()))
        return;
    // Sizes come from page files too: none is larger than a page shows.
    const auto side = [](qreal requestedSide, int least) {
        // Infinity and "not a number" become 0 and are then lifted to the minimum by the bound
        // below.
        const qreal finite = std::isfinite(requestedSide) ? requestedSide : 0.0;
        // The inner bound keeps the lower limit within 0 and maximumSide, since qBound() needs its
        // minimum not to exceed its maximum.
        return qBound(qreal(qBound(0, least, maximumSide)), finite, qreal(maximumSide));
    };
    const QSizeF layoutSize(side(requested.width(), mMinimumSize.width()),
                            side(requested.height(), mMinimumSize.height()));
    if (QWebPage *webPage = page())
        webPage->setViewportSize(layoutSize.toSize());
    // The nominal size is the smallest the widget itself gets; the page may
    // still lay out smaller, down to the package minimum.
    const QSizeF newSize = layoutSize.expandedTo(minimumSize());
    // Has to come before the resize: the maximum still holds the previous size and would stop the
    // widget from growing.
    setMaximumSize(newSize);
    QGraphicsWebView::resize(newSize);
    if (OvGraphicsItemDelegate *itemDelegate = delegate())
        itemDelegate->positionHandles();
    if (OvGraphicsScene *boardScene = scene())
        boardScene->setModified(true);
}

QPixmap OvGraphicsWidgetItem::takeSnapshot()
{
    // A frozen widget keeps its picture, so a later call cannot replace it with what the page
    // shows by now.
    if (mFrozen && !mSnapshot.isNull())
        return mSnapshot;
    const QSize itemSize = size().toSize();
    // A pixmap without area cannot be painted on, so an empty widget gives one transparent pixel.
    QSize pictureSize = itemSize.isEmpty() ? QSize(1, 1) : itemSize;
    qreal scale = 1;
    // Multiplied in 64 bits, as the product of two int sides could overflow.
    const qint64 pixels = qint64(pictureSize.width()) * pictureSize.height();
    if (pixels > maximumSnapshotPixels) {
        // The square root is taken because the scale applies to both sides: with four times the
        // allowed pixels it is 0.5, and 8000 by 2000 becomes 4000 by 1000. The qMax() below keeps
        // a very thin widget from rounding down to 0.
        scale = std::sqrt(qreal(maximumSnapshotPixels) / qreal(pixels));
        pictureSize = QSize(qMax(1, int(pictureSize.width() * scale)), qMax(1, int(pictureSize.height() * scale)));
    }
    QPixmap picture(pictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The page is still painted in the widget's own coordinates; the painter shrinks it to fit the
    // reduced picture.
    painter.scale(scale, scale);
    QStyleOptionGraphicsItem option;
    option.exposedRect = QRectF(QPointF(0, 0), size());
    // The live page, whatever the scene renders for.
    QGraphicsWebView::paint(&painter, &option, nullptr);
    // Painting has to be finished before the pixmap is shared with mSnapshot and the caller.
    painter.end();
    mSnapshot = picture;
    return picture;
}

void OvGraphicsWidgetItem::freeze()
{
    // Before its first layout the page has nothing to show: the snapshot a
    // page file gave stays.
    if (mLoaded || mSnapshot.isNull())
        takeSnapshot();
    mFrozen = true;
    update();
}

void OvGraphicsWidgetItem::unFreeze()
{
    // The snapshot stays stored; paint() goes back to the live page because the flag is off.
    mFrozen = false;
    update();
}

void OvGraphicsWidgetItem::clearSource()
{
    // The path helper has the say over what may go: an empty answer leaves the folder alone. A
    // failed deletion is logged and does not stop the snapshot file below from being handled.
    const QString folder = deletableDocumentPath(this, mStorageFolderUrl);
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !OvFileSystemUtils::deleteDir(folder))
        qCDebug(lcWeb) << "cannot delete folder: " << folder;
    const QString snapshotFile = deletableDocumentPath(this, mSnapshotFileUrl);
    if (!snapshotFile.isEmpty() && QFileInfo::exists(snapshotFile) && !OvFileSystemUtils::deleteFile(snapshotFile))
        qCDebug(lcWeb) << "cannot delete file: " << snapshotFile;
}

bool OvGraphicsWidgetItem::isKind16LibraryEntry() const
{
    const QString sourceFile = sourceUrl().toLocalFile();
    // Items whose source is not a local file are ruled out first, so the library is asked only
    // about real paths.
    return !sourceFile.isEmpty() && OvBoardServices::instance()->libraryElementKind(sourceFile) == 16;
}

QRectF OvGraphicsWidgetItem::boundingRect() const
{
    QRectF bounds = QGraphicsWebView::boundingRect();
    // Only the top edge moves: a 300 high item starts 59 lower and is 241 high, with its bottom
    // where it was. Testing the selection first spares the library lookup for selected items.
    if (!isSelected() && isKind16LibraryEntry())
        bounds.setTop(bounds.top() + 59);
    return bounds;
}

// The identifier lives in two places, the item base and the graphics item's data as text, so it
// has to be changed through here to keep them equal.
void OvGraphicsWidgetItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

void OvGraphicsWidgetItem::copyItemParameters(OvItem *copy) const
{
    // A copy of another kind of item is left untouched.
    auto *item = dynamic_cast<OvGraphicsWidgetItem *>(copy);
    if (!item)
        return;
    copyCommonParameters(this, item, true);
}

// Hides the graphics item's own scene() and gives null in a scene of another class as well, so
// callers test the result. Code that accepts any scene calls the web view's version by name.
OvGraphicsScene *OvGraphicsWidgetItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsWebView::scene());
}

QVariant OvGraphicsWidgetItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The bounds of a library widget change with its selection.
    if (change == ItemSelectedChange && isKind16LibraryEntry())
        prepareGeometryChange();
    // The delegate may answer with another value, and that answer, not the original value, is what
    // the web view receives.
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsWebView::itemChange(change, answer);
}
