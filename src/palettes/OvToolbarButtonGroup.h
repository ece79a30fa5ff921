#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class QAction;
class QActionGroup;
class QBoxLayout;
class QToolBar;
class QToolButton;

// Mutually exclusive actions of one split user as one segmented control in
// a toolbar: the pen colours, the line widths, the eraser widths. Colour
// buttons show the swatch of their colour; the actions' shared text is
// painted under the buttons while the toolbar shows texts. A click is
// reported with the group's user; a new current index is taken only when it
// is addressed to that user.
class OvToolbarButtonGroup : public QWidget
{
    Q_OBJECT

public:
    OvToolbarButtonGroup(QToolBar *toolBar, const QList<QAction *> &actions, int userIndex = 0);

    int currentIndex() const { return mCurrentIndex; }
    int userIndex() const { return mUserIndex; }
    bool isTextDisplayed() const { return mDisplayText; }
    QString caption() const { return mCaption; }
    QList<QToolButton *> buttons() const { return mButtons; }

    // The compiled-in swatch picture of a pen or marker colour; black's
    // for a colour that has none.
    static QString colorSwatch(const QColor &color);

public slots:
    void setCurrentIndex(int index, int userIndex);
    void setCurrentIndex(int index);
    // Gives the buttons the swatches of the user's colours (4 stands for
    // user 0): the marker's while the marker is the tool, else the pen's,
    // for the page's background (always the light one over the desktop).
    void colorPaletteChanged(int userIndex, bool unused = false);
    void displayText(const QVariant &showText);
    void selected(QAction *action);

signals:
    void activated(int index, int userIndex);
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *mReferenceButton;
    QString mCaption;
    QList<QAction *> mActions;
    QList<QToolButton *> mButtons;
    int mCurrentIndex = -1;
    bool mDisplayText = true;
    QActionGroup *mActionGroup;
    const int mUserIndex;
    QBoxLayout *mLayout;
};
