#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QScreen;
class QWidget;
class OvBlackoutWidget;

// Decides which screen of the desktop plays which role (the teacher's control
// screen, the audience's display screen, the previous-page screens), places
// the widgets handed to it on their screens, follows changes of the screen
// configuration and covers every used screen while the presentation sleeps.
class OvDisplayManager : public QObject
{
    Q_OBJECT

public:
    explicit OvDisplayManager(QObject *parent = nullptr);
    ~OvDisplayManager() override;

    int numScreens() const;
    bool hasControlScreen() const { return mControlScreenIndex >= 0; }
    bool hasDisplay() const { return mDisplayScreenIndex >= 0; }
    int previousPageScreenCount() const { return int(mPreviousScreenIndexes.count()); }

    // The screen of each role as an index of the desktop's screens; -1 when absent.
    int controlScreenIndex() const { return mControlScreenIndex; }
    int displayScreenIndex() const { return mDisplayScreenIndex; }
    QList<int> previousPageScreenIndexes() const { return mPreviousScreenIndexes; }

    void attachControlWidget(QWidget *widget);
    void attachDisplayWidget(QWidget *widget);
    void attachPreviousPageWidgets(const QList<QWidget *> &widgets);
    void attachDesktopWidget(QWidget *widget);
    // The caller adjusts the screens afterwards.
    void enableMultiScreen(bool enable) { mUseMultiScreen = enable; }

public slots:
    void adjustScreens(int screen);
    void reinitScreens(bool flag);
    void blackout();
    void unBlackout();

signals:
    void screenLayoutChanged();

protected:
    // What the desktop offers; tests answer for a desktop of their own.
    virtual int desktopScreenCount() const;
    virtual int desktopPrimaryScreen() const;
    virtual QRect desktopScreenGeometry(int index) const;

private:
    void assignScreens();
    void placeWidgets();
    // Shows the widget full screen over where, hidden first to move it
    // there; left alone while it shows so since it was last placed there:
    // each hide and show takes the window off the screen and brings it
    // back, which the user sees flicker (a return from desktop mode
    // places the widgets again).
    static void placeFullScreen(QWidget *widget, const QRect &where, QRect *placedAt);
    void followScreen(QScreen *screen);

    int mControlScreenIndex = -1;
    int mDisplayScreenIndex = -1;
    QList<int> mPreviousScreenIndexes;

    QPointer<QWidget> mControlWidget;
    QPointer<QWidget> mDisplayWidget;
    // Where placeWidgets last showed them; empty until then.
    QRect mControlPlacedAt;
    QRect mDisplayPlacedAt;
    QPointer<QWidget> mDesktopWidget;
    QList<QPointer<QWidget>> mPreviousPageWidgets;
    QList<QPointer<OvBlackoutWidget>> mBlackoutWidgets;

    bool mUseMultiScreen = true;
};
