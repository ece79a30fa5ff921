#pragma once

#include "documents/OvThumbnailEntry.h"

#include <QGraphicsView>
#include <QList>
#include <QPointer>

class OvDocumentContainer;
class OvDocumentProxy;
class OvThumbnailTextItem;

// The board's strip of page thumbnails: one column of the pages of the
// board's document under their captions, the page shown on the board as a
// live view of it and the others as pictures with buttons; a press on a
// page shows it on the board. It rebuilds whenever the board's pages
// change; a turn to another page swaps the two entries concerned.
class OvDocumentNavigator : public QGraphicsView
{
    Q_OBJECT

public:
    explicit OvDocumentNavigator(QWidget *parent = nullptr, const char *name = "documentNavigator");
    ~OvDocumentNavigator() override;

    // The margin around every page.
    static int border() { return 20; }
    // Lays the strip out again.
    void refreshScene();

    void setColumns(int columns) { mColumns = columns; }
    int columns() const { return mColumns; }
    void setThumbnailMinWidth(int width) { mThumbnailMinWidth = width; }
    int thumbnailMinWidth() const { return mThumbnailMinWidth; }
    int thumbnailWidth() const { return mThumbnailWidth; }
    QList<OvThumbnailEntry> entries() const { return mEntries; }

    // The live view of the page shown is this wide.
    static constexpr int liveViewWidth = 400;

public slots:
    // Selects the page at that index alone.
    void onScrollToSelectedPage(int index);
    // Rebuilds the strip from the pages of the source's document.
    void generateThumbnails(OvDocumentContainer *source);
    // A new picture of one page; the rebuild that follows lays it out.
    void updateSpecificThumbnail(int index);
    void activeSceneChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearScene();
    // The picture of page index of the source, or its live view when the
    // board shows it, labelled with the caption.
    QGraphicsItem *makeThumbnail(OvDocumentContainer *source, int index, OvThumbnailTextItem *caption) const;
    // Fits entry index into its cell, and its live view to its page.
    void placeEntry(int index);
    // The strip's bounds follow its items; the board's page is selected.
    void markActiveEntry();
    static bool showsActiveScene(const OvThumbnailEntry &entry);

    QGraphicsScene *mScene;
    QList<OvThumbnailEntry> mEntries;
    // The document whose pages the entries are.
    QPointer<OvDocumentProxy> mDocument;
    int mColumns = 1;
    int mThumbnailWidth;
    int mThumbnailMinWidth = 100;
};
