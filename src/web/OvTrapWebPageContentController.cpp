/*
 * Turns a loaded web page into a list of objects the user can preview, download or link.
 * updateTrapContentFromPage() collects the objects, fillDialog() lists them and asks the oEmbed
 * service about some, and each usable answer adds one more entry later. Choosing an entry runs
 * selectHtmlObject() and preview(); the add slots read the same entry through currentObject() and
 * hand it to the download queue, the board or the library. mObjects and mEntryObjects have to
 * change together, because list positions and object positions differ. showTrapWindow() comes
 * first: without its window the other steps do nothing.
 */
#include "web/OvTrapWebPageContentController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardServices.h"
#include "browser/OvHttpGet.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/WBTrapWebPageContentWindow.h"
#include "browser/WBWebView.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvLineEdit.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvOEmbedParser.h"
#include "web/OvWebController.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QToolTip>
#include <QUrlQuery>
#include <QUuid>
#include <QWebFrame>
#include <QWebSettings>

namespace {

const QString forbiddenNameCharacters = QStringLiteral("<>:\"/\\|?*");
const QString doctype =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
// Becomes the width and height of the whole page's object, and so the size passed on when that
// page is linked to the board.
const QSize wholePageSize(800, 600);
const QSize flashPreviewSize(800, 600);

bool isOEmbedable(const QString &address)
{
    // Without a web controller no address counts as embeddable, so no oEmbed request is sent.
    return OvApplication::webController && OvApplication::webController->isOEmbedable(QUrl(address));
}

QString oEmbedEndpoint()
{
    return OvSettings::settings()->webOEmbedEndpoint->get().toString();
}

// The video site's name, as the addresses of its pages hold it.
QString videoSiteName()
{
    QString host = QUrl(oEmbedEndpoint()).host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

} // namespace

OvTrapWebPageContentController::OvTrapWebPageContentController(QObject *parent, Ui_MainWindow *form)
    : QObject(parent)
    , mParentWidget(qobject_cast<QWidget *>(parent))
    , mForm(form ? form : OvApplication::mainWindow)
{
}

void OvTrapWebPageContentController::showTrapWindow()
{
    if (!mForm)
        return;
    // The window is kept when hidden, so its page is set up once. Should the window be deleted
    // elsewhere, the guarded pointer turns null and the next showing makes and sets up a new one.
    if (!mWindow) {
        mWindow = new WBTrapWebPageContentWindow(this, mParentWidget, mForm);
        QWebPage *page = mWindow->webView()->page();
        // Without this call the page would create a network access manager of its own.
        page->setNetworkAccessManager(OvNetworkAccessManager::defaultAccessManager());
        // Any page of the web comes here: no plug-ins, no Java and no
        // clipboard for its scripts.
        QWebSettings *settings = page->settings();
        settings->setAttribute(QWebSettings::JavaEnabled, false);
        settings->setAttribute(QWebSettings::PluginsEnabled, false);
        settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebSettings::LocalStorageEnabled, true);
        settings->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, true);
        settings->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, true);
        settings->setAttribute(QWebSettings::DnsPrefetchEnabled, true);
    }
    mWindow->show();
    if (OvApplication::webController)
        mWindow->setUrl(OvApplication::webController->currentPageUrl());
}

void OvTrapWebPageContentController::hideTrapWindow()
{
    if (mWindow)
        mWindow->hide();
}

void OvTrapWebPageContentController::updateTrapContentFromPage(QWebFrame *frame)
{
    // A hidden window ignores page changes, so its list stays as it was until a page is reported
    // while the window is visible.
    if (!frame || !mWindow || !mWindow->isVisible())
        return;
    QList<OvWebKitUtils::HtmlObject> objects;
    // The whole page has to be object 0: fillDialog() gives entry 0 its own label and starts its
    // loop at 1, and a lookup in mEntryObjects that finds nothing also yields 0.
    objects << OvWebKitUtils::HtmlObject{frame->baseUrl().toString(),
                                         OvWebKitUtils::wholePageTag,
                                         OvWebKitUtils::nameFromUrl(frame->title()),
                                         QString(),
                                         QString(),
                                         wholePageSize.width(),
                                         wholePageSize.height()};
    objects << OvWebKitUtils::HtmlObject{QString(), OvWebKitUtils::separatorTag, QString(), QString(), QString(), 0, 0};
    // The order of the tags is the order of the entries in the list.
    for (const char *tag : {"audio", "video", "source", "frame", "a", "embed", "link"})
        objects << OvWebKitUtils::objectsInFrameByTag(frame, QLatin1String(tag));

    // The frame belongs to the browser and may go away while the list is shown; the guarded
    // pointer is then null, and users of it test for that.
    mCurrentFrame = frame;
    fillDialog(objects);
    mWindow->applicationNameLineEdit()->setText(frame->title());
    mWindow->setActionsEnabled(true);
    // Entry 0 is current after filling, and a whole page can be linked but not downloaded. This
    // follows setActionsEnabled() so that the two download actions end up disabled.
    setDownloadActionsEnabled(false);
}

void OvTrapWebPageContentController::fillDialog(const QList<OvWebKitUtils::HtmlObject> &objects)
{
    QComboBox *list = mWindow->itemsComboBox();
    // Clearing and filling the list changes its current index. Were the slot still connected, it
    // would start a preview from a half-filled list.
    disconnect(list, SIGNAL(currentIndexChanged(int)), this, SLOT(selectHtmlObject(int)));
    // An answer that came in after this point would add a video of the previous page to the new
    // list. Requests already deleted are null here, and deleting null does nothing.
    for (const QPointer<OvHttpGet> &request : qAsConst(mOEmbedRequests))
        delete request.data();
    mOEmbedRequests.clear();
    mObjects = objects;
    mEntryObjects.clear();
    list->clear();

    list->addItem(tr("Whole page"));
    // List and object positions drift apart because objects of an html type get no entry. With
    // page, separator, html frame and video as objects 0 to 3, the list holds page, separator and
    // video at 0 to 2, and mEntryObjects maps 2 to 3.
    for (int i = 1; i < mObjects.size(); ++i) {
        const OvWebKitUtils::HtmlObject &object = mObjects.at(i);
        if (object.tagName == OvWebKitUtils::separatorTag) {
            list->insertSeparator(list->count());
        } else if (!object.type.contains(QLatin1String("html"))) {
            // The count before adding is the position the new entry will get, so this line must
            // stay ahead of addItem().
            mEntryObjects.insert(list->count(), i);
            list->addItem(object.title);
        }
    }
    // This loop covers all objects, including the page itself and those of an html type left out
    // of the list above, so a video page can still gain an entry through its answer.
    for (const OvWebKitUtils::HtmlObject &object : qAsConst(mObjects)) {
        if (!isOEmbedable(object.source))
            continue;
        auto *request = new OvHttpGet(this);
        // An oEmbed answer is a short description, redirected or not.
        request->setMemoryLimit(OvOEmbedParser::maximumAnswerSize);
        connect(request, &OvHttpGet::downloadFinished, this, &OvTrapWebPageContentController::oEmbedRequestFinished);
        request->get(oEmbedRequestUrl(object.source), QPointF(0, 0), QSize(0, 0), false);
        mOEmbedRequests << request;
    }
    // Connected only now, so filling the list previews nothing; the first preview waits for the
    // user's choice.
    connect(list, SIGNAL(currentIndexChanged(int)), this, SLOT(selectHtmlObject(int)));
}

QUrl OvTrapWebPageContentController::oEmbedRequestUrl(const QString &source)
{
    // The address is a value of the query, encoded whole: its own query and
    // fragment stay its own.
    QUrl request(oEmbedEndpoint());
    QUrlQuery query;
    // A source ending in "?v=1&t=2" goes in as "%3Fv%3D1%26t%3D2", so its "&" cannot start another
    // item of the request's query.
    query.addQueryItem(QStringLiteral("url"), QString::fromLatin1(QUrl::toPercentEncoding(source)));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("xml"));
    // Replaces any query the configured endpoint already has.
    request.setQuery(query);
    return request;
}

QString OvTrapWebPageContentController::sourceOfOEmbedRequest(const QUrl &request)
{
    // Full decoding undoes the encoding of oEmbedRequestUrl(), which gives back the source
    // character for character.
    return QUrlQuery(request).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
}

void OvTrapWebPageContentController::oEmbedRequestFinished(bool success, QUrl url, QString contentType,
                                                           QByteArray data, QPointF pos, QSize size,
                                                           bool isBackground)
{
    Q_UNUSED(contentType);
    Q_UNUSED(pos);
    Q_UNUSED(size);
    Q_UNUSED(isBackground);
    // This comes before the checks below so that failed requests are released too. The request is
    // still emitting its signal, so it may only be deleted later, from the event loop.
    if (auto *request = qobject_cast<OvHttpGet *>(sender())) {
        mOEmbedRequests.removeAll(request);
        request->deleteLater();
    }
    if (!success || !mWindow || data.size() > OvOEmbedParser::maximumAnswerSize)
        return;
    // Unreadable or nested too deep to copy: the answer counts as empty.
    QDomDocument answer;
    setBoundedDomContent(answer, data, false);
    // No table links requests to objects: the address asked about is read back from the URL the
    // signal carries.
    const OvWebKitUtils::HtmlObject object =
        OvWebKitUtils::objectFromOEmbedAnswer(sourceOfOEmbedRequest(url), answer.toString(1));
    // Appending keeps the positions stored in mEntryObjects valid. With five objects and four
    // entries, the new object is number 5 and its entry number 4, so 4 maps to 5.
    mObjects << object;
    QComboBox *list = mWindow->itemsComboBox();
    mEntryObjects.insert(list->count(), mObjects.size() - 1);
    list->addItem(tr("Embed ") + object.title);
}

QString OvTrapWebPageContentController::previewPage(const QString &content)
{
    // The content is inserted as markup, without escaping. Callers that build an element from an
    // address have to escape the address first, as preview() does.
    return doctype + QStringLiteral("<html>") + QStringLiteral("    <head>")
           + QStringLiteral("        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
           + QStringLiteral("    </head>") + QStringLiteral("  <body style=\"background-color: rgb(180,180,180)\">")
           + QStringLiteral("      <div align='center'>") + content + QStringLiteral("        </div>")
           + QStringLiteral("</body>") + QStringLiteral("</html>");
}

void OvTrapWebPageContentController::selectHtmlObject(int index)
{
    if (!mWindow)
        return;
    // An index of -1, which the list reports when nothing is current, matches neither branch and
    // changes nothing.
    if (index == 0) {
        if (!mCurrentFrame)
            return;
        mWindow->webView()->setHtml(OvWebKitUtils::redirectPage(mCurrentFrame->url().toString()), QUrl());
        // The title is read from the document now, so one that a script changed after the list was
        // filled is picked up.
        mWindow->applicationNameLineEdit()->setText(
            mCurrentFrame->evaluateJavaScript(QStringLiteral("window.document.title")).toString().trimmed());
        setDownloadActionsEnabled(false);
    } else if (index >= 1 && index <= mObjects.size()) {
        // The index counts list entries, not objects: if mEntryObjects maps 2 to 3, entry 2
        // previews object 3.
        const OvWebKitUtils::HtmlObject object = mObjects.value(mEntryObjects.value(index));
        preview(object);
        mWindow->applicationNameLineEdit()->setText(object.title);
        // What only has embed code can be linked, not downloaded.
        setDownloadActionsEnabled(object.embedCode.isEmpty());
    }
}

void OvTrapWebPageContentController::preview(const OvWebKitUtils::HtmlObject &object)
{
    qCDebug(lcWeb) << object.source;
    if (!QUrl(object.source).isValid()) {
        qWarning().noquote() << QStringLiteral("invalid URL ") + object.source;
        return;
    }
    // The file name in the address decides first; the type found with the object is used only when
    // the name gives none.
    QString type = OvFileSystemUtils::mimeTypeFromFileName(object.source);
    if (type.isEmpty())
        type = object.type;
    WBWebView *view = mWindow->webView();

    if (type.contains(QLatin1String("x-shockwave-flash"))) {
        // Flash content is shown through a wrapper package written to the temporary folder. When
        // no package results, the view keeps what it showed before.
        const QString package = OvGraphicsW3CWidgetItem::writePluginWrapperWidget(
            object.source, QDir::temp(), type, flashPreviewSize, QUuid::createUuid().toString());
        if (!package.isEmpty())
            view->load(QUrl::fromLocalFile(package + QStringLiteral("/index.htm")));
        return;
    }

    // The address goes into a quoted attribute below. A double quote in it becomes "&quot;" and so
    // cannot end the attribute early.
    const QString source = object.source.toHtmlEscaped();
    QString content;
    // Embed code wins over the type, so an object that has it is shown through it even if its type
    // says image or video.
    if (!object.embedCode.isEmpty()) {
        content = object.embedCode;
    } else if (type.contains(QLatin1String("image"))) {
        content = QStringLiteral("    <img src=\"%1\">").arg(source);
    } else if (type.contains(QLatin1String("video"))) {
        content = QStringLiteral("    <video src=\"%1\" controls=\"controls\">").arg(source);
    } else if (type.contains(QLatin1String("audio"))) {
        content = QStringLiteral("    <audio src=\"%1\" controls=\"controls\">").arg(source);
    } else if (type.contains(QLatin1String("html"))) {
        // A page is loaded in its own right through a redirect, so it must skip the grey frame
        // that previewPage() builds.
        view->setHtml(OvWebKitUtils::redirectPage(object.source), QUrl());
        return;
    } else if (mCurrentFrame && mCurrentFrame->url().toString().contains(videoSiteName())) {
        // The embed code is taken from an element of the listed page. If the page has no such
        // element, the script yields nothing and the content stays empty.
        content = mCurrentFrame->evaluateJavaScript(QStringLiteral("window.document.getElementById('embed_code').value"))
                      .toString();
        // Opaque mode makes the player draw within the page's layers instead of above them:
        // "<embed src='x'></embed>" becomes "<embed src='x' wmode='opaque'></embed>".
        content.replace(QLatin1String("></embed>"), QLatin1String(" wmode='opaque'></embed>"));
    } else {
        // The content stays empty, so the user sees a plain grey page.
        qWarning() << "not supported";
    }
    const QString page = previewPage(content);
    qCDebug(lcWeb) << page;
    view->setHtml(page, QUrl());
}

void OvTrapWebPageContentController::text_Changed(const QString &text)
{
    QString cleaned = text;
    for (const QChar c : forbiddenNameCharacters)
        cleaned.remove(c);
    // A name without forbidden characters ends here, which also stops a repeated call caused by
    // setText() below. "a/b:c" passes once, is set as "abc" and then needs no more cleaning.
    if (cleaned == text || !mWindow)
        return;
    OvLineEdit *field = mWindow->applicationNameLineEdit();
    field->setText(cleaned);
    QString tip = tr("Application name can`t contain any of the following characters:") + QStringLiteral("\r\n      ");
    for (const QChar c : forbiddenNameCharacters)
        tip += c + QStringLiteral(" ");
    // Tool tips are placed in screen coordinates, hence the mapping of the field's top left
    // corner.
    QToolTip::showText(field->mapToGlobal(QPoint(0, 0)), tip);
}

void OvTrapWebPageContentController::text_Edited(const QString &text)
{
    Q_UNUSED(text);
}

void OvTrapWebPageContentController::setDownloadActionsEnabled(bool enabled)
{
    // mForm needs no test: callers get here only with a window, and showTrapWindow() makes none
    // without a form.
    mForm->actionWebTrapToLibrary->setEnabled(enabled);
    mForm->actionWebTrapToCurrentPage->setEnabled(enabled);
}

bool OvTrapWebPageContentController::currentObject(OvWebKitUtils::HtmlObject &object) const
{
    if (!mWindow || !mWindow->isVisible() || mObjects.isEmpty())
        return false;
    // With no current entry the index is -1, which is missing from the map too and yields object
    // 0, the whole page.
    object = mObjects.value(mEntryObjects.value(mWindow->itemsComboBox()->currentIndex()));
    return true;
}

void OvTrapWebPageContentController::addItemToLibrary()
{
    addItem(1);
}

void OvTrapWebPageContentController::addItemToBoard()
{
    addItem(0);
}

void OvTrapWebPageContentController::addItem(int destination)
{
    // The destination goes unchanged into the download request: 1 stands for the library, 0 for
    // the current page.
    OvWebKitUtils::HtmlObject object;
    if (!currentObject(object))
        return;
    // With the actions disabled, a second trigger cannot queue the same download again.
    mWindow->setActionsEnabled(false);
    sDownloadFileDesc request;
    request.destination = destination;
    request.name = mWindow->applicationNameLineEdit()->text();
    request.sourceUrl = object.source;
    request.contentTypeHeader = object.type;
    request.size = QSize(object.width, object.height);
    request.modal = false;
    request.isBackground = false;
    OvBoardServices::instance()->queueDownload(request);
    if (OvApplication::applicationController)
        OvApplication::applicationController->showBoard();
    mWindow->hide();
}

void OvTrapWebPageContentController::addLinkToLibrary()
{
    addLink(true);
}

void OvTrapWebPageContentController::addLinkToBoard()
{
    addLink(false);
}

void OvTrapWebPageContentController::addLink(bool toLibrary)
{
    OvWebKitUtils::HtmlObject object;
    if (!currentObject(object))
        return;
    mWindow->setActionsEnabled(false);
    const QSize size(object.width, object.height);
    const QString name = mWindow->applicationNameLineEdit()->text();
    OvBoardController *board = OvApplication::boardController;
    // The name the user typed serves the library only; a link on the page is made from address,
    // size and embed code.
    if (!toLibrary) {
        if (board)
            board->addLinkToPage(object.source, size, QPointF(), object.embedCode);
    } else if (OvFeaturesWidget *library = board && board->paletteManager() ? board->paletteManager()->featuresWidget()
                                                                             : nullptr) {
        // Entry 0, the whole page, is stored as a bookmark with name and address alone. Other
        // entries become links that also keep size, type and embed code, and only their failure is
        // reported.
        if (mWindow->itemsComboBox()->currentIndex() == 0)
            library->addBookmark(name, object.source);
        else if (!library->addLink(name, object.source, size, object.type, object.embedCode))
            OvBoardServices::instance()->showMessage(tr("The link could not be added to the library."));
    }
    if (OvApplication::applicationController)
        OvApplication::applicationController->showBoard();
    mWindow->hide();
    // Unlike addItem(), this enables the actions again, so they are ready when the window is next
    // shown.
    mWindow->setActionsEnabled(true);
}
