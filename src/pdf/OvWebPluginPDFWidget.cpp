/*
 * Shows a PDF once handleFile has been given its path; until then mRenderer is null, the title
 * comes from the base class and no page is drawn. Buttons, keys and zoom calls change mPageNumber
 * or mScale and request a repaint, and paintEvent draws from these two. The widget owns its
 * renderer alone, outside the registry and user count that page items rely on.
 */
#include "pdf/OvWebPluginPDFWidget.h"

#include "pdf/XPDFRenderer.h"

#include <QAction>
#include <QDebug>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

namespace {
QIcon pageIcon(const QString &path)
{
    QIcon icon;
    icon.addFile(path, QSize(32, 32), QIcon::Normal, QIcon::Off);
    return icon;
}
} // namespace

OvWebPluginPDFWidget::OvWebPluginPDFWidget(const QUrl &url, QWidget *parent)
    : OvWebPluginWidget(url, parent)
    , mPreviousPageButton(new QToolButton(this))
    , mNextPageButton(new QToolButton(this))
{
    mPreviousPageAction = new QAction(pageIcon(QStringLiteral(":/images/toolbar/previousPage.png")), QString(), this);
    mNextPageAction = new QAction(pageIcon(QStringLiteral(":/images/toolbar/nextPage.png")), QString(), this);
    connect(mPreviousPageAction, &QAction::triggered, this, &OvWebPluginPDFWidget::previousPage);
    connect(mNextPageAction, &QAction::triggered, this, &OvWebPluginPDFWidget::nextPage);
    mPreviousPageButton->setFixedSize(32, 32);
    mNextPageButton->setFixedSize(32, 32);
    mPreviousPageButton->setDefaultAction(mPreviousPageAction);
    mNextPageButton->setDefaultAction(mNextPageAction);
    // Needs the fixed sizes set above: with the first button at x 0 and 32 wide, the second lands
    // at x 42.
    mNextPageButton->move(mPreviousPageButton->x() + mPreviousPageButton->width() + 10, mNextPageButton->y());
}

// Defined here because the header only declares XPDFRenderer, and unique_ptr needs the full type
// to delete it.
OvWebPluginPDFWidget::~OvWebPluginPDFWidget() = default;

QString OvWebPluginPDFWidget::title() const
{
    return mRenderer ? mRenderer->title() : OvWebPluginWidget::title();
}

QRectF OvWebPluginPDFWidget::pageRect() const
{
    if (!mRenderer || !mRenderer->isValid())
        return QRectF();
    const QSizeF size = mRenderer->pageSize(mPageNumber);
    // In a widget 1000 wide, a 600 by 800 page at scale 1.5 becomes 900 by 1200 at x 50. A page
    // wider than the widget gets a negative x and is cut on both sides.
    return QRectF((width() - size.width() * mScale) / 2, 0, size.width() * mScale, size.height() * mScale);
}

void OvWebPluginPDFWidget::handleFile(const QString &filePath)
{
    // An unreadable file still leaves a renderer, only an invalid one, so the other methods check
    // for both cases.
    mRenderer = std::make_unique<XPDFRenderer>(filePath);
}

void OvWebPluginPDFWidget::zoomIn()
{
    // Two steps about double the scale, as 1.41 * 1.41 is 1.9881; one step takes 1.5 to 2.115.
    mScale *= zoomFactor;
    update();
}

void OvWebPluginPDFWidget::zoomOut()
{
    mScale /= zoomFactor;
    update();
}

bool OvWebPluginPDFWidget::previousPage()
{
    if (mPageNumber < 2)
        return false;
    --mPageNumber;
    update();
    return true;
}

bool OvWebPluginPDFWidget::nextPage()
{
    // An invalid renderer counts no pages, so it stops here too.
    if (!mRenderer || mPageNumber >= mRenderer->pageCount())
        return false;
    ++mPageNumber;
    update();
    return true;
}

void OvWebPluginPDFWidget::keyReleaseEvent(QKeyEvent *event)
{
    bool changed = false;
    if (event->key() == Qt::Key_Left)
        changed = previousPage();
    else if (event->key() == Qt::Key_Right)
        changed = nextPage();
    // Accepted only when a page was turned: Left on the first page, like any other key, goes on to
    // the parent widget.
    event->setAccepted(changed);
}

void OvWebPluginPDFWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!mRenderer)
        return;
    if (!mRenderer->isValid()) {
        qWarning() << "OvWebPluginPDFWidget::paintEvent: Invalid renderer";
        return;
    }
    const QSizeF size = mRenderer->pageSize(mPageNumber);
    // The offset is in widget pixels and so comes before the scaling, which would otherwise
    // multiply it.
    painter.translate(pageRect().topLeft());
    painter.scale(mScale, mScale);
    // The renderer draws in page coordinates: the exposed part of the widget
    // is asked for there, so a partial repaint draws the slice it exposes.
    const QRectF clip = painter.transform().inverted().mapRect(QRectF(event->rect()));
    mRenderer->render(&painter, mPageNumber, clip);
    // The frame is drawn after the page so that the page image does not cover it.
    painter.setPen(QPen(Qt::gray, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, int(size.width()), int(size.height())));
}
