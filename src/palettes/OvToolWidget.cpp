#include "palettes/OvToolWidget.h"

#include "web/OvGraphicsWidgetItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVBoxLayout>

OvToolWidget::OvToolWidget(OvGraphicsWidgetItem *widget, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , mScene(new QGraphicsScene(this))
    , mView(new QGraphicsView(mScene, this))
    , mGraphicsWidget(widget)
{
    setObjectName(QStringLiteral("OvToolWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    mView->setFrameShape(QFrame::NoFrame);
    mView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (widget) {
        widget->setTransform(QTransform());
        widget->setPos(0, 0);
        mScene->addItem(widget);
        const QSize size = widget->boundingRect().size().toSize();
        mScene->setSceneRect(widget->boundingRect());
        resize(size.isEmpty() ? QSize(300, 150) : size);
    }
}

OvToolWidget::~OvToolWidget()
{
    // A widget a page took back is the page's.
    if (mGraphicsWidget && mGraphicsWidget->QGraphicsItem::scene() == mScene)
        delete mGraphicsWidget;
}

void OvToolWidget::centerOn(const QPoint &point)
{
    // A window: placed on the screen, where the parent's point lies.
    const QPoint onScreen = parentWidget() ? parentWidget()->mapToGlobal(point) : point;
    move(onScreen - QPoint(width() / 2, height() / 2));
}

void OvToolWidget::remove()
{
    if (mGraphicsWidget && mGraphicsWidget->QGraphicsItem::scene() == mScene)
        mScene->removeItem(mGraphicsWidget);
    // Dropped: from now on the widget is whoever took it.
    if (mGraphicsWidget && !mGraphicsWidget->QGraphicsItem::scene())
        delete mGraphicsWidget;
    mGraphicsWidget = nullptr;
    hide();
    deleteLater();
}
