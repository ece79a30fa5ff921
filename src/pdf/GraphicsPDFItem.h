#pragma once

#include <QByteArray>
#include <QGraphicsItem>
#include <QUuid>
#include <QObject>

class PDFRenderer;

// One page (counted from 1) of a shared PDF renderer as a graphics item. The
// item holds one user reference on the renderer for as long as it lives.
class GraphicsPDFItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    GraphicsPDFItem(PDFRenderer *renderer, int pageNumber, QGraphicsItem *parent = nullptr);
    ~GraphicsPDFItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

    int pageNumber() const { return mPageNumber; }
    PDFRenderer *renderer() const { return mRenderer; }
    // The bytes and the uuid of the PDF file the renderer was opened on.
    QByteArray fileData() const;
    QUuid fileUuid() const;

private:
    PDFRenderer *mRenderer;
    int mPageNumber;
};
