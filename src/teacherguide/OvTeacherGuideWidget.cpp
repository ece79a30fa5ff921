/*
 * Keeps the title page, the edition and the presentation in one stack and picks which of them to
 * show. The constructor builds the parts the settings switch on; a scene change then shows the
 * presentation if the page has notes, else the edition. Notes travel from an edition through
 * collectElements into mCurrentElements, which this widget owns, and from there into the
 * presentation.
 */
#include "teacherguide/OvTeacherGuideWidget.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "teacherguide/OvTeacherGuideEditionWidget.h"
#include "teacherguide/OvTeacherGuidePageZeroWidget.h"
#include "teacherguide/OvTeacherGuidePresentationWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QGraphicsView>

OvTeacherGuideWidget::OvTeacherGuideWidget(QWidget *parent, const char *name)
    : OvAbstractTeacherGuide(parent)
{
    setObjectName(QString::fromLatin1(name));
    OvSettings *settings = OvSettings::settings();
    // A part the settings leave out stays null, so its users test the pointer first. Edition and
    // presentation are created together, so a test of mEdition covers both.
    if (settings->dockPaletteTeacherGuideActivatePageZero->get().toBool()) {
        mPageZero = new OvTeacherGuidePageZeroWidget(this, "OvTeacherGuidePageZeroEditionWidget");
        addWidget(mPageZero);
    }
    if (settings->dockPaletteTeacherGuideActivateLessonPages->get().toBool()) {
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
    // In the order of the stack.
    delete mPageZero;
    delete mEdition;
    delete mPresentation;
    qDeleteAll(mCurrentElements);
}

void OvTeacherGuideWidget::replaceElements(const QVector<sTeacherGuideElement *> &elements)
{
    // The old elements are freed before the new list is stored, so a caller must pass freshly
    // collected ones, not those already held here.
    qDeleteAll(mCurrentElements);
    mCurrentElements = elements;
}

// Needs mEdition; both callers check it first.
void OvTeacherGuideWidget::refreshPresentation()
{
    replaceElements(mEdition->collectElements());
    mPresentation->showElements(mCurrentElements);
    setCurrentWidget(mPresentation);
}

void OvTeacherGuideWidget::onActiveSceneChanged()
{
    // With the title page switched off, page 0 falls through to the edition branch like a lesson
    // page.
    const int page = OvDocumentContainer::pageFromSceneIndex(OvBoardServices::instance()->activeSceneIndex());
    if (mPageZero && page == 0) {
        mPageZero->switchToMode(mPageZero->hasUserDataInTeacherGuide() ? tOvTGZeroPageMode_Presentation
                                                                       : tOvTGZeroPageMode_Edition);
        setCurrentWidget(mPageZero);
    } else if (mEdition) {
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
    // The title page changes its own mode and stays the current widget, whereas lesson pages
    // switch to another widget.
    if (mPageZero && currentWidget() == mPageZero) {
        replaceElements(mPageZero->collectElements());
        mPageZero->switchToMode(tOvTGZeroPageMode_Presentation);
    } else if (mEdition && currentWidget() == mEdition) {
        refreshPresentation();
    }
}

void OvTeacherGuideWidget::changeMode()
{
    // Without lesson-page notes there is nothing else to show.
    if (!mEdition)
        return;
    // The cast gives both branches one common pointer type. Nothing is collected here, so the
    // presentation appears with what it was last given.
    setCurrentWidget(currentWidget() == mEdition ? static_cast<QWidget *>(mPresentation) : mEdition);
}

bool OvTeacherGuideWidget::isModified() const
{
    if (mPageZero && currentWidget() == mPageZero)
        return mPageZero->isModified();
    // The edition answers while its presentation is in front, too.
    return mEdition && mEdition->isModified();
}

bool OvTeacherGuideWidget::hasUserDataInTeacherGuide() const
{
    if (mPageZero && currentWidget() == mPageZero)
        return mPageZero->hasUserDataInTeacherGuide();
    return mEdition && mEdition->hasUserDataInTeacherGuide();
}
