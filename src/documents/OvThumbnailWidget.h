#pragma once

#include "scene/OvCoreGraphicsScene.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <QUrl>

class OvThumbnail;
class OvThumbnailTextItem;

// A grid of equal cells, each holding one graphics item (as a rule a page
// thumbnail) with an optional one-line label under it, in a scene of its
// own that owns the items. Items are selected by mouse (click, Ctrl-click,
// Shift-click) and keyboard (arrows, Home, End, Ctrl+A); a drag carries the
// URLs of the selected items.
class OvThumbnailWidget : public QGraphicsView
{
    Q_OBJECT

public:
    explicit OvThumbnailWidget(QWidget *parent = nullptr);
    ~OvThumbnailWidget() override;

    void setBackgroundBrush(const QBrush &brush);

    // The selected items by their grid row, then column.
    QList<QGraphicsItem *> selectedThumbnails() const;
    void selectThumbnailAt(int index, bool extend = false);
    void unselectThumbnailAt(int index);
    // Selects the items from start to start + count - 1, and only those.
    void selectRange(int start, int count);
    void selectAllThumbnails();
    // Of the grid as the last item's cell gives it; 0 for an empty grid.
    int rowCount() const;
    int columnCount() const;

    QList<QGraphicsItem *> graphicsItems() const { return mGraphicItems; }
    qreal thumbnailWidth() const { return mThumbnailWidth; }
    qreal spacing() const { return mSpacing; }

    // A click is a release within this time of its press.
    static constexpr qint64 clickTime = 1000000;

public slots:
    void setThumbnailWidth(qreal width);
    void setSpacing(qreal spacing);
    // Replaces the whole content: the items shown before are deleted, the
    // new ones (made afresh by the caller) are taken over.
    virtual void setGraphicsItems(const QList<QGraphicsItem *> &items, const QList<QUrl> &itemUrls,
                                  const QStringList &labels = QStringList(), const QString &mimeType = QString());
    void refreshScene();
    void sceneSelectionChanged();

signals:
    void resized();
    void selectionChanged();
    void mouseDoubleClick(QGraphicsItem *item, int index);
    void mouseClick(QGraphicsItem *item, int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QPoint pressPosition() const { return mPressPosition; }
    void setCanDrag(bool canDrag) { mCanDrag = canDrag; }
    OvCoreGraphicsScene *thumbnailsScene() { return &mThumbnailsScene; }

private:
    int anchorIndex() const;
    // Selects the range from the anchor to end and makes end the range's
    // moving end.
    void extendTo(int anchor, int end);
    void selectFromKeyboard(int index, bool extend);
    void deleteSceneItems(const QList<QGraphicsItem *> &keep);

    QList<QGraphicsItem *> mGraphicItems;
    QList<OvThumbnailTextItem *> mLabelsItems;
    QPointF mMousePressScenePos;
    QPoint mPressPosition;
    QList<QUrl> mItemsPaths;
    QStringList mLabels;
    bool mCanDrag = true;
    OvCoreGraphicsScene mThumbnailsScene;
    QString mMimeType;
    qreal mThumbnailWidth = 150;
    qreal mSpacing = 20;
    OvThumbnail *mLastSelectedThumbnail = nullptr;
    int mSelectionSpan = 0;
    // A monotonic clock: a click across midnight is still a click.
    QElapsedTimer mClickTime;
};
