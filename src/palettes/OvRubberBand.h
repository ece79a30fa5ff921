#pragma once

#include <QRubberBand>

// The band the board view draws for a selection, a text zone and a capture
// zone. Not done yet: taking presses itself, so that dragging the visible
// band moves the items it encloses (through the board view's
// updateRubberedItems and moveRubberedItems).
class OvRubberBand : public QRubberBand
{
    Q_OBJECT

public:
    OvRubberBand(Shape shape, QWidget *parent = nullptr);
};
