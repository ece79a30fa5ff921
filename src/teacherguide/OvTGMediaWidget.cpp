/*
 * Shows one media of the guide, a sound, film, picture or web package, in one of two modes. An
 * entry being edited starts as a drop area; a drop or saved attributes set the path, and
 * createWorkWidget() then picks the display by mime type and adds a title field. A presentation is
 * built straight from a relative path, has no title and takes no drops, but can be dragged out.
 * Only a fresh drop is copied into the document; loading and moving raise mIsInitializing so that
 * the stored media is used as it is.
 */
#include "teacherguide/OvTGMediaWidget.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvMediaWidget.h"
#include "storage/OvPersistenceManager.h"
#include "teacherguide/OvDraggableWeb.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/OvTeacherGuideObjects.h"
#include "teacherguide/sTeacherGuideElement.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QDebug>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebSettings>

namespace {

const QString titleAttribute = QStringLiteral("title");
const QString relativePathAttribute = QStringLiteral("relativePath");
const QString mediaTypeAttribute = QStringLiteral("mediaType");

} // namespace

OvTGMediaWidget::OvTGMediaWidget(QTreeWidgetItem *item, QWidget *parent, const char *name)
    : QStackedWidget(parent)
    , mItem(item)
{
    setObjectName(QString::fromLatin1(name));
    mDropLabel = new QLabel(this);
    mDropLabel->setObjectName(QStringLiteral("OvTGMediaDropMeLabel"));
    mDropLabel->setText(tr("drop media here ..."));
    mDropLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The first page of the stack; createWorkWidget() adds the media as another page and makes
    // that one current.
    addWidget(mDropLabel);
    setAcceptDrops(true);
    setMinimumHeight(250);
}

OvTGMediaWidget::OvTGMediaWidget(const QString &relativePath, QTreeWidgetItem *item, QWidget *parent,
                                 bool forceFlash, const char *name)
    : QStackedWidget(parent)
    , mItem(item)
    , mIsPresentation(true)
{
    setObjectName(QString::fromLatin1(name));
    // Page files come with documents from anywhere: only what lies in the
    // guide's own folder is shown.
    mMediaPath = OvTeacherGuideObjects::containedPath(documentFolder(), relativePath);
    setAcceptDrops(false);
    // mIsPresentation is already true from the initialiser list, so this call stores nothing and
    // builds no title field.
    createWorkWidget(forceFlash);
    setFixedHeight(200);
}

QString OvTGMediaWidget::documentFolder()
{
    // Asked anew at each call, so the folder follows the selected document; it is empty when none
    // is selected.
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    return document ? document->persistencePath() : QString();
}

void OvTGMediaWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // The guide stores a copy: the source keeps its file.
    event->setDropAction(Qt::CopyAction);
    // Accepted whatever is dragged; the content is judged only after the drop, in
    // takeDroppedMedia().
    event->accept();
}

void OvTGMediaWidget::dropEvent(QDropEvent *event)
{
    takeDroppedMedia(event->mimeData());
    // Answered as a copy, so that the source never deletes what it gave.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void OvTGMediaWidget::takeDroppedMedia(const QMimeData *data)
{
    if (!data) {
        qCDebug(lcTeacherGuide) << "No mime data present";
    } else if (data->hasText()) {
        // A file manager drops a file address as text too: it stays as it is.
        const QString text = data->text().trimmed();
        mMediaPath = text.startsWith(QLatin1String("file://")) ? text : QUrl::fromLocalFile(text).toString();
    } else if (data->hasUrls() && !data->urls().isEmpty()) {
        mMediaPath = data->urls().first().toString();
    } else if (data->hasImage()) {
        qCDebug(lcTeacherGuide) << "Not yet implemented";
    }
    if (mMediaPath.startsWith(QLatin1String("file:///")) && !mMediaPath.startsWith(QLatin1String("file:smb://"))) {
        createWorkWidget(false);
        return;
    }
    if (OvApplication::mainWindow)
        OvApplication::mainWindow->information(tr("Drag and drop"),
                                               tr("The currect action is not supported. The teacher bar is design to "
                                                  "work only with media stored locally."));
}

void OvTGMediaWidget::createWorkWidget(bool forceFlash)
{
    const QString mime = OvFileSystemUtils::mimeTypeFromFileName(mMediaPath);
    OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    // True only for a fresh drop. In the other cases the media lies in the guide's folder already,
    // and storing it again would leave a second copy.
    const bool store = !mIsPresentation && !mIsInitializing;
    OvPersistenceManager *storage = OvPersistenceManager::instance();
    if (mime.contains(QLatin1String("audio")) || mime.contains(QLatin1String("video"))) {
        const bool audio = mime.contains(QLatin1String("audio"));
        mMediaType = audio ? QStringLiteral("audio") : QStringLiteral("movie");
        // The copy's path replaces the source's, so the player and saveData() both work with the
        // file in the document.
        if (store)
            mMediaPath = storage->addFileToTeacherGuideObjects(document, mMediaPath);
        mPlayer = new OvMediaWidget(audio ? OvMediaWidget::Audio : OvMediaWidget::Video, nullptr, "OvMediaWidget");
        mPlayer->setFile(mMediaPath);
    } else if (mime.contains(QLatin1String("image"))) {
        mMediaType = QStringLiteral("image");
        if (store)
            mMediaPath = storage->addFileToTeacherGuideObjects(document, mMediaPath);
        mPictureLabel = new QLabel;
        const QImage picture = OvFileSystemUtils::readPicture(OvFileSystemUtils::removeLocalFilePrefix(mMediaPath));
        // Scaling by height keeps the proportions: a picture twice as wide as high becomes twice
        // mediaHeight wide. An unreadable picture leaves the label empty, but the entry is still
        // built.
        if (!picture.isNull())
            mPictureLabel->setPixmap(QPixmap::fromImage(picture).scaledToHeight(mediaHeight, Qt::FastTransformation));
    } else if ((mime.contains(QLatin1String("widget")) && !forceFlash)
               || mime.contains(QLatin1String("x-shockwave-flash")) || forceFlash) {
        // A widget type without forceFlash is "w3c"; a widget type with it, or a Flash type, is
        // "flash". Audio, video and image types were dealt with above and never look at
        // forceFlash.
        const bool flash = !(mime.contains(QLatin1String("widget")) && !forceFlash);
        mMediaType = flash ? QStringLiteral("flash") : QStringLiteral("w3c");
        // A widget package is a directory and is copied whole, while a Flash file gets a wrapper
        // package written around it. In both cases mMediaPath names the stored package afterwards.
        if (store && !flash) {
            mMediaPath = storage->addDirectoryToTeacherGuideObjects(document, mMediaPath);
        } else if (store) {
            // Without a document there is no folder to write to, and the path ends up empty.
            const QString folder = document ? storage->teacherGuideObjectsPath(document) : QString();
            QDir().mkpath(folder);
            mMediaPath = folder.isEmpty() ? QString()
                                          : OvGraphicsW3CWidgetItem::writePluginWrapperWidget(
                                                mMediaPath, QDir(folder), mime, QSize(100, 100),
                                                QUuid::createUuid().toString());
            qCDebug(lcTeacherGuide) << mMediaPath;
        }
        mWebView = new OvDraggableWeb(mMediaPath);
        mWebView->setAcceptDrops(false);
        // Packages come with documents from anywhere: they get what a widget
        // needs to run, not Java nor the clipboard.
        QWebSettings *settings = mWebView->settings();
        settings->setAttribute(QWebSettings::JavaEnabled, false);
        settings->setAttribute(QWebSettings::PluginsEnabled, true);
        settings->setAttribute(QWebSettings::LocalStorageEnabled, true);
        settings->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, true);
        settings->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, true);
        settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebSettings::DnsPrefetchEnabled, true);
        // Called after the settings, so that they are in force when the page first runs.
        loadStartPage();
    } else {
        // Nothing is built for other types: mTitle stays null, and saveData() then has no element
        // to give.
        qCDebug(lcTeacherGuide) << "createWorkWidget mime type not handled" << mime;
        return;
    }

    // An entry holds one media, so further drops are refused once it has one.
    setAcceptDrops(false);
    mWorkWidget = new QWidget(this);
    mMediaLayout = new QHBoxLayout;
    if (mIsPresentation) {
        mWorkWidget->setLayout(mMediaLayout);
    } else {
        mLayout = new QVBoxLayout(mWorkWidget);
        // The title field gets the tree item too, so that the row grows with the title.
        mTitle = new OvTGAdaptableText(mItem, mWorkWidget);
        mTitle->setPlaceholder(tr("Type title here..."));
        // Connected after the placeholder is set, which would otherwise count as an edit.
        connect(mTitle, &QTextEdit::textChanged, this, &OvTGMediaWidget::changed);
        mLayout->addWidget(mTitle);
        mLayout->addLayout(mMediaLayout);
    }
    mMediaLayout->addStretch(1);
    // The branch taken above has set one of these three pointers, and that one is the display.
    QWidget *display = mPictureLabel ? static_cast<QWidget *>(mPictureLabel)
                                     : mPlayer ? static_cast<QWidget *>(mPlayer) : mWebView;
    display->setFixedHeight(mediaHeight);
    display->setParent(mWorkWidget);
    mMediaLayout->addWidget(display);
    // setParent() hides a widget, so the web view is shown again explicitly.
    if (display == mWebView)
        mWebView->show();
    mMediaLayout->addStretch(1);
    addWidget(mWorkWidget);
    setCurrentWidget(mWorkWidget);
    mWorkWidget->show();
    // Comes last, when title and media are in place, so a receiver that saves at once gets a
    // complete element.
    if (store)
        emit changed();
}

void OvTGMediaWidget::loadStartPage()
{
    if (!mWebView)
        return;
    // Only a start page inside the document's guide folder is loaded.
    const QString folder = documentFolder();
    // The path is made relative to the document first, so that containedPath() can check it like
    // one read from a page.
    const QString package = OvTeacherGuideObjects::relativePath(folder, mMediaPath);
    QString start = OvTeacherGuideObjects::containedPath(folder, package + QStringLiteral("/index.htm"));
    // "index.htm" is tried first and "index.html" only when that file does not exist.
    if (!start.isEmpty() && !QFileInfo::exists(start))
        start = OvTeacherGuideObjects::containedPath(folder, package + QStringLiteral("/index.html"));
    // The package is tested as well, because an empty one would leave just "/index.htm" as the
    // path to look for.
    if (start.isEmpty() || package.isEmpty()) {
        qWarning() << "guide widget outside the document not shown:" << mMediaPath;
        return;
    }
    mWebView->load(QUrl::fromLocalFile(start));
}

void OvTGMediaWidget::showEvent(QShowEvent *event)
{
    QStackedWidget::showEvent(event);
    // hideEvent() replaced the page, so the widget starts afresh from its start page whenever it
    // is shown again.
    if (mWebView)
        loadStartPage();
}

void OvTGMediaWidget::hideEvent(QHideEvent *event)
{
    // The frozen page stops what the widget runs while it is not seen.
    if (mWebView)
        mWebView->page()->mainFrame()->setContent(OvGraphicsWidgetItem::freezedWidgetPage().toLatin1());
    QStackedWidget::hideEvent(event);
}

void OvTGMediaWidget::mousePressEvent(QMouseEvent *event)
{
    // While editing, a press starts no drag; ignoring it passes it on to the parent widget.
    if (!mIsPresentation) {
        event->ignore();
        return;
    }
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(mMediaPath)});
    drag->setMimeData(data);
    // exec() returns only when the drag has ended; the drag object owns the data given to it.
    drag->exec(Qt::MoveAction);
    event->accept();
}

void OvTGMediaWidget::loadElement(const QMap<QString, QString> &attributes)
{
    // Raised before createWorkWidget(), which would otherwise store the media again and announce a
    // change.
    mIsInitializing = true;
    setAcceptDrops(false);
    mMediaPath = OvTeacherGuideObjects::containedPath(documentFolder(), attributes.value(relativePathAttribute));
    // The saved type decides about Flash, since what was stored is a wrapper package and no longer
    // the Flash file itself.
    createWorkWidget(attributes.value(mediaTypeAttribute).contains(QLatin1String("flash")));
    setFixedHeight(200);
    // The title field exists only if createWorkWidget() knew the media's type, so it is filled
    // afterwards and only when present.
    if (mTitle)
        mTitle->loadText(attributes.value(titleAttribute));
    mIsInitializing = false;
}

sTeacherGuideElement *OvTGMediaWidget::saveData()
{
    // An entry without media has no title field and nothing to save; OvTGEntries::collect() leaves
    // out the null.
    if (!mTitle)
        return nullptr;
    auto *element = new sTeacherGuideElement;
    element->name = QStringLiteral("media");
    element->attributes.insert(titleAttribute, mTitle->enteredText());
    // Saved relative to the document folder, so the entry still finds its media when the document
    // lies elsewhere.
    element->attributes.insert(relativePathAttribute,
                               OvTeacherGuideObjects::relativePath(documentFolder(), mMediaPath));
    element->attributes.insert(mediaTypeAttribute, mMediaType);
    return element;
}

OvTGMediaWidget *OvTGMediaWidget::makeCopy()
{
    auto *copy = new OvTGMediaWidget(mItem);
    copy->mMediaPath = mMediaPath;
    // The moved entry shows the media already stored; it is not stored again.
    copy->mIsInitializing = true;
    // Passes on the type found for the original, so a wrapped Flash file stays "flash" and is not
    // taken for a plain widget.
    copy->createWorkWidget(mMediaType.toLower() == QLatin1String("flash"));
    copy->mIsInitializing = false;
    if (copy->mTitle && mTitle)
        copy->mTitle->setPlainText(mTitle->enteredText());
    return copy;
}

void OvTGMediaWidget::deleteStoredMedia()
{
    const QString folder = documentFolder();
    // Removal works with a path relative to the document folder, while mMediaPath is kept in the
    // form the displays load.
    OvTeacherGuideObjects::remove(folder, OvTeacherGuideObjects::relativePath(folder, mMediaPath));
}

void OvTGMediaWidget::onUpButton()
{
    // The stored media is left in place, because the copy goes on showing the same path.
    OvTGEntryRow::move(mItem, makeCopy(), true);
}

void OvTGMediaWidget::onDownButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), false);
}

void OvTGMediaWidget::onClose()
{
    // Done while the entry still has its path; removing the row takes this widget out of the tree.
    deleteStoredMedia();
    OvTGEntryRow::remove(mItem);
}

