/*
 * Wraps one OvTeacherGuideWidget in a dock page, created and laid out in the constructor, and
 * supplies the tab pictures and the rule for when the page is offered.
 */
#include "teacherguide/OvDockTeacherGuideWidget.h"

#include "app/OvFileSystemUtils.h"
#include "teacherguide/OvTeacherGuideWidget.h"

#include <QVBoxLayout>

OvDockTeacherGuideWidget::OvDockTeacherGuideWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mLayout(new QVBoxLayout(this))
    , mTeacherGuideWidget(nullptr)
{
    // This differs from the default of the name argument and does not follow what the caller
    // passes.
    mName = QStringLiteral("TeacherGuide");
    mVisibleState = true;
    // Its tab is a picture only: the tip and the accessible name say what it holds.
    setToolTip(tr("Teacher guide"));
    setAccessibleName(toolTip());
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));
    mTeacherGuideWidget = new OvTeacherGuideWidget(this, "OvTeacherGuideWidget");
    mLayout->addWidget(mTeacherGuideWidget);
}

QPixmap OvDockTeacherGuideWidget::iconToRight() const
{
    return QPixmap(QStringLiteral(":images/teacher_open.png"));
}

QPixmap OvDockTeacherGuideWidget::iconToLeft() const
{
    return QPixmap(QStringLiteral(":images/teacher_close.png"));
}

// The page number is ignored, so unlike the resources page this one is offered on page 0 too.
bool OvDockTeacherGuideWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int) const
{
    return mode == eOvDockPaletteWidget_BoardMode;
}
