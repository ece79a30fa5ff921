#pragma once

#include <QGraphicsTextItem>

// The one-line label under a thumbnail: its text elided to the width the
// layout gives it (less the text's margins), blue while its thumbnail is
// selected.
class OvThumbnailTextItem : public QGraphicsTextItem
{
    Q_OBJECT

public:
    explicit OvThumbnailTextItem(const QString &text);

    QRectF boundingRect() const override;

    // The text as given, before eliding.
    QString unelidedText() const { return mUnelidedText; }
    void setText(const QString &text);
    qreal width() const { return mWidth; }
    void setWidth(qreal width);
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool highlighted);

    static const QString highlightStyle;

private:
    // The text elided to the width, then shown plain or highlighted.
    void elide();
    void showText();

    QString mUnelidedText;
    qreal mWidth = 0;
    bool mHighlighted = true;
    QString mElidedText;
    // What it shows: plain until the first highlight.
    QString mShownText;
    bool mShownHighlighted = false;
};
