#pragma once

#include "teacherguide/OvAbstractTeacherGuide.h"

class OvTeacherGuideResourceEditionWidget;
class OvTeacherGuideResourcesPresentationWidget;

// The resources dock's container: the students' resources of the page the
// board shows, in edition or in presentation.
class OvTeacherResources : public OvAbstractTeacherGuide
{
    Q_OBJECT

public:
    explicit OvTeacherResources(QWidget *parent = nullptr);

    bool isModified() const;
    bool hasUserDataInTeacherGuide() const;

    OvTeacherGuideResourceEditionWidget *edition() const { return mEdition; }
    OvTeacherGuideResourcesPresentationWidget *presentation() const { return mPresentation; }

public slots:
    void changeMode() override;
    void showPresentationMode() override;
    void onActiveSceneChanged() override;

private:
    OvTeacherGuideResourceEditionWidget *mEdition;
    OvTeacherGuideResourcesPresentationWidget *mPresentation;
};
