/*
 * Hosts a web widget item outside any scene, in a web view framed by a margin that holds the drag
 * bar and buttons. Setting up takes the item off its scene, builds a page for it, sizes the window
 * and loads the start file; the scripting objects are then added whenever the frame clears its
 * window object or the board changes scene. Mouse handlers move the window and pass the close and
 * unpin buttons on to the board. Ownership follows the item's scene: an item without one is
 * deleted with the window, unless remove() has let go of it first.
 */
#include "palettes/OvToolWidget.h"

#include "app/OvApplication.h"
#include "app/OvLogging.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvGraphicsWidgetItem.h"
#include "web/OvWebPage.h"
#include "web/OvW3CWidgetAPI.h"
#include "web/OvWidgetOlvaneAPI.h"

#include <QDebug>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {
// Loaded on first use and kept for the life of the process.
const QPixmap &closePicture()
{
    // A pixmap needs the GUI application to exist, so it is made inside the function and not as a
    // namespace constant.
    static const QPixmap picture(QStringLiteral(":/images/close.svg"));
    return picture;
}

const QPixmap &unpinPicture()
{
    // Drawn larger for menus: the button is as big as the close button.
    static const QPixmap picture(QIcon(QStringLiteral(":/images/unpin.svg")).pixmap(26, 26));
    return picture;
}
}

// The item must not be null, since initialize() uses it unchecked.
OvToolWidget::OvToolWidget(OvGraphicsWidgetItem *widget, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mGraphicsWidget(widget)
{
    initialize();
    javaScriptWindowObjectCleared();
}

OvToolWidget::OvToolWidget(const QUrl &widgetUrl, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    switch (OvGraphicsWidgetItem::widgetType(widgetUrl)) {
    case 1:
        mGraphicsWidget = new OvGraphicsAppleWidgetItem(widgetUrl);
        break;
    case 0:
        mGraphicsWidget = new OvGraphicsW3CWidgetItem(widgetUrl);
        break;
    default:
        // Nothing to host: the window stays empty.
        qCDebug(lcPalettes) << "OvToolWidget::OvToolWidget: Unknown widget Type";
        // Both the item and the web view stay null here, which is why the methods that can run
        // later test for them.
        return;
    }
    initialize();
}

OvToolWidget::~OvToolWidget()
{
    // An item a page took back is the page's.
    if (mGraphicsWidget && !mGraphicsWidget->QGraphicsItem::scene())
        delete mGraphicsWidget;
}

// Runs once, from a constructor, with the item already set. The item leaves its scene before its
// page is made, and from then on the destructor sees it as this window's own.
void OvToolWidget::initialize()
{
    setObjectName(QStringLiteral("OvToolWidget"));
    if (auto *scene = qobject_cast<OvGraphicsScene *>(mGraphicsWidget->QGraphicsItem::scene())) {
        scene->removeItemFromDeletion(mGraphicsWidget);
        scene->removeItem(mGraphicsWidget);
        // Kept to learn later which document the widget came from. An item made from a URL has no
        // scene, so this stays null and board changes leave the window's visibility alone.
        mScene = scene;
    } else if (QGraphicsScene *other = mGraphicsWidget->QGraphicsItem::scene()) {
        other->removeItem(mGraphicsWidget);
    }

    mWebView = new QWebView(this);
    // The widget's code runs here as on a page, confined to its package.
    mWebView->setPage(mGraphicsWidget->createWidgetPage(mWebView));
    QPalette transparent = mWebView->page()->palette();
    transparent.setBrush(QPalette::Base, Qt::transparent);
    mWebView->page()->setPalette(transparent);
    // Mouse moves over the page go to the web view, so a drag can go on there only through the
    // filter.
    mWebView->installEventFilter(this);

    mFrameWidth = OvSettings::objectFrameWidth;
    // Half the close picture plus the frame width, on all four sides. A picture 30 wide and a
    // frame of 10 give a margin of 25, so a 200 by 100 item makes a 250 by 150 window.
    mContentMargin = closePicture().width() / 2 + mFrameWidth;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(mContentMargin, mContentMargin, mContentMargin, mContentMargin);
    layout->addWidget(mWebView);
    const QRectF bounds = mGraphicsWidget->boundingRect();
    setFixedSize(int(bounds.width() + 2 * mContentMargin), int(bounds.height() + 2 * mContentMargin));

    connect(mWebView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &OvToolWidget::javaScriptWindowObjectCleared);
    mWebView->load(mGraphicsWidget->startFileUrl());
    mWebView->setAcceptDrops(false);
    // Goes with the transparent base colour above: the view must not claim to paint every pixel,
    // or what lies behind it would not be drawn.
    mWebView->setAttribute(Qt::WA_OpaquePaintEvent, false);

    if (OvApplication::boardController) {
        connect(OvApplication::boardController, &OvBoardController::activeSceneChanged, this,
                &OvToolWidget::javaScriptWindowObjectCleared);
        connect(OvApplication::boardController, &OvBoardController::activeSceneChanged, this,
                &OvToolWidget::reactOnBoardChanged);
    }
}

void OvToolWidget::javaScriptWindowObjectCleared()
{
    // There may be nothing to bind: the kind was unknown, or remove() has run and the window still
    // gets signals while it waits for deletion.
    if (!mWebView || !mGraphicsWidget)
        return;
    QWebFrame *frame = mWebView->page()->mainFrame();
    // As on a page: a link or redirect away from the widget's own pages gets
    // no scripting objects.
    if (!mGraphicsWidget->isOwnPage(frame->url()))
        return;
    // A tool works on whatever page the board shows: its object is made
    // anew, for that page, each time the board shows another.
    OvGraphicsScene *activeScene =
        OvApplication::boardController ? OvApplication::boardController->activeScene() : nullptr;
    // Script ownership leaves the object's deletion to the page's script side, so no pointer to it
    // is kept here.
    frame->addToJavaScriptWindowObject(QStringLiteral("pelorin"),
                                       new OvWidgetOlvaneAPI(activeScene, mGraphicsWidget, mWebView->page()),
                                       QWebFrame::ScriptOwnership);
    if (auto *w3c = dynamic_cast<OvGraphicsW3CWidgetItem *>(mGraphicsWidget))
        frame->addToJavaScriptWindowObject(QStringLiteral("widget"), new OvW3CWidgetAPI(w3c, mWebView->page()),
                                           QWebFrame::ScriptOwnership);
}

void OvToolWidget::reactOnBoardChanged()
{
    if (!mScene || !OvApplication::boardController)
        return;
    // Going to another page of the same document keeps the window shown; only a change of document
    // hides it.
    setVisible(OvApplication::boardController->selectedDocument() == mScene->document());
}

void OvToolWidget::centerOn(const QPoint &point)
{
    move(point - QPoint(width() / 2, height() / 2));
}

QPoint OvToolWidget::webViewCenter() const
{
    return mWebView ? mWebView->geometry().center() : QPoint();
}

// The pointer is cleared first so that the destructor does not delete the item: whoever calls this
// takes over its care. Deletion is deferred, so a handler of this window that is still running can
// finish.
void OvToolWidget::remove()
{
    mGraphicsWidget = nullptr;
    hide();
    deleteLater();
}

// Must match where paintEvent() draws the picture, as must unpinRect(), since clicks are tested
// against these rectangles.
QRect OvToolWidget::closeRect() const
{
    return QRect(QPoint(0, 0), closePicture().size());
}

QRect OvToolWidget::unpinRect() const
{
    return QRect(QPoint(mContentMargin, 0), unpinPicture().size());
}

void OvToolWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(127, 127, 127, 127));
    const QPixmap &close = closePicture();
    // The bar runs between points half a close picture in from either side; the picture is drawn
    // after it and covers its left end.
    painter.drawRoundedRect(QRectF(close.width() / 2, close.height() / 2, width() - close.width(), mFrameWidth),
                            mFrameWidth / 2, mFrameWidth / 2);
    painter.drawPixmap(0, 0, close);
    if (mGraphicsWidget && mGraphicsWidget->canBeContent())
        painter.drawPixmap(mContentMargin, 0, unpinPicture());
}

void OvToolWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // The base class leaves an ordinary press ignored, so a left press here starts a drag. A press
    // the web page did not take also arrives this way, in this window's coordinates.
    mMoving = !event->isAccepted() && (event->buttons() & Qt::LeftButton);
    mPressPosition = event->pos();
    event->accept();
    update();
}

void OvToolWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (mMoving && (event->buttons() & Qt::LeftButton)) {
        // Moves the window by the pointer's distance from the press point, which puts that point
        // back under the pointer. Pressed at (10, 5) and now at (14, 8), a window at (100, 100)
        // goes to (104, 103).
        move(pos() - mPressPosition + event->pos());
        event->accept();
    }
    QWidget::mouseMoveEvent(event);
}

bool OvToolWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mWebView && event->type() == QEvent::MouseMove) {
        auto *moveEvent = static_cast<QMouseEvent *>(event);
        if (mMoving && (moveEvent->buttons() & Qt::LeftButton)) {
            // The position is in the web view's coordinates and the press point in the window's,
            // so it is mapped before the two are compared.
            move(pos() - mPressPosition + mWebView->mapTo(this, moveEvent->pos()));
            moveEvent->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The place of the release alone decides which button was meant. The close button is tested first
// and wins where the two overlap. No member is used after a call to the board, which is handed
// this window and may dispose of it.
void OvToolWidget::mouseReleaseEvent(QMouseEvent *event)
{
    mMoving = false;
    OvBoardController *board = OvApplication::boardController;
    if (closeRect().contains(event->pos())) {
        if (board)
            board->removeTool(this);
        event->accept();
    } else if (mGraphicsWidget && mGraphicsWidget->canBeContent() && unpinRect().contains(event->pos())) {
        if (board)
            board->moveToolWidgetToScene(this);
        event->accept();
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}
