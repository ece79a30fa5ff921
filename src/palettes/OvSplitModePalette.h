#pragma once

#include <QChar>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class OvEditableGraphicsLineItem;
class QGraphicsScene;

// The split mode of the board: which of the four users are active, the
// column each one works in, the mark in the user's pen colour at the foot of
// each column and the dashed separators between them, the columns' colours
// on the board, and what the active shelf's user flags make of all that.
class OvSplitModePalette : public QObject
{
    Q_OBJECT

public:
    explicit OvSplitModePalette(QObject *parent = nullptr);
    ~OvSplitModePalette() override;

    // Set by the board view when a drawing tool touches a column; cleared
    // when a page is cleared, the board is shown or another split mode is
    // chosen. While set, a shelf state changes only who is active.
    bool drawingStarted = false;

    // The columns of lastUserIndex + 1 users on the page shown: marks and
    // separators for two to four users, the single user's colours for one.
    void layoutUsers(int lastUserIndex);
    // The shelf's five flags in frame order: the eraser, then users 0 to 3;
    // '0' is off, anything else on. Acts only in board mode with the active
    // shelf enabled; a state of another size is refused.
    void applyUsersState(const QList<QChar> &flags);
    // All four users active again in columns 0 to 3 with their colours
    // from the settings; the reset caused by this palette's own split switch
    // is skipped.
    void resetUsers();
    // The users' colours again from the settings (the page background
    // changed), and the columns laid out with them.
    void updateColors();
    // Whether the user working in the column is active.
    bool isUserActive(int column) const;
    bool isEraserSelected() const { return mEraser; }
    void setActiveShelfEnabled(bool enabled) { mActiveShelf = enabled; }
    // One user's colours on column 0 (for count 0 or 1) and the matching
    // colour button.
    void applySingleUserColours(int count);

    // The users that have a column, in column order.
    QList<int> users() const { return mUsers; }
    // The column the user works in (4 for none).
    int userColumn(int user) const;
    // The marks of the columns, then the separators, as laid out last.
    QList<OvEditableGraphicsLineItem *> items() const { return mItems; }
    // The control screen's rectangle the columns divide.
    static QRect screenRect();

private:
    struct UserSlot
    {
        int column;
        bool active;
    };

    void deleteItems();
    OvEditableGraphicsLineItem *makeItem(int index, const QPointF &from, const QPointF &to);
    void giveColumnUsersColours(int column, int user);
    void reloadColours();
    // The marks follow the board to the page it shows.
    void onActiveSceneChanged();
    void forgetItem(OvEditableGraphicsLineItem *item);

    friend class OvSplitModeMark;

    QList<UserSlot> mUserSlots;
    QList<bool> mShelfFlags;
    QList<int> mUsers;
    bool mEraser = false;
    QList<OvEditableGraphicsLineItem *> mItems;
    // The page the marks lie on; it may go before them.
    QPointer<QGraphicsScene> mScene;
    QList<QColor> mPenColorsOnLight;
    QList<QColor> mPenColorsOnDark;
    QList<QColor> mMarkerColorsOnLight;
    QList<QColor> mMarkerColorsOnDark;
    int mLastUserIndex = 0;
    // The user whose colours the one-user board has, -1 while split: laying
    // the same user out again (a new page, another background) leaves the
    // colour and tool the user chose since.
    int mSingleUser = 0;
    bool mBusy = false;
    bool mActiveShelf;
};
