#pragma once

#include "palettes/OvActionPalette.h"

// The small column palette over the documents screen. Its one button opens
// the on-screen keyboard, and is there only when the platform has one; a row
// of dots is painted at its top.
class OvDocumentToolsPalette : public OvActionPalette
{
    Q_OBJECT

public:
    explicit OvDocumentToolsPalette(QWidget *parent);

    // Leaves room for the dots above the button.
    void updateMargins();
    bool isEmpty() const { return actions().isEmpty(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
