#pragma once

#include "palettes/OvPropertyPalette.h"

#include <QPointer>

// Base of the small property palettes that open beside the desktop palette
// (and beside the presentation palette): a horizontal palette that, kept
// inside its parent, stays clear of the host widget on the right.
class OvDesktopPropertyPalette : public OvPropertyPalette
{
    Q_OBJECT

public:
    OvDesktopPropertyPalette(QWidget *parent, QWidget *host);

protected:
    int parentRightOffset() const override;

private:
    // The right dock palette; not owned, and it may go first.
    QPointer<QWidget> mHost;
};
