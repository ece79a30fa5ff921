#pragma once

#include "palettes/OvDockPaletteWidget.h"

class OvTeacherResources;
class QVBoxLayout;

// The board's dock page of the students' resources, offered on the lesson
// pages (not on the title page).
class OvDockResourcesWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    explicit OvDockResourcesWidget(QWidget *parent = nullptr, const char *name = "OvDockResourcesWidget");

    OvTeacherResources *teacherResources() const { return mTeacherResources; }
    bool isModified() const;
    bool hasUserDataInTeacherGuide() const;

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

private:
    QVBoxLayout *mLayout;
    OvTeacherResources *mTeacherResources;
};
