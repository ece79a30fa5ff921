#include "storage/OvThumbnailAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvFileState.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvInkMaskPictures.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A thumbnail file as it was decoded: the pixmap stands for the file for as
// long as the file is that one (the same inode, time and size). A picture
// decoded narrower than stored serves only those who show it that narrow.
struct DecodedThumbnail
{
    OvFileState state;
    bool whole = false;
    QPixmap pixmap;
};

// The board's page strip and documents mode's grid show the same pages:
// each file is decoded once while either holds its pixmap.
QHash<QString, DecodedThumbnail> &decodedThumbnails()
{
    static QHash<QString, DecodedThumbnail> decoded;
    static const bool forgottenAtTheEnd = [] {
        // Pixmaps go while the application still stands.
        qAddPostRoutine([] { decodedThumbnails().clear(); });
        return true;
    }();
    Q_UNUSED(forgottenAtTheEnd);
    return decoded;
}

// A grid shows thumbnails smaller than stored: the decoder's own scaling
// then does most of the work in a fraction of the time a whole decode takes.
QImage decodeThumbnail(const QString &path, int width, bool &whole)
{
    whole = true;
    QByteArray bytes;
    if (!OvFileSystemUtils::readRegularFile(path, OvFileSystemUtils::maximumPictureBytes, bytes))
        return QImage();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize stored = reader.size();
    if (width > 0 && stored.isValid() && stored.width() > width) {
        reader.setScaledSize(stored.scaled(width, stored.height(), Qt::KeepAspectRatio));
        reader.setQuality(100);
        whole = false;
    }
    return reader.read();
}

QPixmap readThumbnail(const QString &path, int width)
{
    bool regular = false;
    const OvFileState state = OvFileState::of(path, &regular);
    if (!regular)
        return QPixmap();
    DecodedThumbnail &decoded = decodedThumbnails()[path];
    if (decoded.pixmap.isNull() || decoded.state != state
        || !(decoded.whole || (width > 0 && decoded.pixmap.width() >= width))) {
        bool whole = true;
        QImage image = decodeThumbnail(path, width, whole);
        decoded = {state, whole, QPixmap::fromImage(std::move(image))};
    }
    return decoded.pixmap;
}

// Drops the pictures no list holds any more.
void forgetUnheldThumbnails()
{
    QHash<QString, DecodedThumbnail> &decoded = decodedThumbnails();
    for (auto it = decoded.begin(); it != decoded.end();)
        it = it->pixmap.isNull() || it->pixmap.isDetached() ? decoded.erase(it) : it + 1;
}

int inkThreads = -1;
constexpr int fewestPolygonsAhead = 4;

// The transformation the scene's rendering of source into target sets on
// a painter that had none, as the toolkit works it out.
QTransform renderingTransform(const QRectF &target, const QRectF &source)
{
    const qreal ratio = std::min(target.width() / source.width(), target.height() / source.height());
    return QTransform().translate(target.left(), target.top()).scale(ratio, ratio).translate(-source.left(),
                                                                                            -source.top());
}

// The strokes read from the page that a rendering of source will paint, in
// the order it paints them, each with the device transformation it will be
// painted under as far as it can be told ahead; the rendering checks it.
std::vector<OvInkMaskPictures::Stroke> strokesToPaint(QGraphicsScene *scene, const QRectF &source,
                                                      const QTransform &view)
{
    std::vector<OvInkMaskPictures::Stroke> strokes;
    const QList<QGraphicsItem *> items = scene->items(source, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() != OvGraphicsStrokesGroup::Type || !item->isVisible())
            continue;
        const OvPackedPolygons *polygons = static_cast<OvGraphicsStrokesGroup *>(item)->polygonData();
        // A stroke of a polygon or a few, as a package's ink may bring, costs
        // less worked out in place than handed over.
        if (!polygons || polygons->size() < fewestPolygonsAhead)
            continue;
        // A top level item without a transformation of its own is painted
        // under the view's moved to its position.
        QTransform toDevice = view;
        if (item->parentItem() || !item->transform().isIdentity() || item->rotation() != 0 || item->scale() != 1)
            toDevice = item->sceneTransform() * view;
        else if (!item->pos().isNull())
            toDevice.translate(item->pos().x(), item->pos().y());
        strokes.push_back({polygons, toDevice});
    }
    return strokes;
}

} // namespace

void OvThumbnailAdaptor::setInkThreads(int threads)
{
    inkThreads = threads;
}

QString OvThumbnailAdaptor::thumbnailPath(const OvDocumentProxy *document, int pageIndex)
{
    return OvDocumentContainer::pageFilePath(document->persistencePath(), OvDocumentFolderNames::thumbnailFile,
                                             pageIndex);
}

void OvThumbnailAdaptor::persistScene(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex,
                                      bool overrideModified)
{
    store(thumbnailOf(document, scene, pageIndex, overrideModified));
}

OvThumbnailAdaptor::Thumbnail OvThumbnailAdaptor::thumbnailOf(OvDocumentProxy *document, OvGraphicsScene *scene,
                                                              int pageIndex, bool overrideModified)
{
    if (!document || !scene)
        return {};
    const QString path = thumbnailPath(document, pageIndex);
    if (!scene->isModified() && !overrideModified && QFileInfo::exists(path))
        return {};

    // The screen the page is shown on, and all of a page larger than that:
    // a tall page's picture shows its top and its bottom too, not only the
    // band a screen would show of its middle.
    QRectF source = scene->primaryScreenRect();
    QSizeF nominal = scene->nominalSize();
    // A page size read from a file may have a side of nothing; the picture
    // then takes the screen's proportions instead of an endless height.
    if (nominal.width() <= 0 || nominal.height() <= 0)
        nominal = source.size();
    else
        source = source.united(scene->nominalRect());
    const qreal ratio = nominal.width() / nominal.height();
    const qreal height = thumbnailWidth / ratio;
    const int imageHeight = static_cast<int>(height);
    if (imageHeight <= 0)
        return {};

    const QRectF target(0, 0, thumbnailWidth, height);
    QImage image(thumbnailWidth, imageHeight, QImage::Format_ARGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.fillRect(target, scene->isDarkBackground() ? Qt::black : Qt::white);
        scene->setRenderingQuality(1);
        // Nothing changes the scene until the rendering is over: the threads
        // read its strokes' polygons meanwhile.
        const int threads = inkThreads < 0 ? OvInkMaskPictures::threadsForThisMachine() : inkThreads;
        std::unique_ptr<OvInkMaskPictures> ahead;
        if (threads > 0) {
            std::vector<OvInkMaskPictures::Stroke> strokes =
                strokesToPaint(scene, source, painter.worldTransform() * renderingTransform(target, source));
            if (!strokes.empty())
                ahead = std::make_unique<OvInkMaskPictures>(std::move(strokes), threads);
        }
        const OvInkMaskPictures::Use use(ahead.get());
        scene->render(&painter, target, source, Qt::KeepAspectRatio);
        scene->setRenderingQuality(0);
    }
    return {path, image.scaled(thumbnailWidth, imageHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
}

bool OvThumbnailAdaptor::store(const Thumbnail &thumbnail)
{
    if (thumbnail.path.isEmpty())
        return false;
    OvSaveFile file(thumbnail.path);
    if (file.open(QIODevice::WriteOnly) && thumbnail.picture.save(&file, "JPG") && file.commit())
        return true;
    qCDebug(lcStorage) << "cannot write thumbnail" << thumbnail.path;
    return false;
}

QPixmap *OvThumbnailAdaptor::get(OvDocumentProxy *document, int pageIndex, int width)
{
    auto *pixmap = new QPixmap;
    if (!document)
        return pixmap;
    const QString path = thumbnailPath(document, pageIndex);
    if (!QFileInfo::exists(path))
        generateMissingThumbnails(document);
    // Past the toolkit's pixmap cache, which goes by name: thumbnails are
    // replaced when pages move.
    *pixmap = readThumbnail(path, width);
    return pixmap;
}

void OvThumbnailAdaptor::load(OvDocumentProxy *document, QList<const QPixmap *> &list, int width)
{
    if (!document)
        return;
    createMissingTitlePage(document);
    generateMissingThumbnails(document);
    for (int i = 0; i < document->pageCount(); ++i)
        list.append(get(document, i, width));
}

void OvThumbnailAdaptor::generateMissingThumbnails(OvDocumentProxy *document)
{
    if (!document)
        return;
    const int pageCount = document->pageCount();
    const bool showMessages = pageCount > 5;
    int generated = 0;
    for (int index = 0; index < pageCount; ++index) {
        if (QFileInfo::exists(thumbnailPath(document, index)))
            continue;
        OvGraphicsScene *scene = OvSvgSubsetAdaptor::loadScene(document, index);
        if (scene) {
            ++generated;
            if (showMessages && generated == 1)
                OvBoardServices::instance()->showMessage(tr("Generating preview thumbnails ..."));
            persistScene(document, scene, index);
            // Read only to be drawn: it does not go into the scene cache.
            delete scene;
        }
        if (showMessages && generated > 0)
            OvBoardServices::instance()->showMessage(tr("%1 thumbnails generated ...").arg(generated));
    }
}

void OvThumbnailAdaptor::createMissingTitlePage(OvDocumentProxy *document)
{
    if (!document || OvDocumentContainer::pageFromSceneIndex(0) != 0
        || QFileInfo::exists(
            OvDocumentContainer::pageFilePath(document->persistencePath(), OvDocumentFolderNames::pageFile, 0)))
        return;
    auto *scene = new OvGraphicsScene(document, true);
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    manager->persistDocumentScene(document, scene, 0);
    // A document without any page file has one page now.
    document->setPageCount(manager->sceneCount(document));
}

void OvThumbnailAdaptor::clearThumbnails(QList<const QPixmap *> &list)
{
    qDeleteAll(list);
    list.clear();
    forgetUnheldThumbnails();
}

QUrl OvThumbnailAdaptor::thumbnailUrl(OvDocumentProxy *document, int pageIndex)
{
    if (!document)
        return QUrl();
    return QUrl::fromLocalFile(thumbnailPath(document, pageIndex));
}
