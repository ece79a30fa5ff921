#pragma once

#include "scene/OvCoreGraphicsScene.h"
#include "scene/OvDrawnPolygons.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvPackedPolygons.h"

#include <QEvent>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QUrl>
#include <QVector>

#include <memory>

class QGraphicsEllipseItem;
class QUndoStack;
class OvGraphicsGroupContainerItem;
class OvMagnifier;
struct OvMagnifierParams;
class OvDocumentProxy;
class OvGraphicsAppleWidgetItem;
class OvGraphicsMediaItem;
class OvGraphicsPixmapItem;
class OvGraphicsProxyWidget;
class OvGraphicsSvgItem;
class OvGraphicsTextItem;
class OvGraphicsW3CWidgetItem;
class OvGraphicsWidgetItem;
class OvGraphicsPolygonItem;
class OvGraphicsStroke;
class OvGraphicsStrokesGroup;
class OvZLayerController;

// One board page: its background and grid, its nominal size, its z-layers,
// the items it owns and the per-touch markers of the eraser and the pointer.
// Input, content adding and removal, tools and undo recording add their
// members to this class as they come.
class OvGraphicsScene : public OvCoreGraphicsScene, public OvItem
{
    Q_OBJECT

public:
    // What the scene is painted for; it decides which items appear.
    enum RenderTarget { Screen = 0, Image = 1, PdfExport = 2, Podcast = 3 };

    struct SceneViewState
    {
        SceneViewState(double zoom = 1.0, int horizontal = 0, int vertical = 0,
                       const QPointF &centre = QPointF())
            : lastSceneCentre(centre)
            , zoomFactor(zoom)
            , horizontalPosition(horizontal)
            , verticalPosition(vertical)
        {
        }

        QPointF lastSceneCentre;
        // False until a view centre is stored: the page was never left.
        bool hasSceneCentre = false;
        double zoomFactor;
        int horizontalPosition;
        int verticalPosition;
    };

    // Touch ids 0 to 9 each have their own eraser circle and pointer dot.
    static constexpr int touchSlotCount = 10;

    OvGraphicsScene(OvDocumentProxy *parent, bool enableUndoRecording = true);
    ~OvGraphicsScene() override;

    // Gives the item the next z value of its scope; owned items are page content.
    void addItem(QGraphicsItem *item, bool takeOwnership) override;
    // The z value addItem gives, for an item that joins a group of the page
    // without being added itself.
    void assignNextZValue(QGraphicsItem *item);
    using OvCoreGraphicsScene::removeItem;
    // Takes one item off the page without deleting it; only the spotlight
    // mask is deleted, announced by cacheAboutToBeDeleted.
    void removeItem(QGraphicsItem *item);

    OvDocumentProxy *document() const { return mDocument; }
    void setDocument(OvDocumentProxy *document);

    bool isDarkBackground() const { return mDarkBackground; }
    bool isLightBackground() const { return !mDarkBackground; }
    bool isCrossedBackground() const { return mCrossedBackground; }
    int backgroundStyle() const { return static_cast<int>(mPageBackground); }
    int backgroundGridSize() const { return mGridSize; }

    QGraphicsItem *backgroundObject() const { return mBackgroundObject; }
    bool isBackgroundObject(const QGraphicsItem *item) const { return item == mBackgroundObject; }
    int backgroundImageDisposition() const { return mBackgroundImageDisposition; }
    QUrl backgroundObjectUrl() const { return mBackgroundObjectUrl; }
    void setBackgroundObjectUrl(const QUrl &url) { mBackgroundObjectUrl = url; }
    QGraphicsItem *setAsBackgroundObject(QGraphicsItem *item, bool adjustToPage, bool enlarge, int disposition);
    QGraphicsItem *fitToPage(QGraphicsItem *item, bool center, int margin, bool enlarge, int disposition);

    // Gives every stroke read from a page that holds its polygons as data
    // their items, for work that takes the polygons one by one.
    void makeStrokePolygonItems();

    void setRenderTarget(int target) { mRenderTarget = target; }
    int renderTarget() const { return mRenderTarget; }
    // Paints each item by itself, in the given order, as a view of the page
    // shows it, leaving the item's children to their own entries.
    static void paintItemsOneByOne(QPainter *painter, int count, QGraphicsItem *const items[],
                                   const QStyleOptionGraphicsItem options[], QWidget *widget);
    // The grid of a page background over rect: ruled pages have the
    // horizontal lines, crossed ones both directions, plain ones none.
    static QVector<QLine> gridLines(const QRectF &rect, int spacing, OvPageBackground background);
    void setUndoRecording(bool enabled) { mUndoRecording = enabled; }
    bool isUndoRecording() const { return mUndoRecording; }
    // The page file held more than its reader could take (it was cut off,
    // damaged or beyond what a page may hold): the page shows only what came
    // before. Cleared once the page is stored again.
    void setReadIncomplete(bool incomplete) { mReadIncomplete = incomplete; }
    bool isReadIncomplete() const { return mReadIncomplete; }

    SceneViewState viewState() const { return mViewState; }
    void setViewState(const SceneViewState &state) { mViewState = state; }
    QPointF viewCenter() const { return mViewState.lastSceneCentre; }
    bool hasViewCenter() const { return mViewState.hasSceneCentre; }
    void setViewCenter(const QPointF &centre)
    {
        mViewState.lastSceneCentre = centre;
        mViewState.hasSceneCentre = true;
    }

    QSize nominalSize() const { return mNominalSize; }
    void setNominalSize(const QSize &size);
    void setNominalSize(int width, int height) { setNominalSize(QSize(width, height)); }
    // The page itself: its nominal size centred on the origin, where the
    // board places a page.
    QRectF nominalRect() const;
    // The default page rectangle: the primary screen centred on the origin.
    QRectF primaryScreenRect() const;
    // What itemsBoundingRect gives, without first sorting every item of the
    // page by its stacking order, which a union of rectangles does not need.
    QRectF unsortedItemsBoundingRect() const;

    void enableObjectsInteraction(bool enable) { setItemsMovable(enable); }

    // A selected item is shown above all others and goes back to its own z.
    void raiseToSelectionLevel(QGraphicsItem *item);
    void restoreOwnZValue(QGraphicsItem *item);
    qreal changeZLevelTo(QGraphicsItem *item, OvZLayerMove destination);

    OvGraphicsScene *duplicateScene() const;
    // Once the page's items hold z values of their own (read from a page
    // file), the next item of each scope goes above all of them.
    void resumeZValuesAboveItems();
    // Keeps the page active, as a view in the active window makes it, once
    // no view shows it, until a view shows it again. Starting or ending the
    // activation has the toolkit sort every item of the page, which a page
    // turn would otherwise pay twice, for the page left and the page shown.
    // A page with a focused item is left as the toolkit has it: its item
    // would keep the focus while no view shows it.
    void holdActivation();
    OvItem *deepCopy() const override { return duplicateScene(); }
    void copyItemParameters(OvItem *copy) const override { Q_UNUSED(copy); }
    void setRenderingQuality(int quality) override;

    // Pen, marker, line, eraser and pointer input of the split users (side)
    // and touch points (touchId 0 to 9; the mouse and the tablet are 0).
    bool inputDevicePress(const QPointF &scenePos, bool continueWhenPressed = false, int touchId = 0,
                          const qreal &pressure = 1.0);
    bool inputDeviceMove(const QPointF &scenePos, const qreal &pressure = 1.0, int side = 0, int touchId = 0);
    // Ends the action and records its undo step.
    bool inputDeviceRelease(int side = 0, int touchId = 0);
    // Ends one touch point's stroke while others go on; the action goes on too.
    bool inputDeviceReleaseWithoutUndo(int side = 0, int touchId = 0);

    void moveTo(const QPointF &point, int touchId = 0);
    void drawLineTo(const QPointF &endPoint, const qreal &width, bool lineStyle, int side = 0, int touchId = 0);
    void eraseLineTo(const QPointF &endPoint, const qreal &width, int touchId = 0);
    void drawArcTo(const QPointF &centre, qreal spanAngle);
    void drawEraser(const QPointF &point, int side, int touchId, bool show);
    void drawPointer(const QPointF &point, int touchId, bool show);
    void hideTool();

    OvGraphicsPolygonItem *segmentPolygonItem(const QLineF &line, const qreal &width, int side);
    OvGraphicsPolygonItem *arcToPolygonItem(const QLineF &line, qreal spanAngle, qreal width);
    OvGraphicsPolygonItem *polygonToPolygonItem(const QPolygonF &polygon, int side);
    void applyStrokeColors(OvGraphicsPolygonItem *item, int side);
    // The colours applyStrokeColors gives a polygon drawn on that side now.
    OvPackedPolygons::Colors strokeColors(int side) const;

    // Stamps the document's "UpdatedAt" with the current time.
    void setDocumentUpdated();

    // Content of the page. Each add places the item, takes ownership of it,
    // records one undo step (when the scene records them) and stamps the document.
    OvGraphicsSvgItem *addSvg(const QUrl &fileUrl, const QPointF &pos, const QByteArray &data = QByteArray());
    // Null when the media file does not exist.
    OvGraphicsMediaItem *addMedia(const QUrl &mediaUrl, bool playAtOnce, const QPointF &pos = QPointF());
    OvGraphicsMediaItem *addVideo(const QUrl &videoUrl, bool playAtOnce, const QPointF &pos = QPointF());
    OvGraphicsMediaItem *addAudio(const QUrl &audioUrl, bool playAtOnce, const QPointF &pos = QPointF());
    OvGraphicsAppleWidgetItem *addAppleWidget(const QUrl &widgetUrl, const QPointF &pos = QPointF());
    OvGraphicsW3CWidgetItem *addW3CWidget(const QUrl &widgetUrl, const QPointF &pos = QPointF());
    void addGraphicsWidget(OvGraphicsWidgetItem *item, const QPointF &pos = QPointF());
    // The library's embedded-video widget showing pageUrl; null without one.
    OvGraphicsW3CWidgetItem *addEmbeddedVideo(const QUrl &pageUrl, const QPointF &pos = QPointF());
    // A plain widget on the page: not owned, no z value, no undo step, no stamp.
    OvGraphicsProxyWidget *addProxyWidget(QWidget *widget, Qt::WindowFlags flags = Qt::WindowFlags());

    QGraphicsItem *itemForUuid(const QUuid &uuid) const;
    // The media files the page's items name, relative to the document folder.
    QList<QUrl> relativeDependencies() const;
    // True when the page holds no content: the scene's own markers, tools
    // and controls do not count.
    bool isEmpty() const;

    // Text in the given font; pointSize 0 and family "" take the board's
    // default pixel size and family.
    OvGraphicsTextItem *addFormattedText(const QString &text, const QPointF &pos, int pointSize = 0,
                                         const QString &fontFamily = QString(), bool bold = false,
                                         bool italic = false);
    // Text from the body of the HTML.
    OvGraphicsTextItem *addHtmlText(const QString &html, const QPointF &pos = QPointF());
    // The page's text item of that object name or that text, made when there
    // is none; it is selectable but not editable.
    OvGraphicsTextItem *findOrAddNamedText(const QString &text, const QString &objectName);

public slots:
    OvGraphicsPixmapItem *addPixmap(const QPixmap &pixmap, QGraphicsItem *replacedItem,
                                    const QPointF &pos = QPointF(), qreal scale = 1.0, bool fadeIn = false);
    // One undo level of a text item's document becomes one undo step.
    void textUndoCommandAdded(OvGraphicsTextItem *textItem);

public:
    // Groups of items. Grouping is one undo step; the members keep their
    // place and look on the page.
    OvGraphicsGroupContainerItem *createGroup(QList<QGraphicsItem *> items);
    // A group built by a page or package reader.
    void addGroup(OvGraphicsGroupContainerItem *group);
    // A group's member is no page item of its own.
    void removeFromFastAccessItems(QGraphicsItem *item) { mFastAccessItems.removeAll(item); }

    // Clears the page by an OvClearMode, as one undo step.
    void removeContent(int mode);
    void deselectAllItemsExcept(QGraphicsItem *item);

    // Measuring and masking tools, centred on pos; no undo step, no stamp.
    void addRuler(QPointF pos);
    void addProtractor(QPointF pos);
    void addTriangle(QPointF pos);
    void addCompass(QPointF pos);
    void addAristo(QPointF pos);
    void addCache();
    void addMask(const QPointF &pos);
    // The pair of magnifying windows over the control and the display view.
    void addMagnifier(const OvMagnifierParams &params);
    OvMagnifier *controlMagnifier() const;
    OvMagnifier *displayMagnifier() const;
    bool isTool(QGraphicsItem *item) const { return mTools.contains(item); }
    // Puts a tool read from a page file on the page, which owns it.
    void addToolItem(QGraphicsItem *tool);

public slots:
    // side 0 to 3 is a split user's column of the page, 4 the whole page.
    void deselectAllItems(int side);
    void setToolCursor(int tool, int side);

    void moveMagnifier();
    void moveMagnifier(QPoint point, bool grabNow = false);
    void closeMagnifier();
    void zoomInMagnifier();
    void zoomOutMagnifier();
    void changeMagnifierMode(int mode);
    void resizedMagnifier(qreal size);

public slots:
    void hideEraser();
    // The compass draws its arcs into a fresh stroke.
    void initStroke();

    // Checks, enables and names the board's group button after the selection.
    void updateGroupButtonState();
    void checkupdateGroupButtonState();

    void setBackground(bool isDark, OvPageBackground background);
    void setBackgroundGridSize(int size);
    void setDrawingMode(bool drawingMode) { mDrawingMode = drawingMode; }
    void setBackgroundZoomFactor(qreal zoom) { mBackgroundZoomFactor = zoom; }

signals:
    void pageSizeChanged();
    // The page's spotlight mask is taken off and deleted next: whoever
    // keeps a pointer to it lets go of it now.
    void cacheAboutToBeDeleted(QGraphicsItem *cache);

protected:
    bool event(QEvent *event) override;
    // An item given the focus while the page had none (a text box made just
    // before the window came back) keeps it when the page gets the focus.
    void focusInEvent(QFocusEvent *event) override;
    // The Delete key takes the selected items off the page.
    void keyReleaseEvent(QKeyEvent *event) override;

    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawItems(QPainter *painter, int count, QGraphicsItem *items[], const QStyleOptionGraphicsItem options[],
                   QWidget *widget = nullptr) override;

private:
    // What each touch point draws with.
    struct TouchSlot
    {
        QPointF previousPoint;
        // The polygons drawn since the last start point.
        OvDrawnPolygons previousPolygons;
        OvGraphicsStroke *currentStroke = nullptr;
        OvGraphicsPolygonItem *lastPolygon = nullptr;
        qreal pointerDiameter = 0;
        qreal pointerRadius = 0;
    };

    int sideOf(qreal x, const char *zeroMessage = nullptr) const;
    void sendActivation(QEvent::Type type);
    qreal drawingWidth(int side, qreal pressure) const;
    qreal eraserWidth(int side) const;
    void discardEmptyStroke(int touchId);
    void subtractPreviousPolygons(OvGraphicsPolygonItem *segment, const TouchSlot &slot);
    // The stroke polygons of the page whose bounding rectangles meet rect.
    QList<OvGraphicsPolygonItem *> polygonsMeeting(const QRectF &rect) const;
    bool releaseInput(int side, int touchId, bool recordUndo);
    OvGraphicsStrokesGroup *groupArc();
    OvGraphicsStrokesGroup *groupStroke(int touchId);
    void recolorStrokes();
    void deleteEmptyStrokes();

    void createEraserCircles();
    void createPointerDots();
    void applyEraserCircleColors();
    // Whether the items of the top-level item are left out of what the page
    // is drawn for; those kept are then each painted by isPaintedFor.
    bool isLeftOutWith(QGraphicsItem *topLevelItem) const;
    bool isPaintedFor(QGraphicsItem *item) const;
    // The board's own marks and controls over the page (the split users'
    // columns, an item's frame, buttons and toolbar, the eraser and pointer
    // marks) and the items they are made of, which no page file and no
    // picture of the page holds.
    static bool isBoardMark(QGraphicsItem *item);
    // Whether the viewport is one of the board's own views, which show the
    // marks (every view does while the board has none).
    static bool isBoardViewport(const QWidget *widget);
    // The stack the scene's undo steps go to; null while it records none.
    QUndoStack *recordingUndoStack() const;
    // Pushes the undo step of an add when the scene records undo steps.
    void pushAddUndoStep(QGraphicsItem *removed, QGraphicsItem *added);

    QList<QGraphicsEllipseItem *> mEraserCircles;
    QList<QGraphicsEllipseItem *> mPointerDots;
    OvDocumentProxy *mDocument = nullptr;
    bool mDarkBackground = false;
    bool mCrossedBackground = false;
    int mGridSize = 0;
    OvPageBackground mPageBackground = OvPageBackground::Plain;
    bool mDrawingMode = false;
    double mBackgroundZoomFactor = 1.0;
    QGraphicsItem *mBackgroundObject = nullptr;
    int mBackgroundImageDisposition = 0;
    QUrl mBackgroundObjectUrl;
    SceneViewState mViewState;
    // Items that are not page content: tools, eraser circles, pointer dots.
    QSet<QGraphicsItem *> mTools;
    QSize mNominalSize;
    int mRenderTarget = Screen;
    // The items added with ownership, in the order they came.
    QList<QGraphicsItem *> mFastAccessItems;
    bool mUndoRecording;
    bool mReadIncomplete = false;
    std::unique_ptr<OvZLayerController> mZLayerController;

    TouchSlot mTouches[touchSlotCount];
    // The start point last set for touch 0; compass arcs are drawn from it.
    QPointF mPreviousPoint;
    // What the current input action added and removed; its undo step.
    QSet<QGraphicsItem *> mAddedItems;
    QSet<QGraphicsItem *> mRemovedItems;
    // Strokes groups made since the action began, so that the fingers lifted
    // before the last one keep their strokes in the action's undo step.
    QSet<QGraphicsItem *> mActionGroups;
    bool mInputDeviceIsPressed = false;
    OvGraphicsPolygonItem *mArcPolygonItem = nullptr;
    OvGraphicsStroke *mCurrentStroke = nullptr;
    bool mDrawWithCompass = false;

    QPoint magnifierDisplayPoint(const QPoint &point, QPoint *global) const;
    QPointer<OvMagnifier> mControlMagnifier;
    QPointer<OvMagnifier> mDisplayMagnifier;
    bool mActivationHeld = false;
};
