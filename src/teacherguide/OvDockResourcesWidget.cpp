/*
 * Wraps one OvTeacherResources in a dock page: the constructor creates it and lays it out, and the
 * questions about changes and user data are passed on to it.
 */
#include "teacherguide/OvDockResourcesWidget.h"

#include "app/OvFileSystemUtils.h"
#include "teacherguide/OvTeacherResources.h"

#include <QVBoxLayout>

OvDockResourcesWidget::OvDockResourcesWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mLayout(new QVBoxLayout(this))
    , mTeacherResources(nullptr)
{
    // Set to a fixed text, whatever name the caller passed.
    mName = QStringLiteral("OvDockResourcesWidget");
    mVisibleState = true;
    // Its tab is a picture only: the tip and the accessible name say what it holds.
    setToolTip(tr("Resources"));
    setAccessibleName(toolTip());
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));
    // As a child it is deleted with this widget; the forwarding methods use the pointer unchecked
    // because it is set here for good.
    mTeacherResources = new OvTeacherResources(this);
    mLayout->addWidget(mTeacherResources);
}

bool OvDockResourcesWidget::isModified() const
{
    return mTeacherResources->isModified();
}

bool OvDockResourcesWidget::hasUserDataInTeacherGuide() const
{
    return mTeacherResources->hasUserDataInTeacherGuide();
}

QPixmap OvDockResourcesWidget::iconToRight() const
{
    return QPixmap(QStringLiteral(":images/teacherGuideResources_open.png"));
}

QPixmap OvDockResourcesWidget::iconToLeft() const
{
    return QPixmap(QStringLiteral(":images/teacherGuideResources_close.png"));
}

bool OvDockResourcesWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const
{
    // In board mode page 0 gives false and page 1 gives true.
    return mode == eOvDockPaletteWidget_BoardMode && pageNumber > 0;
}
