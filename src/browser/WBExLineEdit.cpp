/*
 * Joins a left widget, a frameless line edit and a clear button into one line. The container
 * itself holds the keyboard focus, as the focus proxy of the inner line, and hands on focus, key
 * and input-method events, so the inner line edits as if it were focused. updateGeometries places
 * the parts after a resize or a change of the left widget.
 */
#include "browser/WBExLineEdit.h"

#include "browser/WBClearButton.h"
#include "palettes/OvLineEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QStyleOptionFrame>

namespace {

const int leftWidgetSize = 32;
// The icon area reaches a little above the line, so a 16-pixel icon centred
// in it sits on the text's middle.
const int leftWidgetTop = -4;
const int clearButtonRightMargin = 2;

} // namespace

WBExLineEdit::WBExLineEdit(QWidget *parent)
    : QWidget(parent)
    , mLineEdit(new OvLineEdit(this))
    , mClearButton(new WBClearButton(this))
{
    setFocusPolicy(mLineEdit->focusPolicy());
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(mLineEdit->sizePolicy());
    setBackgroundRole(mLineEdit->backgroundRole());
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    setPalette(mLineEdit->palette());

    mLineEdit->setFrame(false);
    mLineEdit->setObjectName(QStringLiteral("ovWebBrowserLineEdit"));
    mLineEdit->setFocusProxy(this);
    mLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette clear = mLineEdit->palette();
    clear.setBrush(QPalette::Base, QBrush(Qt::transparent));
    mLineEdit->setPalette(clear);

    connect(mClearButton, &QAbstractButton::clicked, mLineEdit, &QLineEdit::clear);
    connect(mLineEdit, &QLineEdit::textChanged, mClearButton, &WBClearButton::textChanged);
}

WBExLineEdit::~WBExLineEdit() = default;

void WBExLineEdit::setLeftWidget(QWidget *widget)
{
    // The old widget is deleted unless it is set again; null just removes it. The new one is not
    // reparented here, so it has to be a child of this widget already.
    if (widget != mLeftWidget)
        delete mLeftWidget;
    mLeftWidget = widget;
    updateGeometries();
}

void WBExLineEdit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (mLineEdit->isReadOnly())
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

void WBExLineEdit::updateGeometries()
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const int contentsWidth = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).width();
    const int h = height();
    if (mLeftWidget)
        mLeftWidget->setGeometry(0, leftWidgetTop, leftWidgetSize, leftWidgetSize);
    // With a contents width of 300 and a height of 24 the line starts at 32 and is 300 - 24 - 32 =
    // 244 wide; the subtracted height is the room of the square clear button.
    mLineEdit->setGeometry(leftWidgetSize, 0, contentsWidth - h - leftWidgetSize, h);
    mClearButton->setGeometry(width() - h - clearButtonRightMargin, 0, h, h);
}

void WBExLineEdit::resizeEvent(QResizeEvent *event)
{
    updateGeometries();
    QWidget::resizeEvent(event);
}

QSize WBExLineEdit::sizeHint() const
{
    // The frame is switched on only for the measurement, so the hint has the size of an ordinary
    // framed line.
    mLineEdit->setFrame(true);
    const QSize hint = mLineEdit->sizeHint();
    mLineEdit->setFrame(false);
    return hint;
}

void WBExLineEdit::focusInEvent(QFocusEvent *event)
{
    mLineEdit->event(event);
    QWidget::focusInEvent(event);
}

void WBExLineEdit::focusOutEvent(QFocusEvent *event)
{
    QCompleter *completer = mLineEdit->completer();
    if (completer) {
        // A choice in the popup that is still open reaches the line.
        connect(completer, SIGNAL(activated(QString)), mLineEdit, SLOT(setText(QString)), Qt::UniqueConnection);
        // Named by string because _q_completionHighlighted is private to QLineEdit; unique, since
        // this runs at each loss of focus.
        connect(completer, SIGNAL(highlighted(QString)), mLineEdit, SLOT(_q_completionHighlighted(QString)),
                Qt::UniqueConnection);
        // While the popup is open the line is not told, and so keeps behaving as focused.
        if (!completer->popup()->isVisible())
            mLineEdit->event(event);
    }
    QWidget::focusOutEvent(event);
}

void WBExLineEdit::keyPressEvent(QKeyEvent *event)
{
    mLineEdit->event(event);
    QWidget::keyPressEvent(event);
}

bool WBExLineEdit::event(QEvent *event)
{
    // Lets the line claim its editing keys before they act as shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride)
        return mLineEdit->event(event);
    return QWidget::event(event);
}

void WBExLineEdit::paintEvent(QPaintEvent *event)
{
    // The three parts paint themselves.
    Q_UNUSED(event);
}

QVariant WBExLineEdit::inputMethodQuery(Qt::InputMethodQuery property) const
{
    // Input methods ask the focused widget, which is the container; the cursor and text are the
    // inner line's.
    return mLineEdit->inputMethodQuery(property);
}

void WBExLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    mLineEdit->event(event);
}

void WBExLineEdit::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // An explicitly hidden child does not return with its parent, so each part is shown and hidden
    // here.
    mLineEdit->setVisible(visible);
    // Showing the line shows the clear button only when there is something to clear.
    mClearButton->setVisible(visible && !mLineEdit->text().isEmpty());
    if (mLeftWidget)
        mLeftWidget->setVisible(visible);
}
