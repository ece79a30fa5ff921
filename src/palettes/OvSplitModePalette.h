#pragma once

#include <QChar>
#include <QList>
#include <QWidget>

// The palette of the split users and the user states the active shelf
// reports. Not done yet: the users' buttons, columns and own colours.
class OvSplitModePalette : public QWidget
{
    Q_OBJECT

public:
    explicit OvSplitModePalette(QWidget *parent = nullptr);

    // Set by the board view when a drawing tool touches the board while the
    // active shelf is in use.
    bool drawingStarted = false;
    // Set by the shelf's general flag; the board's clearing actions clear it.
    bool split = false;

    // The shelf's user flags in frame order: the general flag (the eraser
    // lifted), then users 1 to 4; '0' is off, anything else on. Acts only on the board and only when
    // the active shelf was enabled when the palette was made. With automatic
    // split mode the board gets one column per active user (one when none is).
    void applyUsersState(const QList<QChar> &flags);
    // Every user active again; a reset caused by the palette's own split
    // switch keeps the states just reported. The users draw with the colours
    // of the settings until they have colours of their own.
    void resetUsers();
    // Whether user (0 to 3) was last reported active.
    bool isUserActive(int user) const;
    // Whether the shelf last reported its eraser lifted.
    bool isEraserSelected() const { return mEraser; }
    // Lays out the users' columns up to lastUser. Not done yet: the columns.
    void layoutUsers(int lastUser);
    // The users' colours for a dark or a light page. Not done yet: the
    // users' own colours.
    void updateColors(bool isDark);

private:
    bool mActiveShelf;
    bool mSwitching = false;
    bool mEraser = false;
    QList<bool> mUserActive{true, true, true, true};
};
