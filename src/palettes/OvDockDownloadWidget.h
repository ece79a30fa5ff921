#pragma once

#include "palettes/OvDockPaletteWidget.h"

class OvDownloadWidget;
class QVBoxLayout;

// The right dock's page of running downloads, shown in board mode only. Its
// tab comes and goes with the download queue: the board sets its visible
// state when a download starts and clears it when the queue is done.
class OvDockDownloadWidget : public OvDockPaletteWidget
{
    Q_OBJECT

public:
    OvDockDownloadWidget(QWidget *parent, const char *objectName);

    OvDownloadWidget *downloadWidget() const { return mDownloadWidget; }

    QPixmap iconToRight() const override;
    QPixmap iconToLeft() const override;
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override;

private:
    QVBoxLayout *mPageLayout;
    OvDownloadWidget *mDownloadWidget;
};
