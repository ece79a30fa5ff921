#pragma once

#include "palettes/OvFloatingPalette.h"

#include <QList>
#include <QMap>
#include <QSize>

class OvActionPaletteButton;
class QAction;
class QButtonGroup;
class QFrame;
class QPushButton;

// A floating palette of tool buttons, one per action, in a row or a column.
// It can group its buttons exclusively, show a close button in its top left
// corner and close itself after a choice. The actions belong to others.
class OvActionPalette : public OvFloatingPalette
{
    Q_OBJECT

public:
    OvActionPalette(const QList<QAction *> &actions, Qt::Orientation orientation, QWidget *parent,
                    const QSize &buttonSize);
    OvActionPalette(Qt::Orientation orientation, QWidget *parent);
    explicit OvActionPalette(QWidget *parent = nullptr);
    OvActionPalette(Qt::Corner corner, QWidget *parent, Qt::Orientation orientation);
    ~OvActionPalette() override;

    void setActions(const QList<QAction *> &actions);
    void addAction(QAction *action);
    QList<QAction *> actions() const { return mActions; }

    void setButtonIconSize(const QSize &size);
    QSize buttonSize() const { return mButtonSize; }
    void setToolButtonStyle(Qt::ToolButtonStyle style);
    Qt::ToolButtonStyle toolButtonStyle() const { return mToolButtonStyle; }
    Qt::Orientation orientation() const { return mOrientation; }

    // Puts every button, and those made later, into one exclusive group whose
    // ids are the button indexes.
    void groupActions();
    QButtonGroup *buttonGroup() const { return mButtonGroup; }

    void setClosable(bool closable);
    bool isClosable() const { return mIsClosable; }
    void setAutoClose(bool autoClose);
    bool autoClose() const { return mAutoClose; }
    // With custom close processing closeThisWindow only reports.
    void setCustomCloseProcessing(bool customCloseProcessing);

    OvActionPaletteButton *buttonForAction(QAction *action) const;
    QList<OvActionPaletteButton *> buttons() const { return mButtons; }
    // The separator a stylus palette got among its buttons, or null.
    QFrame *separator() const { return mSeparator; }

    // Deletes every widget of the layout and forgets the actions and buttons;
    // the close button stays.
    void clearLayout();

    // Gives target the object name, icon, text and checkability of source.
    static void copyActionProperties(QAction *target, QAction *source);

    int border() const override;

signals:
    void closed();
    void buttonGroupClicked(int id);

public slots:
    void closeThisWindow();
    void buttonClicked();
    // Shows exactly the buttons whose actions are visible.
    void actionChanged();

protected:
    virtual void init();
    // The flags and lists as a new palette has them, buttons forgotten.
    void resetState();
    OvActionPaletteButton *createPaletteButton(QAction *action, QWidget *parent);
    // A separator between groups of buttons, across the palette's orientation.
    QFrame *createPaletteSeparator();
    // Margins and painting of a tool palette that shows a grip of dots at
    // its start: the left end of a row, the top of a column.
    void setGripMargins(Qt::Orientation orientation);
    void paintWithGrip(Qt::Orientation orientation);
    void updateMargins();

    bool mCustomCloseProcessing = false;
    QFrame *mSeparator = nullptr;
    QPushButton *mCloseButton = nullptr;
    QList<OvActionPaletteButton *> mButtons;
    QButtonGroup *mButtonGroup = nullptr;
    QList<QAction *> mActions;
    QMap<QAction *, OvActionPaletteButton *> mActionButtons;
    bool mIsClosable = false;
    Qt::ToolButtonStyle mToolButtonStyle = Qt::ToolButtonIconOnly;
    bool mAutoClose = false;
    QSize mButtonSize;
    Qt::Orientation mOrientation;
};
