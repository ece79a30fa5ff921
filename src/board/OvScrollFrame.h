#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QTimer>
#include <QTransform>

class QGraphicsScene;
class QGraphicsView;
class QPaintEvent;

// What a board view shows while the hand scrolls it. The palettes over the
// board keep the toolkit from moving the picture on a scroll, so each step
// would draw every item again; instead the last picture is kept, moved by
// the step, and only what the step uncovers or what changed on the page
// since is drawn into it. A short while after the last step the view draws
// itself in full again as it always does.
class OvScrollFrame : public QObject
{
    Q_OBJECT

public:
    explicit OvScrollFrame(QGraphicsView *view);

    // The hand moved the view: its pictures come from the kept one until the
    // hand has rested for settleMilliseconds.
    void scrolled();
    bool isActive() const { return mActive; }
    // Paints the view's viewport from the kept picture; false when the view
    // paints itself (no hand scroll going on, or a change other than a move
    // by whole pixels).
    bool paint(QPaintEvent *event);

    static constexpr int settleMilliseconds = 250;

private:
    void settle();
    void followChanges(QGraphicsScene *scene);

    QGraphicsView *mView;
    QPixmap mFrame;
    QTransform mFrameTransform;
    // The page's changes since the kept picture was drawn, in page units.
    QList<QRectF> mChanged;
    QMetaObject::Connection mSceneChanges;
    // The page whose changes are followed, the one the kept picture shows.
    const QGraphicsScene *mFollowedScene = nullptr;
    QTimer mSettle;
    bool mActive = false;
};
