#pragma once

#include "preferences/Ui_brushProperties.h"

#include <QColor>
#include <QList>

class OvColorPicker;
class QFrame;
class QLayout;
class QObject;

// The pen or the marker page of the preferences, built in a frame of the
// dialog: per page background the colour pickers of the four split users.
// User 0's picker shows the palette's first colour only and reports nothing;
// the pickers of users 1 to 3 hold the whole palette, start on the user's
// selected colour and report each choice to the receiver's
// colorSelected(const QColor&). The widgets belong to the frame.
class OvBrushPropertiesFrame : public Ui::brushProperties
{
public:
    OvBrushPropertiesFrame(QFrame *frame, const QList<QColor> &lightPalette, const QList<QColor> &darkPalette,
                           const QList<QColor> &lightSelected, const QList<QColor> &darkSelected,
                           QObject *receiver);
    virtual ~OvBrushPropertiesFrame();

    // Index = split user.
    QList<OvColorPicker *> lightPickers;
    QList<OvColorPicker *> darkPickers;

private:
    void fillRow(OvColorPicker *first, QFrame *row, QLayout *layout, const QList<QColor> &palette,
                 const QList<QColor> &selected, QList<OvColorPicker *> &pickers, QObject *receiver);
};
