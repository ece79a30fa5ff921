#pragma once

#include "palettes/OvDockPaletteWidget.h"

#include <QString>

class OvDocumentNavigator;
class QHBoxLayout;
class QLabel;
class QTimerEvent;
class QVBoxLayout;

// The left dock's page in board mode: the board's strip of page thumbnails,
// below it the page counter beside a clock of hours and minutes, and a
// toolbar with the main window's pages, previous-page and next-page buttons.
class OvPageNavigationWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    explicit OvPageNavigationWidget(QWidget *parent = nullptr, const char *name = "OvPageNavigationWidget");
    ~OvPageNavigationWidget() override;

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

    // The locale's time format without its seconds; an AM/PM marker stays.
    static QString clockFormat(const QString &localeFormat);

    OvDocumentNavigator *navigator() const { return mNavigator; }

public slots:
    // The page shown (a scene index) of a document of that many pages,
    // numbered as the strip's captions number them: "4 / 11" for index 4 of
    // 12 pages with the title page, "5 / 12" without; "0 / 0" without pages.
    void setPageNumber(int current, int total);

protected:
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
