/*
 * Shows one library element at a time, with its picture, its metadata and the buttons that act on
 * it. showElement keeps the element and its picture; resize and show events then scale that
 * picture again to the width of the page. The buttons work on the element kept last: adding to a
 * page and setting a background go to the controller found among the ancestors, while a web result
 * goes to the download manager. The two background buttons tell a short press from a long one,
 * which opens the background palette instead.
 */
#include "library/OvFeatureProperties.h"

#include "app/OvLogging.h"
#include "library/OvFeatureItemButton.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesWidget.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "browser/OvDownloadManager.h"
#include "palettes/OvDraggableThumbnail.h"

#include <QDebug>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int thumbnailWidth = 400;
// Below this width the picture is 40 pixels narrower than the page.
constexpr int narrowPage = 440;

// The picture of an element: its thumbnail, or, for a picture the lists
// read only when they show it, the picture itself at a size to show.
QPixmap pictureOf(const OvFeature &element)
{
    if (!element.thumbnail().isNull())
        return QPixmap::fromImage(element.thumbnail());
    // Empty for an address that is not a local file, so a web element without a thumbnail gets the
    // notFound picture.
    const QString path = element.fullPath().toLocalFile();
    if (!OvFileSystemUtils::isRegularFile(path))
        return QPixmap(QStringLiteral(":images/libpalette/notFound.png"));
    QImageReader reader(path);
    // Turns a photo the way its orientation metadata says, which the reader does not do by
    // default.
    reader.setAutoTransform(true);
    // Asked before decoding; where the format cannot tell, the size is invalid and the file is
    // read at full size. A picture of 4000 x 3000 is read at 800 x 600. The size is the one before
    // rotation, and the square box limits both sides whichever way the picture is turned.
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 2 * thumbnailWidth)
        reader.setScaledSize(size.scaled(2 * thumbnailWidth, 2 * thumbnailWidth, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    return picture.isNull() ? QPixmap(QStringLiteral(":images/libpalette/notFound.png"))
                            : QPixmap::fromImage(picture);
}

} // namespace

OvFeatureProperties::OvFeatureProperties(QWidget *parent, const char *name)
    : QWidget(parent)
    , mThumbnail(new OvDraggableThumbnail(this, QPixmap(QStringLiteral(":images/libpalette/notFound.png"))))
    , mAddToPageButton(new OvFeatureItemButton)
    , mSetAsBackgroundButton(new OvFeatureItemButton)
    , mSetAsDefaultBackgroundButton(new OvFeatureItemButton)
    , mAddToLibraryButton(new OvFeatureItemButton)
    , mInformations(new QTreeWidget(this))
{
    setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mThumbnail);
    layout->addWidget(new QLabel(tr("Add"), this));
    auto *buttons = new QVBoxLayout;
    const struct {
        OvFeatureItemButton *button;
        QString text;
    } texts[] = {{mAddToPageButton, tr("Add to page")},
                 {mSetAsBackgroundButton, tr("Set as background")},
                 {mSetAsDefaultBackgroundButton, tr("Set as default background")},
                 {mAddToLibraryButton, tr("Add to library")}};
    for (const auto &entry : texts) {
        entry.button->setText(entry.text);
        // Measured after the text is set, since the hint depends on it.
        entry.button->setFixedWidth(entry.button->sizeHint().width());
        buttons->addWidget(entry.button);
    }
    // The buttons were made without a parent; joining the page's layout makes them its children,
    // so they are deleted with it.
    layout->addLayout(buttons);
    auto *title = new QLabel(tr("Object informations"), this);
    title->setStyleSheet(QStringLiteral("color: #888888; font-size : 18px; font-weight:bold;"));
    layout->addWidget(title);
    mInformations->setColumnCount(2);
    mInformations->header()->hide();
    mInformations->setAlternatingRowColors(true);
    mInformations->setRootIsDecorated(false);
    mInformations->setObjectName(QStringLiteral("DockPaletteWidgetBox"));
    mInformations->setStyleSheet(QStringLiteral("background:white;"));
    layout->addWidget(mInformations, 1);

    connect(mAddToPageButton, &QPushButton::clicked, this, &OvFeatureProperties::onAddToPage);
    // Pressed and released instead of clicked, because how long the button is held decides what
    // happens.
    connect(mSetAsBackgroundButton, &QPushButton::pressed, this, &OvFeatureProperties::setAsBackgroundPressed);
    connect(mSetAsBackgroundButton, &QPushButton::released, this, &OvFeatureProperties::setAsBackgroundReleased);
    connect(mSetAsDefaultBackgroundButton, &QPushButton::pressed, this,
            &OvFeatureProperties::setAsDefaultBackgroundPressed);
    connect(mSetAsDefaultBackgroundButton, &QPushButton::released, this,
            &OvFeatureProperties::setAsDefaultBackgroundReleased);
    connect(mAddToLibraryButton, &QPushButton::clicked, this, &OvFeatureProperties::onAddToLib);
    for (Press *press : {&mBackgroundPress, &mDefaultBackgroundPress}) {
        press->hold.setSingleShot(true);
        press->hold.setInterval(holdMilliseconds);
    }
    // The timeout uses the same slot as letting go, so a long press acts while the button is still
    // down.
    connect(&mBackgroundPress.hold, &QTimer::timeout, this, &OvFeatureProperties::setAsBackgroundReleased);
    connect(&mDefaultBackgroundPress.hold, &QTimer::timeout, this,
            &OvFeatureProperties::setAsDefaultBackgroundReleased);
}

// Walks up to the nearest OvFeaturesWidget on each call. Null when the page is not inside one; the
// button slots then do nothing.
OvFeaturesController *OvFeatureProperties::controller() const
{
    for (QObject *ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto *page = qobject_cast<OvFeaturesWidget *>(ancestor))
            return page->featuresController();
    }
    return nullptr;
}

// The element is stored first because populateMetadata reads it from the member, and the picture
// before adaptSize, which fits it to the page's real width.
void OvFeatureProperties::showElement(const OvFeature &element)
{
    mElement = element;
    mOriginalPixmap = pictureOf(element);
    mThumbnail->setPixmap(mOriginalPixmap.scaledToWidth(thumbnailWidth));
    populateMetadata();
    // Web results are fetched into the library; tools and files are the library's.
    const bool fromWeb = OvFeaturesWidget::isWebAddress(element.fullPath());
    const bool picture =
        OvFileSystemUtils::mimeTypeFromFileName(element.fullPath().toLocalFile()).contains(QLatin1String("image"));
    mAddToLibraryButton->setVisible(fromWeb);
    mSetAsBackgroundButton->setVisible(!fromWeb && picture);
    mSetAsDefaultBackgroundButton->setVisible(!fromWeb && picture);
    mAddToPageButton->setVisible(true);
    adaptSize();
}

// Changes only the source for later scaling; the picture on show stays until adaptSize runs.
void OvFeatureProperties::setOrigPixmap(const QPixmap &pixmap)
{
    mOriginalPixmap = pixmap;
}

// adaptSize draws the kept original over this pixmap at once if there is one and the page is wider
// than 40 pixels, so a new picture needs setOrigPixmap first.
void OvFeatureProperties::setThumbnail(const QPixmap &pixmap)
{
    mThumbnail->setPixmap(pixmap.scaledToWidth(thumbnailWidth));
    adaptSize();
}

// Scales from the original each time, so repeated resizing does not degrade the picture. A page
// 440 wide gives 400, 439 gives 399 and 300 gives 260; at 40 or less the last pixmap stays.
void OvFeatureProperties::adaptSize()
{
    if (mOriginalPixmap.isNull())
        return;
    const int width = this->width() >= narrowPage ? thumbnailWidth : this->width() - 40;
    if (width > 0)
        mThumbnail->setPixmap(mOriginalPixmap.scaledToWidth(width));
}

// Rows come out sorted by key, as the map iterates. The tree deletes its old items on clear and
// owns the new ones.
void OvFeatureProperties::populateMetadata()
{
    mInformations->clear();
    const QMap<QString, QString> metadata = mElement.metadata();
    for (auto entry = metadata.cbegin(); entry != metadata.cend(); ++entry)
        mInformations->addTopLevelItem(new QTreeWidgetItem(QStringList{entry.key(), entry.value()}));
    mInformations->resizeColumnToContents(0);
}

void OvFeatureProperties::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adaptSize();
}

// The element may have been set while the page was hidden, at another width than it is shown with.
void OvFeatureProperties::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    adaptSize();
}

void OvFeatureProperties::onAddToPage()
{
    if (OvFeaturesController *library = controller())
        library->addToPage(mElement);
}

void OvFeatureProperties::onAddToLib()
{
    if (!OvFeaturesWidget::isWebAddress(mElement.fullPath()))
        return;
    const QString address = mElement.fullPath().toString();
    sDownloadFileDesc request;
    request.destination = 1;
    // An element without this entry gives an empty name.
    request.name = mElement.metadata().value(QStringLiteral("Title"));
    qCDebug(lcLibrary) << "library download named" << request.name;
    request.sourceUrl = address;
    request.modal = false;
    request.isBackground = false;
    OvDownloadManager::downloadManager()->addFileToDownload(request);
}

// Starts the clock and the hold timer of a new press; pending lets released act on it once.
void OvFeatureProperties::setAsBackgroundPressed()
{
    mBackgroundPress.since.start();
    mBackgroundPress.pending = true;
    mBackgroundPress.hold.start();
}

void OvFeatureProperties::setAsBackgroundReleased()
{
    released(mBackgroundPress, &OvFeatureProperties::onSetAsBackground, false);
}

void OvFeatureProperties::setAsDefaultBackgroundPressed()
{
    mDefaultBackgroundPress.since.start();
    mDefaultBackgroundPress.pending = true;
    mDefaultBackgroundPress.hold.start();
}

void OvFeatureProperties::setAsDefaultBackgroundReleased()
{
    released(mDefaultBackgroundPress, &OvFeatureProperties::onSetAsDefaultBackground, true);
}

// Ends a press at whichever comes first, the button let go or the hold timer running out. Up to
// and including clickMilliseconds the action runs; after that the palette opens, with forEveryPage
// telling it which button was held.
void OvFeatureProperties::released(Press &press, void (OvFeatureProperties::*action)(), bool forEveryPage)
{
    if (!press.pending)
        return;
    // Cleared before acting: the release that follows a timeout then returns at the check above,
    // and stopping the timer prevents a timeout after a release.
    press.pending = false;
    press.hold.stop();
    if (press.since.elapsed() <= clickMilliseconds) {
        (this->*action)();
        return;
    }
    OvBoardController *board = OvApplication::boardController;
    if (board && board->paletteManager())
        board->paletteManager()->toggleImageBackgroundPalette(true, forEveryPage);
}

// Reached through released after a short press; it takes the element shown at that moment, not the
// one shown when the press began.
void OvFeatureProperties::onSetAsBackground()
{
    if (OvFeaturesController *library = controller())
        library->setFeatureAsBackground(mElement, false);
}

void OvFeatureProperties::onSetAsDefaultBackground()
{
    if (OvFeaturesController *library = controller())
        library->setFeatureAsDefaultBackground(mElement, false);
}
