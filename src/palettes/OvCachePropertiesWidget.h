#pragma once

#include "palettes/OvDockPaletteWidget.h"

#include <QColor>
#include <QSize>

class OvCachePreviewWidget;
class OvGraphicsCache;
class QCheckBox;
class QGraphicsItem;
class QComboBox;
class QPushButton;
class QResizeEvent;
class QSlider;

// The right dock's page "Cache Properties": colour and opacity of the
// spotlight mask of the page shown, the shape and size of its hole (with kept
// proportions if asked), its mode, a preview to scale and a button that takes
// the mask off the page. The page has its tab while the board shows a page
// with a mask, and is disabled otherwise.
class OvCachePropertiesWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    OvCachePropertiesWidget(QWidget *parent, const char *name);
    ~OvCachePropertiesWidget() override;

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

    OvGraphicsCache *currentCache() const { return mCurrentCache; }
    QColor maskColor() const { return mMaskColor; }
    int holeShape() const { return mHoleShape; }
    bool keepsProportions() const { return mKeepAspectRatio; }

    QPushButton *colorButton() const { return mColorButton; }
    QPushButton *circleButton() const { return mCircleButton; }
    QPushButton *squareButton() const { return mSquareButton; }
    QPushButton *closeButton() const { return mCloseButton; }
    QSlider *alphaSlider() const { return mAlphaSlider; }
    QSlider *widthSlider() const { return mWidthSlider; }
    QSlider *heightSlider() const { return mHeightSlider; }
    QCheckBox *keepRatioCheckBox() const { return mKeepRatioCheckBox; }
    QComboBox *modeComboBox() const { return mModeComboBox; }
    OvCachePreviewWidget *preview() const { return mPreview; }

signals:
    // The last mask the pages knew of was closed.
    void cacheListEmpty();

public slots:
    void updateCurrentCache();
    void onCloseClicked();
    void syncCacheColor(const QColor &color);
    void onColorClicked();
    void updateShapeButtons();
    void onWidthChanged(int width);
    void onHeightChanged(int height);
    void onKeepAspectRatioChanged(int state);
    void onCacheEnabled();
    void onModeChanged(int index);
    void onAlphaChanged(int alpha);
    void onControlViewResized(QResizeEvent *event);
    void onZoomChanged(qreal zoom);

private slots:
    // A page lets a mask go (cleared, undone, its page closed): the page
    // forgets it and, when it was the one edited, gives up its tab.
    void cacheDeleted(QGraphicsItem *cache);

private:
    // One side of the hole moved; with kept proportions the other follows.
    void sideChanged(Qt::Orientation side, int value);

    OvGraphicsCache *mCurrentCache = nullptr;
    QColor mMaskColor;
    int mHoleShape = 0;
    bool mKeepAspectRatio;
    bool mAdjusting = false;
    QSize mHoleSize;
    QSize mMinimumHoleSize{100, 100};
    QSize mMaximumHoleSize;

    QPushButton *mColorButton;
    QSlider *mAlphaSlider;
    QPushButton *mSquareButton;
    QPushButton *mCircleButton;
    QSlider *mWidthSlider;
    QSlider *mHeightSlider;
    QCheckBox *mKeepRatioCheckBox;
    QComboBox *mModeComboBox;
    OvCachePreviewWidget *mPreview;
    QPushButton *mCloseButton;
};
