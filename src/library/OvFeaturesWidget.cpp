/*
 * Joins the parts of the library palette: the path bar, the central widget with its pages, the
 * action bar and the controller that does the work on the elements. A click in either list ends in
 * currentSelected, which opens a folder, a bookmark or an element's properties and sets the action
 * bar to match. Action bar requests arrive as slots, which gather the elements concerned, pass
 * them to the controller and mostly refresh the models afterwards. Results of the search page and
 * finished downloads come in by signals from the board controller and the download manager.
 */
#include "library/OvFeaturesWidget.h"

#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesListView.h"
#include "library/OvFeaturesMimeData.h"
#include "library/OvFeaturesModel.h"
#include "library/OvFeaturesNavigatorWidget.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "browser/OvDownloadHttpFile.h"
#include "browser/OvDownloadManager.h"
#include "web/OvWebController.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QVBoxLayout>

namespace {

// A web address as the search page gives it: only the web is fetched.
QUrl webAddress(const QString &text)
{
    // The text is parsed as an already percent-encoded address. Anything but a web address becomes
    // an empty QUrl, which callers test with isEmpty.
    const QUrl url = QUrl::fromEncoded(text.toUtf8());
    return OvFeaturesWidget::isWebAddress(url) ? url : QUrl();
}

} // namespace

// Both list views are handed to the controller before the root folder is shown at the end, because
// showing a folder goes through the controller.
OvFeaturesWidget::OvFeaturesWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mController(new OvFeaturesController(this))
    , mLayout(new QVBoxLayout(this))
    , mPathList(new OvFeaturesListView(this, OvFeaturesController::pathListName.toLatin1().constData()))
    , mCentralWidget(new OvFeaturesCentralWidget(this))
    , mActionBar(new OvFeaturesActionBar(mController, this))
{
    mName = QStringLiteral("FeaturesWidget");
    mVisibleState = true;
    setStyleSheet(QStringLiteral("background-color: #FFFFFF; border: none;"));
    setAcceptDrops(true);

    mLayout->setContentsMargins(2, 0, 2, 2);
    mController->assignPathListView(mPathList);
    mController->assignFeaturesListView(mCentralWidget->listView());
    // The slider gets the stored number as it is; the list gets it held between the smallest and
    // the largest thumbnail, so an odd value in the settings cannot give it a size outside that
    // range.
    const int thumbnailSize = OvSettings::settings()->featureSliderPosition->get().toInt();
    mCentralWidget->setSliderPosition(thumbnailSize);
    // The list takes the stored size even when the slider stood there already.
    mCentralWidget->listView()->thumbnailSizeChanged(
        qBound(OvFeaturesNavigatorWidget::smallestThumbnail, thumbnailSize, OvFeaturesNavigatorWidget::largestThumbnail));
    mCentralWidget->setStyleSheet(QStringLiteral("border-radius: 2px;"));
    mActionBar->setStyleSheet(QStringLiteral("border-radius: 2px;"));
    mLayout->addWidget(mPathList);
    mLayout->addWidget(mCentralWidget);
    mLayout->addWidget(mActionBar);

    OvFeaturesListView *list = mCentralWidget->listView();
    connect(list, &OvFeaturesListView::restoreFeature, mController, &OvFeaturesController::restoreFeature);
    // The path bar's clicks go to the same slot further down; currentSelected tells the two lists
    // apart by the sender's object name.
    connect(list, &QListView::clicked, this, &OvFeaturesWidget::currentSelected);
    followListSelection();
    connect(this, &OvFeaturesWidget::sendFileNameList, mCentralWidget, &OvFeaturesCentralWidget::sendFileNameList);
    connect(this, &OvFeaturesWidget::allowNewFolderButton, mActionBar, &OvFeaturesActionBar::allowNewFolderBtn);
    connect(this, &OvFeaturesWidget::allowDeleteButton, mActionBar, &OvFeaturesActionBar::allowDeleteButton);
    connect(mActionBar, &OvFeaturesActionBar::searchElement, this, &OvFeaturesWidget::searchStarted);
    connect(mActionBar, &OvFeaturesActionBar::newFolderToCreate, this, &OvFeaturesWidget::createNewFolder);
    connect(mActionBar, &OvFeaturesActionBar::deleteElements, this, &OvFeaturesWidget::deleteElements);
    connect(mActionBar, &OvFeaturesActionBar::deleteSelectedElements, this,
            &OvFeaturesWidget::deleteSelectedElements);
    connect(mActionBar, &OvFeaturesActionBar::addToFavorite, this, &OvFeaturesWidget::addToFavorite);
    connect(mActionBar, &OvFeaturesActionBar::removeFromFavorite, this, &OvFeaturesWidget::removeFromFavorite);
    connect(mActionBar, &OvFeaturesActionBar::addElementsToFavorite, this, &OvFeaturesWidget::addElementsToFavorite);
    connect(mActionBar, &OvFeaturesActionBar::removeElementsFromFavorite, this,
            &OvFeaturesWidget::removeElementsFromFavorite);
    connect(mActionBar, &OvFeaturesActionBar::rescanModel, this, &OvFeaturesWidget::rescanModel);
    connect(mPathList, &QListView::clicked, this, &OvFeaturesWidget::currentSelected);
    if (OvApplication::boardController) {
        connect(OvApplication::boardController, &OvBoardController::displayMetadata, this,
                &OvFeaturesWidget::onDisplayMetadata);
    }
    connect(OvDownloadManager::downloadManager(), &OvDownloadManager::addDownloadedFileToLibrary, this,
            &OvFeaturesWidget::onAddDownloadedFileToLibrary);
    connect(mCentralWidget, &OvFeaturesCentralWidget::lockMainWidget, this, &OvFeaturesWidget::lockIt);
    connect(mCentralWidget, &OvFeaturesCentralWidget::createNewFolderSignal, mController,
            [this](const QString &name) { mController->addNewFolder(name); });
    connect(mController, &OvFeaturesController::scanStarted, mCentralWidget, &OvFeaturesCentralWidget::scanStarted);
    connect(mController, &OvFeaturesController::scanFinished, mCentralWidget, &OvFeaturesCentralWidget::scanFinished);
    connect(mController, &OvFeaturesController::scanStarted, mActionBar, &OvFeaturesActionBar::lockIt);
    connect(mController, &OvFeaturesController::scanFinished, mActionBar, &OvFeaturesActionBar::unlockIt);
    connect(mController, &OvFeaturesController::maxFilesCountEvaluated, mCentralWidget,
            &OvFeaturesCentralWidget::maxFilesCountEvaluated);
    connect(mController, &OvFeaturesController::featuresAddedFromThread, mCentralWidget,
            &OvFeaturesCentralWidget::increaseStatusBarValue);
    connect(mController, &OvFeaturesController::scanCategory, mCentralWidget,
            &OvFeaturesCentralWidget::scanCategory);
    connect(mController, &OvFeaturesController::scanPath, mCentralWidget, &OvFeaturesCentralWidget::scanPath);

    showRootFolder();
    // showFolder leaves the action bar alone, so its first state is set here.
    mActionBar->setCurrentState(OvFeaturesActionBarState::RootView);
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

// The palette is shown in board, web and desktop mode, whatever the page number; in another mode
// it is hidden.
bool OvFeaturesWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const
{
    Q_UNUSED(pageNumber);
    return mode == eOvDockPaletteWidget_BoardMode || mode == eOvDockPaletteWidget_WebMode
        || mode == eOvDockPaletteWidget_DesktopMode;
}

// Accepts http, https and ftp with a host. A local file address or a script address fails by its
// scheme, and "http:" alone fails for want of a host. Bookmarks, search results and their
// thumbnails have to pass this before they are loaded or shown, and it keeps web elements out of
// the favorites.
bool OvFeaturesWidget::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"));
}

// Ties the delete button to the selection model the list has now. A view gets a new selection
// model with a new model, so this has to run again after each change of model. The earlier
// connection is cut first, or a call with the same selection model would leave two; on the first
// call the stored connection is still empty and cutting it does nothing.
void OvFeaturesWidget::followListSelection()
{
    OvFeaturesListView *list = mCentralWidget->listView();
    disconnect(mSelectionConnection);
    if (list->selectionModel()) {
        mSelectionConnection = connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                       &OvFeaturesWidget::processViewSelectionChanged);
    }
    // The selection just attached has reported nothing yet, so the button starts disabled until a
    // change of selection enables it.
    emit allowDeleteButton(false);
}

// Opens a folder on the program's request instead of a click. Unlike currentSelected it neither
// changes the action bar's state nor clears the search text; a caller that needs this has to do
// it, as the constructor does.
void OvFeaturesWidget::showFolder(const OvFeature &element)
{
    mController->setCurrentElement(element);
    mController->siftElements(element.fullVirtualPath());
    mCentralWidget->switchTo(OvFeaturesCentralWidget::ListPage);
}

void OvFeaturesWidget::showRootFolder()
{
    showFolder(mController->rootElement());
}

void OvFeaturesWidget::showBookmarksFolder()
{
    showFolder(mController->bookmarksElement());
}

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

// The controller may give the list another model for a search. The model is compared before and
// after, so the selection is followed anew only when it was really replaced. currentSelected calls
// this with an empty pattern for a click in the path bar.
void OvFeaturesWidget::searchStarted(const QString &pattern)
{
    QAbstractItemModel *before = mCentralWidget->listView()->model();
    mController->searchStarted(pattern, mCentralWidget->listView());
    // Another model, another selection model: the delete button follows it.
    if (mCentralWidget->listView()->model() != before)
        followListSelection();
}

// Handles a click in the path bar or in the content list. It relies on sender() and so is meant to
// run as a slot: a direct call finds no view name, logs a warning and goes on with an empty one.
void OvFeaturesWidget::currentSelected(const QModelIndex &index)
{
    if (!index.isValid()) {
        qWarning() << "SLOT:currentSelected, invalid index catched";
        return;
    }
    const QObject *view = sender();
    const QString viewName = view ? view->objectName() : QString();
    if (viewName.isEmpty())
        qWarning() << "incorrect sender";
    else if (viewName == OvFeaturesController::pathListName)
        searchStarted(QString());

    // An index belongs to the model of the view it came from, so the controller needs the view's
    // name to find the element. The result is held as a copy: its name can still be shown below
    // when the library has just dropped the element.
    const OvFeature element = mController->getFeature(index, viewName);
    // Checked before anything is opened, so a click on an element that has vanished leaves the
    // current folder and the page as they were.
    if (mController->forgetIfMissing(element)) {
        showModeMessage(tr("%1 is no longer on the disk; the library does not list it any more.")
                            .arg(element.displayName()));
        return;
    }
    if (element.isFolder()) {
        // Folders inside the trash are not opened.
        if (element.isInTrash() && element.type() != OvFeatureElementType::Trash)
            return;
        // Only the folder branch changes the current element; a bookmark or a content element
        // leaves it as it was. The list page set here is the default for folders, and the search
        // folder replaces it in the switch below.
        mController->setCurrentElement(element);
        mController->siftElements(element.fullVirtualPath());
        mCentralWidget->switchTo(OvFeaturesCentralWidget::ListPage);
        switch (element.type()) {
        case OvFeatureElementType::Favorites:
            mActionBar->setCurrentState(OvFeaturesActionBarState::FavoritesView);
            break;
        case OvFeatureElementType::Trash:
            mActionBar->setCurrentState(OvFeaturesActionBarState::TrashView);
            break;
        case OvFeatureElementType::Search:
            // A click in the content list passes the element to the search page; one in the path
            // bar only brings the page to the front. Neither changes the action bar's state.
            if (viewName == OvFeaturesController::featureListName)
                mCentralWidget->showElement(element, OvFeaturesCentralWidget::SearchPage);
            else
                mCentralWidget->switchTo(OvFeaturesCentralWidget::SearchPage);
            break;
        default:
            // The root is told from other folders by comparing elements, since its type has no
            // case of its own here.
            mActionBar->setCurrentState(element == mController->rootElement()
                                            ? OvFeaturesActionBarState::RootView
                                            : OvFeaturesActionBarState::FolderView);
            break;
        }
    } else if (element.type() == OvFeatureElementType::Bookmark) {
        // The address goes to the web controller; the palette keeps its page and the action bar
        // its state.
        openBookmark(element);
    } else {
        mCentralWidget->showElement(element, OvFeaturesCentralWidget::PropertiesPage);
        mActionBar->setCurrentState(OvFeaturesActionBarState::ElementView);
    }
    // Reached after folders, bookmarks and content alike, but not after the early returns for a
    // missing element or a folder inside the trash. The new folder button is judged last, once the
    // current element is settled.
    mActionBar->clearSearchText();
    emit allowNewFolderButton(mController->newFolderAllowed());
}

// Reads the address from the bookmark's file and loads it in the web controller. Without a web
// controller nothing is loaded and no message appears.
void OvFeaturesWidget::openBookmark(const OvFeature &element)
{
    const QString path = element.fullPath().toLocalFile();
    QByteArray bytes;
    // A bookmark holds one address; anything longer is not one.
    if (!OvFileSystemUtils::readRegularFile(path, 64 * 1024, bytes)) {
        qWarning() << "failed to read file named " << path;
        return;
    }
    // Trimming takes off a line end after the address. fromUserInput completes a bare host name to
    // an http address, but also turns an absolute file path into a file address, so the web check
    // has to come after it.
    const QUrl address = QUrl::fromUserInput(QString::fromUtf8(bytes).trimmed());
    if (!isWebAddress(address)) {
        qWarning().noquote() << "The bookmark" << path << "holds no web address; it is not opened.";
        showModeMessage(tr("The bookmark does not lead to a web page."));
        return;
    }
    if (OvApplication::webController)
        OvApplication::webController->loadUrl(address);
}

// Only opens the dialog and sends it the names in the current folder. The folder is made later,
// when the central widget's createNewFolderSignal brings the chosen name to the controller.
void OvFeaturesWidget::createNewFolder()
{
    if (!mController->newFolderAllowed())
        return;
    mCentralWidget->showAdditionalData(OvFeaturesCentralWidget::NewFolderDialog, OvFeaturesCentralWidget::Modal);
    emit sendFileNameList(mController->currentFolderNames());
}

// Shows the message where the user is: on the board in board mode, through the web controller in
// any other mode. Without an application controller the board is assumed, and if the controller
// chosen is absent the message is dropped.
void OvFeaturesWidget::showModeMessage(const QString &message) const
{
    const OvApplicationController *application = OvApplication::applicationController;
    const bool board = !application || application->mainMode() == OvApplicationController::Board;
    if (board && OvApplication::boardController)
        OvApplication::boardController->showMessage(message, false);
    else if (!board && OvApplication::webController)
        OvApplication::webController->showMessage(message, false);
}

// Deletes the elements of a drag. What is already in the trash is removed for good, the rest moves
// to the trash, so one drop can do both; the last element then decides the wording. A null payload
// counts as empty and ends without a message.
void OvFeaturesWidget::deleteElements(const OvFeaturesMimeData *payload)
{
    const QList<OvFeature> elements = payload ? payload->features() : QList<OvFeature>();
    if (elements.isEmpty())
        return;
    const bool many = elements.size() >= 2;
    QString message;
    for (const OvFeature &element : elements) {
        if (element.isInTrash()) {
            // The trash entry goes first, then the files it stands for.
            mController->unregisterTrashedItem(element);
            mController->deleteItemFiles(element.fullPath());
            message = many ? tr("Elements succesfuly deleted.") : tr("Element succesfuly deleted.");
        } else {
            mController->moveToTrash(element, false);
            message = many ? tr("Elements succesfuly moved to trash.") : tr("Element succesfuly moved to trash.");
        }
    }
    // Once after the loop, so that many elements cost one refresh.
    mController->refreshModels();
    showModeMessage(message);
}

void OvFeaturesWidget::deleteSelectedElements()
{
    OvFeaturesListView *list = mCentralWidget->listView();
    const QModelIndexList indexes = list->selectionModel() ? list->selectionModel()->selectedIndexes()
                                                           : QModelIndexList();
    // All elements are copied out before the first one is touched: deleting or moving changes the
    // model's rows, and the plain indexes of the selection would no longer be valid.
    QList<OvFeature> elements;
    for (const QModelIndex &index : indexes)
        elements << mController->getFeature(index, OvFeaturesController::featureListName);
    const bool many = elements.size() >= 2;
    QString message;
    for (const OvFeature &element : qAsConst(elements)) {
        if (!element.isDeletable())
            continue;
        if (element.isInTrash()) {
            mController->deleteItem(element);
            message = many ? tr("Elements succesfuly deleted.") : tr("Element succesfuly deleted.");
        } else {
            mController->moveToTrash(element, true);
            message = many ? tr("Elements succesfuly moved to trash.") : tr("Element succesfuly moved to trash.");
        }
    }
    mController->refreshModels();
    showModeMessage(message);
}

void OvFeaturesWidget::rescanModel()
{
    mController->rescanModel();
}

// While the central widget asks for the lock, the action bar and the path bar are disabled as a
// whole. The central widget is locked except for its additional part, where the new folder dialog
// is shown, so that the dialog can still be answered.
void OvFeaturesWidget::lockIt(bool lock)
{
    mActionBar->setEnabled(!lock);
    mPathList->setEnabled(!lock);
    mCentralWidget->setLockedExcludingAdditional(lock);
}

void OvFeaturesWidget::processViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    Q_UNUSED(deselected);
    const QModelIndexList indexes = selected.indexes();
    bool deletable = !indexes.isEmpty();
    for (const QModelIndex &index : indexes) {
        // The element is read through the model's role, which a filter proxy passes on from its
        // source, so this works with whichever model the list shows. One element that is not
        // deletable is enough to disable the button.
        if (!index.data(OvFeaturesModel::FeatureRole).value<OvFeature>().isDeletable())
            deletable = false;
    }
    emit allowDeleteButton(deletable);
}

// Takes the addresses of a drag, where addElementsToFavorite takes what is shown or selected. A
// payload that is null or has no addresses changes nothing.
void OvFeaturesWidget::addToFavorite(const OvFeaturesMimeData *payload)
{
    if (!payload || !payload->hasUrls())
        return;
    const QList<QUrl> urls = payload->urls();
    for (const QUrl &url : urls)
        mController->addToFavorite(url);
    mController->refreshModels();
}

void OvFeaturesWidget::removeFromFavorite(const OvFeaturesMimeData *payload)
{
    if (!payload || !payload->hasUrls())
        return;
    const QList<QUrl> urls = payload->urls();
    for (const QUrl &url : urls)
        mController->removeFromFavorite(url, false);
}

// Works on the element of the properties page or on the selection of the list page; on another
// page nothing is added and only the refresh runs.
void OvFeaturesWidget::addElementsToFavorite()
{
    if (mCentralWidget->currentView() == OvFeaturesCentralWidget::PropertiesPage) {
        const OvFeature element = mCentralWidget->currentFeature();
        // A result of the search page has a web address as its full path and no file in the
        // library, so it cannot become a favorite; an element without a path is passed over too.
        if (!element.fullPath().isEmpty() && !isWebAddress(element.fullPath()))
            mController->addToFavorite(element.fullPath());
    } else if (mCentralWidget->currentView() == OvFeaturesCentralWidget::ListPage) {
        OvFeaturesListView *list = mCentralWidget->listView();
        const QModelIndexList indexes = list->selectionModel() ? list->selectionModel()->selectedIndexes()
                                                               : QModelIndexList();
        for (const QModelIndex &index : indexes) {
            const OvFeature element = mController->getFeature(index, OvFeaturesController::featureListName);
            // Plain folders in the selection are skipped, the other elements are added.
            if (element.type() != OvFeatureElementType::Folder)
                mController->addToFavorite(element.fullPath());
        }
    }
    mController->refreshModels();
}

void OvFeaturesWidget::removeElementsFromFavorite()
{
    OvFeaturesListView *list = mCentralWidget->listView();
    const QModelIndexList indexes = list->selectionModel() ? list->selectionModel()->selectedIndexes()
                                                           : QModelIndexList();
    // The addresses are gathered before the first removal, because removing a favorite can change
    // the list's rows and make the selected indexes invalid.
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes)
        urls << mController->getFeature(index, OvFeaturesController::featureListName).fullPath();
    for (const QUrl &url : qAsConst(urls))
        mController->removeFromFavorite(url, true);
    mController->refreshModels();
}

// Shows a result of the search page on the properties page. The element is built here from the
// metadata and only displayed; nothing is added to the library at this point.
void OvFeaturesWidget::onDisplayMetadata(const QMap<QString, QString> &metadata)
{
    // Only web addresses are results: a page's script names anything.
    const QUrl address = webAddress(metadata.value(QStringLiteral("Url")));
    if (address.isEmpty()) {
        // The text comes from a web page and may be of any length, so only its first 200
        // characters are logged.
        qWarning().noquote() << "The library's search page sent a result without a web address:"
                             << metadata.value(QStringLiteral("Url")).left(200);
        return;
    }
    // No thumbnail at all is normal and passes in silence. One that is not a web address is logged
    // and skipped, and the result is still shown, with the picture of its kind.
    const QString thumbnailText = metadata.value(QStringLiteral("thumbnailUrl"));
    const QUrl thumbnailAddress = webAddress(thumbnailText);
    if (!thumbnailText.isEmpty() && thumbnailAddress.isEmpty())
        qWarning().noquote() << "The library's search page sent a thumbnail that is no web address; none is fetched.";

    QMap<QString, QString> amended = metadata;
    const QString title = metadata.value(QStringLiteral("Title"));
    // The suffix comes from the address's path, so a query after it does not count. With a path
    // ending in "apollo.mp4" the title "Moon landing" becomes "Moon landing.mp4", while "moon.mp4"
    // stays as it is.
    const QString suffix = QFileInfo(address.path()).suffix();
    if (QFileInfo(title).suffix().isEmpty() && !suffix.isEmpty())
        amended.insert(QStringLiteral("Title"), title + QLatin1Char('.') + suffix);

    QString picture = QStringLiteral(":images/libpalette/notFound.png");
    // The kind is judged by the file name in the address alone, without a request to the server.
    // Videos, sounds and Flash have their own icons; any other kind keeps the picture set above.
    switch (OvFileSystemUtils::mimeTypeClass(OvFileSystemUtils::mimeTypeFromFileName(address.fileName()))) {
    case OvMimeType::Video:
        picture = QStringLiteral(":images/libpalette/movieIcon.svg");
        break;
    case OvMimeType::Audio:
        picture = QStringLiteral(":images/libpalette/soundIcon.svg");
        break;
    case OvMimeType::Flash:
        picture = QStringLiteral(":images/libpalette/FlashIcon.svg");
        break;
    default:
        break;
    }
    // A result with a thumbnail shows the loading picture, whatever its kind, until
    // onPreviewLoaded puts the fetched one in its place.
    if (!thumbnailAddress.isEmpty()) {
        picture = QStringLiteral(":/images/libpalette/loading.png");
        // Created for the first thumbnail and kept as a child of the palette, so the signal is
        // connected once and not again for every result.
        if (!mPreviewDownloader) {
            mPreviewDownloader = new OvDownloadHttpFile(0, this);
            connect(mPreviewDownloader, &OvDownloadHttpFile::downloadFinished, this, &OvFeaturesWidget::onPreviewLoaded);
        }
        mPreviewDownloader->get(thumbnailAddress, QPointF(0, 0), QSize(), false);
    }
    OvFeature element(QStringLiteral("/root"), QImage(picture), QString(), address, OvFeatureElementType::Item,
                      OvFeature::AllPermissions, QString(QLatin1String("")));
    // The metadata set is the amended copy, so the properties page gets the title with its suffix.
    element.setMetadata(amended);
    mCentralWidget->showElement(element, OvFeaturesCentralWidget::PropertiesPage);
    mActionBar->setCurrentState(OvFeaturesActionBarState::ElementView);
}

// Replaces the loading picture on the properties page with the thumbnail that onDisplayMetadata
// asked for. Only the bytes are used.
void OvFeaturesWidget::onPreviewLoaded(int id, bool success, const QUrl &sourceUrl, const QUrl &contentUrl,
                                       const QString &contentType, const QByteArray &data, const QPointF &position,
                                       const QSize &size, bool isBackground)
{
    Q_UNUSED(id);
    Q_UNUSED(success);
    Q_UNUSED(sourceUrl);
    Q_UNUSED(contentUrl);
    Q_UNUSED(contentType);
    Q_UNUSED(position);
    Q_UNUSED(size);
    Q_UNUSED(isBackground);
    // QImage recognizes the format from the data itself, so the content type is not needed.
    const QPixmap preview = QPixmap::fromImage(QImage::fromData(data));
    mCentralWidget->setPropertiesPixmap(preview);
    mCentralWidget->setPropertiesThumbnail(preview);
}

void OvFeaturesWidget::onAddDownloadedFileToLibrary(bool success, const QUrl &sourceUrl, const QString &contentType,
                                                    const QByteArray &data, const QString &title)
{
    // A failed download was told to the user by the download queue.
    if (!success)
        return;
    // The controller receives the bytes with their source, type and title; the refresh comes after
    // it.
    mController->addDownloadedFile(sourceUrl, data, contentType, title);
    mController->refreshModels();
}
