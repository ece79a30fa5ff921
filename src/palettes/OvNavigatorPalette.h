#pragma once

#include "palettes/OvDockPalette.h"

#include <QString>

class OvDocumentNavigator;
class QHBoxLayout;
class QLabel;
class QTimerEvent;
class QVBoxLayout;

// A left dock of its own with the board's page strip, the page counter and
// the clock, in white on a transparent background.
class OvNavigatorPalette : public OvDockPalette
{
    Q_OBJECT

public:
    OvNavigatorPalette(QWidget *parent, const char *name = "OvNavigatorPalette");
    ~OvNavigatorPalette() override;

    OvDocumentNavigator *navigator() const { return mNavigator; }

public slots:
    // Shows "current / total" as given.
    void setPageNumber(int current, int total);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    OvDocumentNavigator *mNavigator;
    QVBoxLayout *mLayout;
    QHBoxLayout *mCounterRow;
    QLabel *mPageNumberLabel;
    QLabel *mClockLabel;
    QString mTimeFormat;
    int mTimerId;
};
