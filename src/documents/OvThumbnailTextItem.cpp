#include "documents/OvThumbnailTextItem.h"

#include <QFontMetricsF>
#include <QTextDocument>

const QString OvThumbnailTextItem::highlightStyle = QStringLiteral("color: #6682b5");

OvThumbnailTextItem::OvThumbnailTextItem(const QString &text)
    : mUnelidedText(text)
    , mShownText(text)
{
    setPlainText(text);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    elide();
}

QRectF OvThumbnailTextItem::boundingRect() const
{
    return QRectF(0, 0, int(mWidth), int(QFontMetricsF(font()).lineSpacing()) + 5);
}

void OvThumbnailTextItem::setText(const QString &text)
{
    if (text == mUnelidedText)
        return;
    mUnelidedText = text;
    elide();
    showText();
}

void OvThumbnailTextItem::setWidth(qreal width)
{
    if (width == mWidth)
        return;
    prepareGeometryChange();
    mWidth = width;
    elide();
    showText();
}

void OvThumbnailTextItem::setHighlighted(bool highlighted)
{
    mHighlighted = highlighted;
    showText();
}

void OvThumbnailTextItem::elide()
{
    // The width holds the text and the document's margin on either side.
    // The layouts give the text room in whole pixels, rounded: up to a pixel
    // more keeps a text that had room from being cut.
    const qreal textWidth = qMax<qreal>(0, mWidth - 2 * document()->documentMargin() + 1);
    mElidedText = QFontMetricsF(font()).elidedText(mUnelidedText, Qt::ElideRight, textWidth);
}

void OvThumbnailTextItem::showText()
{
    // Every layout pass asks again; the text is laid out anew only when it changes.
    if (mElidedText == mShownText && mHighlighted == mShownHighlighted)
        return;
    mShownText = mElidedText;
    mShownHighlighted = mHighlighted;
    if (mHighlighted)
        setHtml(QStringLiteral("<span style=\"%1\">%2</span>").arg(highlightStyle, mElidedText.toHtmlEscaped()));
    else
        setPlainText(mElidedText);
}
