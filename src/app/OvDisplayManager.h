#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The screen roles and the widgets shown on them. Not done yet: the display
// and previous-page screens, the multi-screen layout and the blackout; the
// control widget fills the primary screen.
class OvDisplayManager : public QObject
{
    Q_OBJECT

public:
    explicit OvDisplayManager(QObject *parent = nullptr);

    int numScreens() const;
    int previousPageScreenCount() const { return 0; }
    bool hasDisplay() const { return false; }

    void attachControlWidget(QWidget *widget) { mControlWidget = widget; }
    void attachDisplayWidget(QWidget *widget) { mDisplayWidget = widget; }
    void attachPreviousPageWidgets(const QList<QWidget *> &widgets) { mPreviousPageWidgets = widgets; }
    void attachDesktopWidget(QWidget *widget) { mDesktopWidget = widget; }
    void setDisplayWidget(QWidget *widget) { mDisplayWidget = widget; }
    void enableMultiScreen(bool enable) { mUseMultiScreen = enable; }

    void adjustScreens(int screen);

public slots:
    void blackout();
    void unBlackout();

signals:
    void screenLayoutChanged();

private:
    QPointer<QWidget> mControlWidget;
    QPointer<QWidget> mDisplayWidget;
    QPointer<QWidget> mDesktopWidget;
    QList<QWidget *> mPreviousPageWidgets;
    bool mUseMultiScreen = false;
};
