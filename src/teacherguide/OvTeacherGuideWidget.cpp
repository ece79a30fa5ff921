#include "teacherguide/OvTeacherGuideWidget.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "teacherguide/OvTeacherGuideEditionWidget.h"
#include "teacherguide/OvTeacherGuidePresentationWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QGraphicsView>

OvTeacherGuideWidget::OvTeacherGuideWidget(QWidget *parent, const char *name)
    : OvAbstractTeacherGuide(parent)
{
    setObjectName(QString::fromLatin1(name));
    if (OvSettings::settings()->dockPaletteTeacherGuideActivateLessonPages->get().toBool()) {
        mEdition = new OvTeacherGuideEditionWidget(this, "OvTeacherGuideEditionWidget");
        addWidget(mEdition);
        mPresentation = new OvTeacherGuidePresentationWidget(this, "OvTeacherGuidePresentationName");
        addWidget(mPresentation);
    }
    // After the hosted widgets: they load the new page first, then this
    // chooses what to show.
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherGuideWidget::onActiveSceneChanged);
}

OvTeacherGuideWidget::~OvTeacherGuideWidget()
{
    qDeleteAll(mCurrentElements);
}

void OvTeacherGuideWidget::refreshPresentation()
{
    qDeleteAll(mCurrentElements);
    mCurrentElements = mEdition->collectElements();
    mPresentation->showElements(mCurrentElements);
    setCurrentWidget(mPresentation);
}

void OvTeacherGuideWidget::onActiveSceneChanged()
{
    if (mEdition) {
        if (mEdition->hasUserDataInTeacherGuide())
            refreshPresentation();
        else
            setCurrentWidget(mEdition);
    }
    if (QGraphicsView *view = OvBoardServices::instance()->controlView())
        view->setFocus();
}

void OvTeacherGuideWidget::showPresentationMode()
{
    if (mEdition && currentWidget() == mEdition)
        refreshPresentation();
}

void OvTeacherGuideWidget::changeMode()
{
    if (!mEdition)
        return;
    setCurrentWidget(currentWidget() == mEdition ? static_cast<QWidget *>(mPresentation) : mEdition);
}

bool OvTeacherGuideWidget::isModified() const
{
    return mEdition && mEdition->isModified();
}

bool OvTeacherGuideWidget::hasUserDataInTeacherGuide() const
{
    return mEdition && mEdition->hasUserDataInTeacherGuide();
}
