#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

// A frame filled with one colour of a list; each left click steps to the
// next colour (back to the first after the last) and reports it.
class OvColorPicker : public QFrame
{
    Q_OBJECT

public:
    explicit OvColorPicker(QWidget *parent = nullptr);

    QList<QColor> colors() const { return mColors; }
    void setColors(const QList<QColor> &colors);
    int selectedColorIndex() const { return mSelectedColorIndex; }
    void setSelectedColorIndex(int index);

signals:
    void colorSelected(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<QColor> mColors;
    int mSelectedColorIndex = 0;
};
