#pragma once

#include "teacherguide/OvAbstractTeacherGuide.h"

#include <QVector>

class OvTeacherGuideEditionWidget;
class OvTeacherGuidePageZeroWidget;
class OvTeacherGuidePresentationWidget;
struct sTeacherGuideElement;

// The guide dock's container: the document's title page while the board
// shows it, else the notes of the page the board shows, in edition or in
// presentation.
class OvTeacherGuideWidget : public OvAbstractTeacherGuide
{
    Q_OBJECT

public:
    explicit OvTeacherGuideWidget(QWidget *parent = nullptr, const char *name = "OvTeacherGuideWidget");
    ~OvTeacherGuideWidget() override;

    bool isModified() const;
    bool hasUserDataInTeacherGuide() const;

    OvTeacherGuidePageZeroWidget *titlePage() const { return mPageZero; }
    OvTeacherGuideEditionWidget *edition() const { return mEdition; }
    QVector<sTeacherGuideElement *> currentElements() const { return mCurrentElements; }
    OvTeacherGuidePresentationWidget *presentation() const { return mPresentation; }

public slots:
    void changeMode() override;
    void showPresentationMode() override;
    void onActiveSceneChanged() override;

private:
    // Takes the edition's notes and shows them in the presentation.
    void refreshPresentation();
    void replaceElements(const QVector<sTeacherGuideElement *> &elements);

    OvTeacherGuidePageZeroWidget *mPageZero = nullptr;
    OvTeacherGuideEditionWidget *mEdition = nullptr;
    OvTeacherGuidePresentationWidget *mPresentation = nullptr;
    QVector<sTeacherGuideElement *> mCurrentElements;
};
