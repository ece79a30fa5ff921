/*
 * Lets the user pick an element of a web page instead of operating the page. With trapping on, a
 * press off the scroll bars goes to highlightElementAtPos, which stores the element's rectangle,
 * kind and, for plain elements, a selector; paintEvent then draws the frame from that state.
 * trapElementAtPos does the capture and reports it by signal, relying on the kind and selector of
 * the last highlight, so highlighting has to come first. Scripts run in the current frame supply
 * what the hit test does not: field texts and plug-in attributes.
 */
#include "browser/WBWebTrapWebView.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvLogging.h"
#include "board/OvBoardController.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebPage>

namespace {

const QColor capturableFrame(0, 255, 0, 127);
const QColor notCapturableFrame(255, 0, 0, 127);
const int framePenWidth = 8;
const int frameMargin = 4;
// The frame is drawn frameMargin (4) outside the element and half its pen (8 / 2 = 4) lies further
// out, so 4 + 4 = 8 pixels around the element must be repainted. Raise this with either of the
// other two, or traces of old frames stay behind.
const int repaintMargin = 8;

// The element a hit lies on: the element itself, or for a hit on text the
// block that holds the text.
QWebElement hitElement(const QWebHitTestResult &hit)
{
    const QWebElement element = hit.element();
    return element.isNull() ? hit.enclosingBlockElement() : element;
}

} // namespace

WBWebTrapWebView::WBWebTrapWebView(QWidget *parent)
    : QWebView(parent)
{
    connect(this, &QWebView::loadFinished, this, &WBWebTrapWebView::viewLoadFinished);
}

WBWebTrapWebView::~WBWebTrapWebView()
{
    disconnect(this, nullptr, this, nullptr);
}

void WBWebTrapWebView::setIsTrapping(bool isTrapping)
{
    mIsTrapping = isTrapping;
    // Switching either way drops the last pick: a null rectangle is not valid, so paintEvent draws
    // no frame until the next press. mCurrentContent keeps its old text and means something only
    // while the kind is ElementContent.
    mWebElementRect = QRect();
    mCurrentContentType = NoContent;
    update();
}

void WBWebTrapWebView::viewLoadFinished(bool ok)
{
    Q_UNUSED(ok);
}

bool WBWebTrapWebView::isOutsideScrollBars(const QPoint &pos) const
{
    const QWebFrame *frame = page() ? page()->mainFrame() : nullptr;
    // Without a frame there are no scroll bars to hit. A bar that is not shown has an empty
    // geometry, which contains no point.
    if (!frame)
        return true;
    return !frame->scrollBarGeometry(Qt::Vertical).contains(pos)
           && !frame->scrollBarGeometry(Qt::Horizontal).contains(pos);
}

void WBWebTrapWebView::mousePressEvent(QMouseEvent *event)
{
    if (mIsTrapping) {
        if (isOutsideScrollBars(event->pos())) {
            highlightElementAtPos(event->pos());
            return;
        }
        // The press is on a scroll bar, which must keep working during capture. The flag lets the
        // moves and the release of this drag through, even when the pointer leaves the bar.
        mPassThrough = true;
    }
    QWebView::mousePressEvent(event);
}

void WBWebTrapWebView::mouseMoveEvent(QMouseEvent *event)
{
    // The page saw no press, so it gets no moves either, unless a scroll bar is being dragged.
    if (!mIsTrapping || mPassThrough)
        QWebView::mouseMoveEvent(event);
}

void WBWebTrapWebView::mouseReleaseEvent(QMouseEvent *event)
{
    // Swallows the release that belongs to a swallowed press. The end of a scroll bar drag passes
    // wherever the pointer is, and clears the flag for the next press.
    if (!mPassThrough && mIsTrapping && isOutsideScrollBars(event->pos()))
        return;
    mPassThrough = false;
    QWebView::mouseReleaseEvent(event);
}

void WBWebTrapWebView::hideEvent(QHideEvent *event)
{
    QWebView::hideEvent(event);
}

void WBWebTrapWebView::highlightElementAtPos(const QPoint &pos)
{
    // Reset first, so that each path below that finds nothing to capture leaves NoContent and with
    // it the red frame.
    mCurrentContentType = NoContent;
    QWebFrame *frame = page() ? page()->currentFrame() : nullptr;
    if (!frame)
        return;

    const QWebHitTestResult hit = frame->hitTestContent(pos);
    // Starts from the old rectangle and adds the new one, so that one update both erases the
    // previous frame and draws the next.
    QRect repaint = mWebElementRect;
    const QPoint framePos = hit.frame() ? hit.frame()->pos() : QPoint();
    repaint = repaint.united(hit.boundingRect().translated(framePos));
    repaint.adjust(-repaintMargin, -repaintMargin, repaintMargin, repaintMargin);
    mWebElementRect = hit.boundingRect();

    // The picture test comes before the tag tests: whatever the hit test gives a pixmap for counts
    // as a picture, whatever its tag.
    if (!hit.pixmap().isNull()) {
        mCurrentContentType = PictureContent;
        qCDebug(lcBrowser) << "found pixmap at " << mWebElementRect;
    } else {
        const QWebElement element = hitElement(hit);
        const QString tag = element.tagName().toLower();
        if (tag == QLatin1String("object") || tag == QLatin1String("embed")) {
            mCurrentContentType = PluginContent;
        } else if (tag == QLatin1String("input") || tag == QLatin1String("textarea")) {
            // A field counts only when it holds an embed snippet; otherwise the kind stays
            // NoContent.
            const QString code = potentialEmbedCodeAtPos(pos);
            if (!code.isEmpty()) {
                mCurrentContentType = EmbedCodeContent;
                qCDebug(lcBrowser) << "found input data \n\n" << code;
            }
        } else {
            mCurrentContentType = ElementContent;
            mCurrentContent = selectorOf(element);
        }
    }
    update(repaint);
}

QString WBWebTrapWebView::selectorOf(const QWebElement &element)
{
    const QString byId = element.tagName() + QLatin1Char('#') + element.attribute(QStringLiteral("id"));
    // Being found first is the test, not merely having an id: of two elements that share an id the
    // second fails here and gets a path. An element without an id gives a text such as "DIV#",
    // which is no valid selector and finds nothing.
    if (element.document().findFirst(byId) == element)
        return byId;

    QStringList steps;
    QWebElement current = element;
    QWebElement parent = current.parent();
    // Climbs from the element to the root, so each step is put in front of the ones before. The
    // root has no parent element and gets no step: a first paragraph in a first division gives
    // "BODY > DIV > P".
    while (!parent.isNull()) {
        int earlier = 0;
        for (QWebElement sibling = parent.firstChild(); !sibling.isNull() && sibling != current;
             sibling = sibling.nextSibling()) {
            if (sibling.tagName() == current.tagName())
                ++earlier;
        }
        steps.prepend(earlier == 0 ? current.tagName()
                                   : QStringLiteral("%1:nth-child(%2)").arg(current.tagName()).arg(earlier));
        current = parent;
        parent = parent.parent();
    }
    return steps.join(QStringLiteral(" > "));
}

QString WBWebTrapWebView::elementScript(const QString &script, const QPoint &pos) const
{
    QWebFrame *frame = page() ? page()->currentFrame() : nullptr;
    if (!frame)
        return QString();
    // The position fills %1 and %2. When no element lies there the script fails and the result
    // converts to an empty text, which callers treat as nothing found.
    return frame->evaluateJavaScript(script.arg(pos.x()).arg(pos.y())).toString();
}

QString WBWebTrapWebView::potentialEmbedCodeAtPos(const QPoint &pos)
{
    const QString tag = elementScript(QStringLiteral("document.elementFromPoint(%1, %2).tagName"), pos).toLower();
    QString text;
    if (tag == QLatin1String("input"))
        text = elementScript(QStringLiteral("document.elementFromPoint(%1, %2).value"), pos);
    else if (tag == QLatin1String("textarea"))
        text = elementScript(QStringLiteral("document.elementFromPoint(%1, %2).innerHTML"), pos);
    // Both words must occur: a text with width="560" height="315" passes, while a search word
    // typed into a field gives an empty result.
    if (!text.isEmpty() && text.contains(QLatin1String("width")) && text.contains(QLatin1String("height")))
        return text;
    return QString();
}

void WBWebTrapWebView::trapElementAtPos(const QWebHitTestResult &hit)
{
    trapElementAtPos(hit.pos());
}

void WBWebTrapWebView::trapElementAtPos(const QPoint &pos)
{
    QWebFrame *frame = page() ? page()->currentFrame() : nullptr;
    if (!frame)
        return;
    // The hit test is repeated here, so a picture is captured whatever kind was remembered. The
    // other kinds rely on mCurrentContentType from the last highlightElementAtPos.
    const QWebHitTestResult hit = frame->hitTestContent(pos);
    if (!hit.pixmap().isNull()) {
        emit pixmapCaptured(hit.pixmap(), false);
        return;
    }
    switch (mCurrentContentType) {
    case PluginContent:
        trapPlugin(pos, hit.boundingRect());
        break;
    case EmbedCodeContent: {
        // Read again rather than remembered, as the text of the field can have changed since it
        // was highlighted.
        const QString code = potentialEmbedCodeAtPos(pos);
        if (!code.isEmpty())
            emit embedCodeCaptured(code);
        break;
    }
    case ElementContent:
        // The selector is the one stored at the last highlight; the position plays no part in this
        // case.
        emit webElementCaptured(frame->url(), mCurrentContent);
        break;
    default:
        break;
    }
}

void WBWebTrapWebView::trapPlugin(const QPoint &pos, const QRect &bounds)
{
    QString element = QStringLiteral("document.elementFromPoint(%1, %2)");
    const QString tag = elementScript(element + QStringLiteral(".tagName"), pos);
    qCDebug(lcBrowser) << "innerHTML" << elementScript(element + QStringLiteral(".innerHTML"), pos);
    if (tag.toLower() == QLatin1String("object"))
        element = QStringLiteral("document.elementFromPoint(%1, %2).getElementsByTagName('object')[0]");
    const QString source = elementScript(element + QStringLiteral(".src"), pos);
    qCDebug(lcBrowser) << "resSource" << source;
    const QString type = elementScript(element + QStringLiteral(".type"), pos);
    qCDebug(lcBrowser) << "resType" << type;
    // A plug-in that names no source ends here: no signal, no download, and the board is not
    // brought up.
    if (source.trimmed().isEmpty())
        return;
    const QString frameUrl = page()->currentFrame()->url().toString();
    emit objectCaptured(QUrl(frameUrl + QLatin1Char('/') + source), type, bounds.width(), bounds.height());
    if (OvApplication::boardController)
        OvApplication::boardController->downloadURL(QUrl(source));
    if (OvApplication::applicationController)
        OvApplication::applicationController->showBoard();
}

void WBWebTrapWebView::paintEvent(QPaintEvent *event)
{
    // The page is painted first, so that the frame lies on top of it.
    QWebView::paintEvent(event);
    const QWebFrame *frame = page() ? page()->currentFrame() : nullptr;
    if (!mIsTrapping || !mWebElementRect.isValid() || !frame)
        return;
    // Moves the rectangle by the scroll position and widens it on each side. An element at (100,
    // 50) of 200 x 100, with the page scrolled down by 30, is framed at (96, 16) with 208 x 108.
    mHighlightRect = mWebElementRect.translated(-frame->scrollPosition())
                         .adjusted(-frameMargin, -frameMargin, frameMargin, frameMargin);
    QPainter painter(this);
    QPen pen(mCurrentContentType != NoContent ? capturableFrame : notCapturableFrame, framePenWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawRect(mHighlightRect);
}
