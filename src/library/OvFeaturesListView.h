#pragma once

#include "library/OvFeature.h"

#include <QListView>
#include <QTimer>
#include <QVector>

class QAction;
class OvActionPalette;

// One of the library's two lists, told apart by their object names: the
// path bar ("PathList") and the element list ("FeatureList"). Library
// elements are dropped only onto a folder that takes them, files and
// pictures from outside anywhere. Holding the mouse on a trashed element of
// the element list offers to restore the selection.
class OvFeaturesListView : public QListView
{
    Q_OBJECT

public:
    static constexpr int longPressMilliseconds = 1000;
    static constexpr const char *restoreIcon = ":/images/toolbar/undoOn.png";

    OvFeaturesListView(QWidget *parent, const char *name);

    OvActionPalette *restorePalette() const { return mRestorePalette; }
    QAction *restoreAction() const { return mRestoreAction; }

public slots:
    // Thumbnails of that size, on a grid 20 pixels larger, kept as the
    // user's choice.
    void thumbnailSizeChanged(int size);
    void onLongPressEvent();
    void emitRestoreFeature();
    void hideContextMenu();

signals:
    void restoreFeature(const QVector<OvFeature> &elements);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    OvFeature elementAt(const QPoint &position) const;

    QTimer mLongPressTimer;
    OvActionPalette *mRestorePalette;
    QAction *mRestoreAction;
    const QString mRestoreOne;
    const QString mRestoreMany;
};
