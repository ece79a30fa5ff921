#pragma once

#include "palettes/OvFloatingPalette.h"

#include <QPixmap>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// What the three small palettes of the text editor share: labelled rows, a
// "Validate" button, a close picture in the top left corner, and one signal
// telling that the user confirmed. The palettes know nothing of text items.
class OvTextSubPalette : public OvFloatingPalette
{
    Q_OBJECT

public:
    explicit OvTextSubPalette(QWidget *parent = nullptr);

signals:
    void validationRequired();

protected:
    // Adds one row, made of a label and an input, below the previous rows.
    void addRow(QWidget *label, QWidget *input);
    // Adds the "Validate" button and gives the palette its size; called last
    // by each palette's constructor.
    void finishLayout(QPushButton *validateButton);

    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // The least value of the palettes' spin boxes.
    static constexpr int minimumValue = 1;

private:
    QVBoxLayout *mLayout;
    QPixmap mClosePixmap;
};
