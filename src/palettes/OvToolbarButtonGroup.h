#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class QAction;
class QActionGroup;
class QToolBar;
class QToolButton;

// Mutually exclusive actions of one split user as one segmented control in
// a toolbar: the pen colours, the line widths, the eraser widths. A click is
// reported with the group's user; a new current index is taken only when it
// is addressed to that user.
// Not done yet: the colour swatches of colour buttons and the caption
// painted under the buttons.
class OvToolbarButtonGroup : public QWidget
{
    Q_OBJECT

public:
    OvToolbarButtonGroup(QToolBar *toolBar, const QList<QAction *> &actions, int userIndex = 0);

    int currentIndex() const { return mCurrentIndex; }
    int userIndex() const { return mUserIndex; }
    bool isTextDisplayed() const { return mDisplayText; }

public slots:
    void setCurrentIndex(int index, int userIndex);
    void setCurrentIndex(int index);
    void colorPaletteChanged(int userIndex, bool unused = false);
    void displayText(const QVariant &showText);
    void selected(QAction *action);

signals:
    void activated(int index, int userIndex);
    void currentIndexChanged(int index);

private:
    QList<QAction *> mActions;
    QList<QToolButton *> mButtons;
    int mCurrentIndex = -1;
    bool mDisplayText = true;
    QActionGroup *mActionGroup;
    const int mUserIndex;
};
