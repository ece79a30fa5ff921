/*
 * Puts a WBSearchButton at the left of the inherited line edit and paints the hint when the field
 * has neither text nor focus. The button is wider with a menu than without, so its size is worked
 * out again on resizing and when a menu is set. The inner edit's textChanged is passed on as this
 * class's own signal.
 */
#include "browser/WBSearchLineEdit.h"

#include "browser/WBSearchButton.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

WBSearchLineEdit::WBSearchLineEdit(QWidget *parent)
    : WBExLineEdit(parent)
    , mSearchButton(new WBSearchButton(this))
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &WBSearchLineEdit::textChanged);
    setLeftWidget(mSearchButton);
    mInactiveText = tr("Search");
    setMinimumWidth(150);
    QSizePolicy policy = sizePolicy();
    setSizePolicy(QSizePolicy::Maximum, policy.verticalPolicy());
}

void WBSearchLineEdit::setInactiveText(const QString &text)
{
    mInactiveText = text;
    update();
}

QMenu *WBSearchLineEdit::menu() const
{
    if (!mSearchButton->menu()) {
        mSearchButton->setMenu(new QMenu(mSearchButton));
        // A hidden field is not resized here; the button gets its new width at the next resize.
        if (isVisible())
            const_cast<WBSearchLineEdit *>(this)->updateGeometries();
    }
    return mSearchButton->menu();
}

void WBSearchLineEdit::setMenu(QMenu *menu)
{
    // Deletion waits for the event loop, so the old menu may still be in use when it is replaced.
    if (mSearchButton->menu())
        mSearchButton->menu()->deleteLater();
    mSearchButton->setMenu(menu);
    updateGeometries();
}

void WBSearchLineEdit::updateGeometries()
{
    const int h = lineEdit()->height();
    // At a height of 22 the button is 16 wide without a menu and 23 with one.
    const int w = mSearchButton->menu() ? h + 1 : (h / 5) * 4;
    mSearchButton->setFixedSize(w, h);
}

void WBSearchLineEdit::resizeEvent(QResizeEvent *event)
{
    updateGeometries();
    WBExLineEdit::resizeEvent(event);
}

void WBSearchLineEdit::setVisible(bool visible)
{
    WBExLineEdit::setVisible(visible);
    mSearchButton->setVisible(visible);
}

void WBSearchLineEdit::paintEvent(QPaintEvent *event)
{
    WBExLineEdit::paintEvent(event);
    if (!lineEdit()->text().isEmpty() || lineEdit()->hasFocus() || mInactiveText.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect c = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int m = lineEdit()->x();
    const int f = fontMetrics().height();
    // Centres one line of text: contents 20 high and a font 15 high put it (20 - 15 + 1) / 2 = 3
    // below the top.
    const QRect r(c.x() + m, c.y() + (c.height() - f + 1) / 2, c.width() - 2 * m, f);
    QPainter painter(this);
    painter.setPen(palette().brush(QPalette::Disabled, QPalette::Text).color());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, mInactiveText);
}
