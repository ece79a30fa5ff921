#pragma once

#include <QGraphicsView>

class OvDocumentContainer;

// The board's strip of page thumbnails.
// Not done yet: the thumbnails, their captions and buttons, and the live
// view of the page shown; it shows nothing yet.
class OvDocumentNavigator : public QGraphicsView
{
    Q_OBJECT

public:
    explicit OvDocumentNavigator(QWidget *parent = nullptr);

public slots:
    // Rebuilds the strip from the pages of the container's document.
    void generateThumbnails(OvDocumentContainer *source);
};
