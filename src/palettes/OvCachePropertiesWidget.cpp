/*
 * Edits the mask of the page shown. updateCurrentCache, run at each page change, looks the mask up
 * among the page's items, keeps it in mCurrentCache and shows or hides the tab; the slots then
 * pass changes of the controls on to the mask and, where they apply, to the preview and the
 * settings. mCurrentCache is a borrowed pointer, null without a mask, and cacheDeleted clears it
 * when the page announces the deletion. The list in knownCaches is shared by all instances and
 * decides whether a mask is read in more detail or only for its width.
 */
#include "palettes/OvCachePropertiesWidget.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvColorListSetting.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"
#include "palettes/OvCachePreviewWidget.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsCache.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString buttonName = QStringLiteral("DockPaletteWidgetButton");
constexpr int minimumAlpha = 178;
constexpr int sliderHeight = 20;

// The masks any cache page has already taken up; compared, never followed,
// since a page may delete its mask. Masks gone with their pages leave the
// list, so a new mask at a reused address is not taken for a known one.
QList<const OvGraphicsCache *> &knownCaches()
{
    static QList<const OvGraphicsCache *> caches;
    // Pruned on each call, so an isEmpty check on the result counts only masks that still exist.
    caches.erase(std::remove_if(caches.begin(), caches.end(),
                                [](const OvGraphicsCache *cache) { return !OvGraphicsCache::exists(cache); }),
                 caches.end());
    return caches;
}

QSlider *newSlider(QWidget *parent, int minimum, int maximum, int value)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setMinimumHeight(sliderHeight);
    // The range comes first: setValue clamps to it, and a new slider's own range of 0 to 99 would
    // cut a value of 255 down to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

QPushButton *newButton(QWidget *parent, const QString &text = QString())
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(buttonName);
    return button;
}

} // namespace

OvCachePropertiesWidget::OvCachePropertiesWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mKeepAspectRatio(OvSettings::settings()->cacheKeepAspectRatio->get().toBool())
{
    mName = QStringLiteral("CachePropWidget");
    mVisibleState = false;
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));
    setContentsMargins(10, 10, 10, 10);

    auto *mainLayout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Cache Properties"), this);
    title->setObjectName(QStringLiteral("DockPaletteWidgetTitle"));
    mainLayout->addWidget(title);
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("DockPaletteWidgetBox"));
    mainLayout->addWidget(box, 1);
    auto *boxLayout = new QVBoxLayout(box);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(tr("Color:"), box));
    mColorButton = newButton(box);
    colorRow->addWidget(mColorButton);
    colorRow->addWidget(new QLabel(tr("Alpha:"), box));
    // A minimum of 178 out of 255 means this slider cannot make the mask less than about 70 per
    // cent opaque.
    mAlphaSlider = newSlider(box, minimumAlpha, 255, 255);
    colorRow->addWidget(mAlphaSlider, 1);
    boxLayout->addLayout(colorRow);

    auto *shapeRow = new QHBoxLayout;
    shapeRow->addWidget(new QLabel(tr("Shape:"), box));
    mSquareButton = newButton(box);
    mSquareButton->setIcon(QIcon(QStringLiteral(":images/cache_square.png")));
    mSquareButton->setCheckable(true);
    mCircleButton = newButton(box);
    mCircleButton->setIcon(QIcon(QStringLiteral(":images/cache_circle.png")));
    mCircleButton->setCheckable(true);
    mCircleButton->setChecked(true);
    shapeRow->addWidget(mSquareButton);
    shapeRow->addWidget(mCircleButton);
    shapeRow->addStretch();
    boxLayout->addLayout(shapeRow);

    // Held at the minimum until the control view's first resize gives the
    // maximum.
    auto *geometry = new QVBoxLayout;
    geometry->addWidget(new QLabel(tr("Geometry:"), box), 1);
    geometry->addWidget(new QLabel(tr("Width: "), box));
    mWidthSlider = newSlider(box, mMinimumHoleSize.width(), mMinimumHoleSize.width(), 100);
    geometry->addWidget(mWidthSlider, 1);
    geometry->addWidget(new QLabel(tr("Height:"), box));
    mHeightSlider = newSlider(box, mMinimumHoleSize.height(), mMinimumHoleSize.height(), 100);
    geometry->addWidget(mHeightSlider, 1);
    mKeepRatioCheckBox = new QCheckBox(tr("Keep proportions"), box);
    mKeepRatioCheckBox->setChecked(mKeepAspectRatio);
    geometry->addWidget(mKeepRatioCheckBox);
    boxLayout->addLayout(geometry);

    auto *modeColumn = new QVBoxLayout;
    modeColumn->addWidget(new QLabel(tr("Mode:"), box));
    mModeComboBox = new QComboBox(box);
    mModeComboBox->setObjectName(QStringLiteral("CacheModeSelectionComboBox"));
    // onModeChanged uses the index, not the item data, as the mode, so the order of the items
    // counts: 0 is on click, 1 persistent.
    mModeComboBox->addItem(tr("On Click"), 0);
    mModeComboBox->addItem(tr("Persistent"), 1);
    modeColumn->addWidget(mModeComboBox);
    boxLayout->addLayout(modeColumn);

    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel(tr("Preview:"), box));
    mPreview = new OvCachePreviewWidget(box);
    previewColumn->addWidget(mPreview);
    boxLayout->addLayout(previewColumn);

    auto *closeRow = new QHBoxLayout;
    mCloseButton = newButton(box, tr("Close cache"));
    closeRow->addWidget(mCloseButton);
    closeRow->addStretch();
    boxLayout->addLayout(closeRow);
    boxLayout->addStretch();

    if (OvBoardController *board = OvApplication::boardController) {
        // The control view has to exist by now: without this connection the size sliders stay
        // fixed at 100, as only onControlViewResized learns their maximum.
        if (OvBoardView *view = board->controlView())
            connect(view, &OvBoardView::resized, this, &OvCachePropertiesWidget::onControlViewResized);
        connect(board, &OvBoardController::zoomChanged, this, &OvCachePropertiesWidget::onZoomChanged);
        connect(board, &OvBoardController::pageChanged, this, &OvCachePropertiesWidget::updateCurrentCache);
        connect(board, &OvBoardController::cacheEnabled, this, &OvCachePropertiesWidget::onCacheEnabled);
    }
    // Connected after the controls have their first values, so no handler runs on a half-built
    // page.
    connect(mCloseButton, &QPushButton::clicked, this, &OvCachePropertiesWidget::onCloseClicked);
    connect(mColorButton, &QPushButton::clicked, this, &OvCachePropertiesWidget::onColorClicked);
    connect(mCircleButton, &QPushButton::clicked, this, &OvCachePropertiesWidget::updateShapeButtons);
    connect(mSquareButton, &QPushButton::clicked, this, &OvCachePropertiesWidget::updateShapeButtons);
    connect(mWidthSlider, &QSlider::valueChanged, this, &OvCachePropertiesWidget::onWidthChanged);
    connect(mHeightSlider, &QSlider::valueChanged, this, &OvCachePropertiesWidget::onHeightChanged);
    connect(mKeepRatioCheckBox, &QCheckBox::stateChanged, this, &OvCachePropertiesWidget::onKeepAspectRatioChanged);
    connect(mModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OvCachePropertiesWidget::onModeChanged);
    connect(mAlphaSlider, &QSlider::valueChanged, this, &OvCachePropertiesWidget::onAlphaChanged);

    mHoleSize = QSize(mWidthSlider->value(), mHeightSlider->value());
}

OvCachePropertiesWidget::~OvCachePropertiesWidget() = default;

QPixmap OvCachePropertiesWidget::iconToRight() const
{
    return QPixmap(QStringLiteral(":images/cache_open.png"));
}

QPixmap OvCachePropertiesWidget::iconToLeft() const
{
    return QPixmap(QStringLiteral(":images/cache_open.png"));
}

bool OvCachePropertiesWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const
{
    Q_UNUSED(pageNumber);
    return mode == eOvDockPaletteWidget_BoardMode;
}

void OvCachePropertiesWidget::updateCurrentCache()
{
    const OvApplicationController *application = OvApplication::applicationController;
    // A null application controller counts as being on the board.
    const bool onBoard = !application
        || (application->mainMode() == OvApplicationController::Board && !application->isShowingDesktop());
    OvBoardController *board = OvApplication::boardController;
    OvGraphicsScene *scene = board ? board->activeScene() : nullptr;
    OvGraphicsCache *found = nullptr;
    // Runs again at each return to a page, hence the unique connection. Pages turned away from
    // stay connected, so a mask deleted there still leaves the known list.
    if (scene)
        connect(scene, &OvGraphicsScene::cacheAboutToBeDeleted, this, &OvCachePropertiesWidget::cacheDeleted,
                Qt::UniqueConnection);
    if (onBoard && scene) {
        // The curtain is an item of the page itself, never inside another:
        // the page's items in no order, the top-level ones looked at, spare a
        // sort of every stroke of a busy page at each page turn.
        const QList<QGraphicsItem *> items = scene->items(Qt::SortOrder(-1));
        for (QGraphicsItem *item : items) {
            if (!item->parentItem() && item->data(OvGraphicsCache::nameKey).toString() == OvGraphicsCache::name) {
                found = dynamic_cast<OvGraphicsCache *>(item);
                if (found)
                    break;
            }
        }
    }
    if (!found) {
        emit hideTab(this);
        mCurrentCache = nullptr;
        setEnabled(false);
        return;
    }

    setEnabled(true);
    emit showTab(this);
    // Set before the sliders below are moved: their handlers work on mCurrentCache and would
    // otherwise skip the change or write it to the previous page's mask.
    mCurrentCache = found;
    if (knownCaches().contains(found)) {
        // Back on a page met before: only its width is taken up.
        mWidthSlider->setValue(found->shapeWidth());
        return;
    }
    // A mask met for the first time supplies height, colour and shape to the controls, while its
    // mode comes from the settings.
    knownCaches().append(found);
    mHeightSlider->setValue(found->shapeHeight());
    syncCacheColor(found->maskColor());
    mPreview->setShapeSize(QSize(mWidthSlider->value(), mHeightSlider->value()));
    found->setMode(OvSettings::settings()->cacheCasheMode->get().toInt());
    mHoleShape = found->maskShape();
    mCircleButton->setChecked(mHoleShape == 0);
    mSquareButton->setChecked(mHoleShape == 1);
    mPreview->setShape(mHoleShape);
}

void OvCachePropertiesWidget::onCloseClicked()
{
    if (knownCaches().isEmpty())
        return;
    OvBoardController *board = OvApplication::boardController;
    OvGraphicsScene *scene = board ? board->activeScene() : nullptr;
    // Taken off the list first, so that the isEmpty check below tells whether any other mask is
    // left.
    knownCaches().removeAll(mCurrentCache);
    // Only a mask still on the page shown is taken off it (which deletes it).
    if (mCurrentCache && scene && scene->items().contains(mCurrentCache))
        scene->removeItem(mCurrentCache);
    mCurrentCache = nullptr;
    if (knownCaches().isEmpty())
        emit cacheListEmpty();
    emit hideTab(this);
}

void OvCachePropertiesWidget::cacheDeleted(QGraphicsItem *cache)
{
    // The cast needs a living object, so the signal has to come before the deletion. Items of
    // other types give null and are ignored.
    const auto *mask = dynamic_cast<const OvGraphicsCache *>(cache);
    if (!mask)
        return;
    knownCaches().removeAll(mask);
    if (mask != mCurrentCache)
        return;
    mCurrentCache = nullptr;
    setEnabled(false);
    emit hideTab(this);
}

// The colour dialog, the alpha slider and a newly met mask all end here, which keeps the slider,
// the swatch on the button, the mask, the preview and the setting on one colour. The setting holds
// red, green, blue and alpha as text, such as "0 0 0 255" for solid black.
void OvCachePropertiesWidget::syncCacheColor(const QColor &color)
{
    mMaskColor = color;
    {
        // Blocked, or the slider would call back through onAlphaChanged. A colour with alpha 100
        // shows why: the slider stops at 178, and the callback would put 178 into mMaskColor.
        const QSignalBlocker blocker(mAlphaSlider);
        mAlphaSlider->setValue(color.alpha());
    }
    QPixmap swatch(32, 32);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(swatch.rect());
    painter.end();
    mColorButton->setIcon(QIcon(swatch));
    if (mCurrentCache)
        mCurrentCache->setMaskColor(color);
    mPreview->setMaskColor(color);
    OvSettings::settings()->cacheColor->set(
        QStringLiteral("%1 %2 %3 %4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha()));
}

void OvCachePropertiesWidget::onColorClicked()
{
    const QColor color = QColorDialog::getColor(mMaskColor, this);
    // A cancelled dialog returns an invalid colour, and nothing changes.
    if (color.isValid())
        syncCacheColor(color);
}

void OvCachePropertiesWidget::onAlphaChanged(int alpha)
{
    mMaskColor.setAlpha(alpha);
    syncCacheColor(mMaskColor);
}

void OvCachePropertiesWidget::updateShapeButtons()
{
    // Keyboard focus tells which button was clicked. If neither has it, the shape held so far is
    // applied again.
    if (mCircleButton->hasFocus()) {
        mHoleShape = 0;
        mSquareButton->setChecked(false);
    } else if (mSquareButton->hasFocus()) {
        mHoleShape = 1;
        mCircleButton->setChecked(false);
    }
    if (mCurrentCache)
        mCurrentCache->setMaskShape(mHoleShape);
    mPreview->setShape(mHoleShape);
}

void OvCachePropertiesWidget::onWidthChanged(int width)
{
    sideChanged(Qt::Horizontal, width);
}

void OvCachePropertiesWidget::onHeightChanged(int height)
{
    sideChanged(Qt::Vertical, height);
}

// Example with kept proportions: the hole is 200 by 100 and the width slider moves to 300. The
// height slider is set to 300 * 100 / 200 = 150, and its handler enters here again with mAdjusting
// set, so it computes nothing back; both passes arrive at 300 by 150. Without kept proportions
// only the moved side changes. With no mask the call ends at once and mHoleSize stays as it was.
void OvCachePropertiesWidget::sideChanged(Qt::Orientation side, int value)
{
    if (!mCurrentCache)
        return;
    const bool horizontal = side == Qt::Horizontal;
    QSlider *other = horizontal ? mHeightSlider : mWidthSlider;
    if (mKeepAspectRatio) {
        if (!mAdjusting) {
            mAdjusting = true;
            // mHoleSize still holds the size before the move, the base of the proportion. A side
            // of 0 or less becomes -1 to avoid a division by zero; the slider then clamps the
            // negative result to its minimum.
            int current = horizontal ? mHoleSize.width() : mHoleSize.height();
            if (current <= 0)
                current = -1;
            // Integer arithmetic as the sliders count; the other slider's own
            // handler runs at once and, adjusting, leaves this one alone.
            other->setValue(value * other->value() / current);
        }
        // Read back from the slider, not taken from the product, since the slider clamps: going
        // from 200 by 100 to a width of 150 the product is 75, but the minimum keeps the height at
        // 100.
        if (horizontal)
            mHoleSize.setHeight(other->value());
        else
            mHoleSize.setWidth(other->value());
    } else if (horizontal) {
        mCurrentCache->setShapeWidth(value);
    } else {
        mCurrentCache->setShapeHeight(value);
    }
    if (horizontal)
        mHoleSize.setWidth(value);
    else
        mHoleSize.setHeight(value);
    mPreview->setShapeSize(mHoleSize);
    mCurrentCache->setShapeSize(mHoleSize);
    // Cleared here as well as in the nested call, because a slider whose value does not change
    // emits nothing and then no nested call runs.
    mAdjusting = false;
}

void OvCachePropertiesWidget::onKeepAspectRatioChanged(int state)
{
    mKeepAspectRatio = state == Qt::Checked;
    OvSettings::settings()->cacheKeepAspectRatio->set(mKeepAspectRatio);
}

void OvCachePropertiesWidget::onCacheEnabled()
{
    emit showTab(this);
}

void OvCachePropertiesWidget::onModeChanged(int index)
{
    // Without a mask the mode is still stored, and a mask met for the first time gets it in
    // updateCurrentCache.
    if (mCurrentCache)
        mCurrentCache->setMode(index);
    OvSettings::settings()->cacheCasheMode->set(index);
}

void OvCachePropertiesWidget::onControlViewResized(QResizeEvent *event)
{
    Q_UNUSED(event);
    OvBoardController *board = OvApplication::boardController;
    if (!board || !board->controlView())
        return;
    mMaximumHoleSize = board->controlView()->size();
    // With kept proportions either side may reach the view's longer one: a view of 1280 by 800
    // gives both sliders a maximum of 1280, otherwise 1280 and 800. A maximum below the current
    // value pulls the slider down, which runs its handler.
    if (mKeepAspectRatio) {
        const int larger = qMax(mMaximumHoleSize.width(), mMaximumHoleSize.height());
        mWidthSlider->setMaximum(larger);
        mHeightSlider->setMaximum(larger);
    } else {
        mWidthSlider->setMaximum(mMaximumHoleSize.width());
        mHeightSlider->setMaximum(mMaximumHoleSize.height());
    }
}

void OvCachePropertiesWidget::onZoomChanged(qreal zoom)
{
    Q_UNUSED(zoom);
    // Invalid until a first resize of the control view has been seen.
    if (mMaximumHoleSize.isValid()) {
        mWidthSlider->setMaximum(mMaximumHoleSize.width());
        mHeightSlider->setMaximum(mMaximumHoleSize.height());
    }
    if (mCurrentCache)
        mCurrentCache->setShapeSize(QSize(mWidthSlider->value(), mHeightSlider->value()));
}
