#pragma once

#include "documents/OvThumbnailWidget.h"

#include <QTimer>

class QGraphicsRectItem;
class OvDocumentProxy;
class OvSceneThumbnailPixmap;

// The page grid of the documents screen: its pages are reordered by
// dragging them. While a drag of pages moves over the grid a thin marker
// shows where they would land and the grid scrolls near its top and bottom
// edges; on the drop each page move is asked for by sceneDropped.
class OvDocumentThumbnailWidget : public OvThumbnailWidget
{
    Q_OBJECT

public:
    explicit OvDocumentThumbnailWidget(QWidget *parent = nullptr);
    ~OvDocumentThumbnailWidget() override;

    void setDragEnabled(bool enabled) { mDragEnabled = enabled; }
    bool dragEnabled() const { return mDragEnabled; }

    // Scrolling while a drag is near an edge: pixels per tick, negative
    // upwards (for tests and the tick itself).
    int scrollMagnitude() const { return mScrollMagnitude; }
    bool isAutoScrolling() const { return mScrollTimer.isActive(); }
    QGraphicsRectItem *dropMarker() const { return mDropMarker; }

    static constexpr int autoScrollBorder = 16;
    static constexpr int autoScrollFactor = 4;
    static constexpr int autoScrollInterval = 100;
    static constexpr int dragPictureWidth = 100;
    static constexpr int markerWidth = 3;

public slots:
    void setGraphicsItems(const QList<QGraphicsItem *> &items, const QList<QUrl> &itemUrls,
                          const QStringList &labels = QStringList(), const QString &mimeType = QString()) override;
    void autoScroll();

signals:
    // One page move of a drop: the document, the page's index and where it goes.
    void sceneDropped(OvDocumentProxy *document, int sourceIndex, int targetIndex);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void stopDragTracking();
    void emitMoves(OvDocumentProxy *document, const QList<int> &pageIndexes, int target);

    QGraphicsRectItem *mDropMarker = nullptr;
    OvSceneThumbnailPixmap *mClosestDropItem = nullptr;
    bool mDropIsRight = false;
    bool mDragEnabled = true;
    QTimer mScrollTimer;
    int mScrollMagnitude = 0;
};
