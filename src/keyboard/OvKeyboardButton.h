#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class OvKeyContentImage;
class OvKeyboardPalette;

// One key of the on-screen keyboard. It acts when the mouse button is
// released, also when the mouse has left it meanwhile, and paints its
// background from the keyboard's pictures (pressed while held, or while
// its modifier is on) with its content over it: a label or its icon.
class OvKeyboardButton : public QWidget
{
    Q_OBJECT

public:
    // A child of the keyboard; contentImageName names its icon, none when empty.
    OvKeyboardButton(OvKeyboardPalette *keyboard, const QString &contentImageName = QString());
    ~OvKeyboardButton() override;

    virtual bool isPressed() const { return mPressed; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    virtual void onPress() {}
    virtual void onRelease() {}
    virtual void paintContent(QPainter &painter) = 0;

    OvKeyboardPalette *keyboard() const { return mKeyboard; }
    // The key's icon at the current key size; null without one or without
    // a picture in the resources.
    QPixmap contentImage() const;
    void drawCentredText(QPainter &painter, const QString &text, int inset = 0) const;
    void drawCentredImage(QPainter &painter, const QPixmap &image) const;

private:
    // Follows the keyboard's key size, made when the key is painted.
    void updateContentImage();

    OvKeyboardPalette *mKeyboard;
    std::unique_ptr<OvKeyContentImage> mContentImage;
    QString mContentImageName;
    bool mPressed = false;
};
