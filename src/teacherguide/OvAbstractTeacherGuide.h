#pragma once

#include <QStackedWidget>

// A teacher-guide container of the docks: shows one of its widgets at a
// time and goes to the presentation when the teacher turns back to the
// board (a click on the board, or a board tool chosen other than right after
// the on-screen keyboard).
class OvAbstractTeacherGuide : public QStackedWidget
{
    Q_OBJECT

public:
    explicit OvAbstractTeacherGuide(QWidget *parent = nullptr);

public slots:
    virtual void changeMode() = 0;
    virtual void showPresentationMode() = 0;
    void connectToStylusPalette();
    virtual void onActiveSceneChanged() = 0;
    void onTriggeredKeyboardAction(bool checked);
    void onTriggeredAction(bool checked);

private:
    bool mKeyboardActionFired = false;
};
