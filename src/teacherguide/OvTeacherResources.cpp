/*
 * Switches the students' resources of a page between an edition, which holds the data, and a
 * read-only presentation. Both exist from construction on, so they are used without null checks. A
 * change of scene or a call to showPresentationMode copies the edition's entries into the
 * presentation before showing it.
 */
#include "teacherguide/OvTeacherResources.h"

#include "app/OvApplication.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "mainwindow/OvMainWindow.h"
#include "teacherguide/OvTeacherGuideResourceEditionWidget.h"
#include "teacherguide/OvTeacherGuideResourcesPresentationWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QAction>

OvTeacherResources::OvTeacherResources(QWidget *parent)
    : OvAbstractTeacherGuide(parent)
{
    if (OvMainWindow *window = OvApplication::mainWindow) {
        if (window->actionNewDocument)
            addAction(window->actionNewDocument);
    }
    setObjectName(QStringLiteral("OvTeacherResources"));
    mEdition = new OvTeacherGuideResourceEditionWidget(this, "OvTeacherGuideResourceEditionWidget");
    addWidget(mEdition);
    setCurrentWidget(mEdition);
    mPresentation = new OvTeacherGuideResourcesPresentationWidget(this);
    addWidget(mPresentation);
    // After the hosted widgets: they load the new page first, then this
    // chooses what to show.
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherResources::onActiveSceneChanged);
}

void OvTeacherResources::onActiveSceneChanged()
{
    // For the title page, or an index that gives no page, the stack stays as it was.
    if (OvDocumentContainer::pageFromSceneIndex(OvBoardServices::instance()->activeSceneIndex()) <= 0)
        return;
    if (mEdition->hasUserDataInTeacherGuide())
        showPresentationMode();
    else
        setCurrentWidget(mEdition);
}

void OvTeacherResources::showPresentationMode()
{
    // The collected elements belong to this method and are freed as soon as they are shown, so the
    // presentation must not keep pointers to them.
    const QVector<sTeacherGuideElement *> elements = mEdition->collectElements();
    mPresentation->showElements(elements);
    qDeleteAll(elements);
    setCurrentWidget(mPresentation);
}

void OvTeacherResources::changeMode()
{
    // A plain switch of view: entries are not collected again here.
    setCurrentWidget(currentWidget() == mEdition ? static_cast<QWidget *>(mPresentation) : mEdition);
}

bool OvTeacherResources::isModified() const
{
    // The edition answers in both views.
    return mEdition->isModified();
}

bool OvTeacherResources::hasUserDataInTeacherGuide() const
{
    return mEdition->hasUserDataInTeacherGuide();
}
