#pragma once

#include <QColor>
#include <QToolButton>

// The tool button of a sub-palette that shows a colour: a swatch, or the
// blank-fill picture for the transparent colour.
class OvColorPickerButton : public QToolButton
{
    Q_OBJECT

public:
    explicit OvColorPickerButton(QWidget *parent = nullptr);

    QColor color() const { return mColor; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor mColor;
};
