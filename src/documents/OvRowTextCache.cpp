#include "documents/OvRowTextCache.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

struct OvRowTextCache::Laid
{
    // The text as shown: whole, or elided to the width.
    QTextLayout layout;
    // The height the style centres in the row (the whole text's), and
    // whether the text stands on one line, which is all this draws.
    int height = 0;
    bool oneLine = false;
};

namespace {

QTextOption textOptionOf(const QStyleOptionViewItem &row)
{
    QTextOption option;
    option.setWrapMode(row.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                      : QTextOption::ManualWrap);
    option.setTextDirection(row.direction);
    option.setAlignment(QStyle::visualAlignment(row.direction, row.displayAlignment));
    return option;
}

// Lays the text out in one line of that width as the style does; the
// number of lines it takes, and the first one's natural width.
int layOut(QTextLayout &layout, const QString &text, const QStyleOptionViewItem &row, int width,
           qreal *naturalWidth)
{
    layout.setText(text);
    layout.setFont(row.font);
    layout.setTextOption(textOptionOf(row));
    // Kept with its glyphs, or drawing it would shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < 2; line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        if (lines++ == 0)
            *naturalWidth = line.naturalTextWidth();
    }
    layout.endLayout();
    return lines;
}

} // namespace

bool OvRowTextCache::Key::operator==(const Key &other) const
{
    return width == other.width && layoutFlags == other.layoutFlags && text == other.text && font == other.font;
}

uint qHash(const OvRowTextCache::Key &key, uint seed)
{
    return qHash(key.text, seed) ^ qHash(key.font, seed) ^ uint(key.width) ^ (uint(key.layoutFlags) << 16);
}

OvRowTextCache::OvRowTextCache(int capacity)
    : mLaid(capacity)
{
}

const OvRowTextCache::Laid *OvRowTextCache::laidOut(const QStyleOptionViewItem &row, int width) const
{
    const int flags = int(row.displayAlignment) | (row.direction == Qt::RightToLeft ? 1 << 12 : 0)
                      | (row.features & QStyleOptionViewItem::WrapText ? 1 << 13 : 0);
    Key key{row.text, row.font, width, flags};
    if (const Laid *laid = mLaid.object(key))
        return laid;

    auto *laid = new Laid;
    qreal naturalWidth = 0;
    // Text with alternatives (U+009C) is elided otherwise by the metrics.
    laid->oneLine = layOut(laid->layout, row.text, row, width, &naturalWidth) == 1
                    && !row.text.contains(QChar(0x9c));
    laid->height = laid->layout.boundingRect().size().toSize().height();
    if (laid->oneLine && naturalWidth > width) {
        const QString elided = QFontMetrics(row.font).elidedText(row.text, row.textElideMode, width);
        layOut(laid->layout, elided, row, width, &naturalWidth);
    }
    const Laid *kept = laid;
    mLaid.insert(key, laid);
    return kept;
}

bool OvRowTextCache::paintRow(QPainter *painter, const QStyleOptionViewItem &row) const
{
    // A row drawn with its decoration selected gives its text the whole
    // space beside the icon, whatever the text is; others place the text's
    // own size.
    if (row.text.isEmpty() || !row.showDecorationSelected || (row.state & QStyle::State_Editing))
        return false;

    const QWidget *widget = row.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem bare = row;
    bare.text.clear();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);
    const Laid *laid = laidOut(row, textRect.width());
    if (!laid->oneLine)
        return false;

    // The style draws the focus frame over the text.
    const bool focus = row.state & QStyle::State_HasFocus;
    bare.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);

    QPalette::ColorGroup group = row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QPalette::ColorGroup frameGroup = group;
    if (group == QPalette::Normal && !(row.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = row.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto, row.displayAlignment,
                                        QSize(textRect.width(), laid->height), textRect).top();
    painter->save();
    painter->setClipRect(row.rect);
    painter->setPen(row.palette.color(group, role));
    laid->layout.draw(painter, QPointF(textRect.x(), top));
    if (focus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(row);
        frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &bare, widget);
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        frame.backgroundColor = row.palette.color(frameGroup, QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
    painter->restore();
    return true;
}
