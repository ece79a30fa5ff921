/*
 * Declares a dock page that holds one guide widget, hands it out through an accessor and overrides
 * the palette's icons and visibility test.
 */
#pragma once

#include "palettes/OvDockPaletteWidget.h"

class OvTeacherGuideWidget;
class QVBoxLayout;

// The board's dock page of the teacher guide.
class OvDockTeacherGuideWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    explicit OvDockTeacherGuideWidget(QWidget *parent = nullptr, const char *name = "OvDockTeacherGuideWidget");

    // The widget stays a child of this page, so callers must not delete it.
    OvTeacherGuideWidget *teacherGuideWidget() const { return mTeacherGuideWidget; }

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

private:
    QVBoxLayout *mLayout;
    OvTeacherGuideWidget *mTeacherGuideWidget;
};
