/*
 * Draws a key and turns mouse events into calls of the hooks that derived keys fill in. A mouse
 * press only marks the key and repaints it; the release calls onPress(), clears the mark and then
 * calls onRelease(). Painting first brings the cached icon up to date, then draws the background
 * in three pieces and lets paintContent() draw over it.
 */
#include "keyboard/OvKeyboardButton.h"

#include "keyboard/OvKeyContentImage.h"
#include "keyboard/OvKeyboardButtonImages.h"
#include "keyboard/OvKeyboardPalette.h"

#include <QMouseEvent>
#include <QPainter>

OvKeyboardButton::OvKeyboardButton(OvKeyboardPalette *keyboard, const QString &contentImageName)
    : QWidget(keyboard)
    , mKeyboard(keyboard)
    , mContentImageName(contentImageName)
{
    setAttribute(Qt::WA_StaticContents);
    setCursor(Qt::PointingHandCursor);
    // A key never takes the focus from the widget being typed into.
    setFocusPolicy(Qt::NoFocus);
}

OvKeyboardButton::~OvKeyboardButton() = default;

void OvKeyboardButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    mPressed = true;
    update();
}

void OvKeyboardButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Runs while mPressed is still set; the mark is cleared only afterwards.
    onPress();
    mPressed = false;
    update();
    onRelease();
}

void OvKeyboardButton::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    update();
}

void OvKeyboardButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
}

QPixmap OvKeyboardButton::contentImage() const
{
    return mContentImage ? mContentImage->image() : QPixmap();
}

void OvKeyboardButton::updateContentImage()
{
    const OvKeyboardButtonImages *images = mKeyboard->buttonImages();
    // The icon is loaded at the first paint and again only after the height changes: one made for
    // height 30 is dropped when the images are at 40, and the next step loads its successor.
    if (mContentImage && mContentImage->height() != images->height())
        mContentImage.reset();
    if (!mContentImage && !mContentImageName.isEmpty())
        mContentImage = std::make_unique<OvKeyContentImage>(images->folder(), images->height(), mContentImageName);
}

void OvKeyboardButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    updateContentImage();
    QPainter painter(this);
    const OvKeyboardButtonImages *images = mKeyboard->buttonImages();
    const bool active = isPressed();
    const QPixmap left = images->left(active);
    const QPixmap centre = images->centre(active);
    const QPixmap right = images->right(active);
    painter.drawPixmap(0, 0, left);
    // The centre is stretched over what the ends leave: a key 100 wide with ends of 10 each gets a
    // centre of 80.
    painter.drawPixmap(QRect(left.width(), 0, width() - left.width() - right.width(), height()), centre);
    painter.drawPixmap(width() - right.width(), 0, right);
    paintContent(painter);
}

void OvKeyboardButton::drawCentredText(QPainter &painter, const QString &text, int inset) const
{
    painter.drawText(rect().adjusted(inset, inset, -inset, -inset), Qt::AlignCenter, text);
}

void OvKeyboardButton::drawCentredImage(QPainter &painter, const QPixmap &image) const
{
    // An icon larger than the key gets a negative offset and is cropped on both sides: 50 wide on
    // a key of 40 starts at -5.
    painter.drawPixmap((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}
