#pragma once

#include "palettes/OvPropertyPalette.h"

#include <QList>
#include <QPointer>

class QAction;
class OvToolbarButtonGroup;

// Base of the small property palettes that open beside the desktop palette
// (and beside the presentation palette): a horizontal palette that, kept
// inside its parent, stays clear of the host widget on the right. Its
// content is one or two rows of the main window's colour and width actions
// of user 0.
class OvDesktopPropertyPalette : public OvPropertyPalette
{
    Q_OBJECT

public:
    OvDesktopPropertyPalette(QWidget *parent, QWidget *host);

protected:
    int parentRightOffset() const override;

    // A row of the main window's actions for user 0, black captions hidden,
    // added to the palette; null without a main window.
    OvToolbarButtonGroup *addButtonGroup(const QList<QAction *> &actions, int currentIndex);
    // The colour row of the pen or the marker: it follows user 0's colour
    // index and colour palette, and any change of them closes the palette.
    OvToolbarButtonGroup *addColorGroup(int currentIndex);
    // The pen's or the marker's widths: a choice sets user 0's line width
    // and closes the palette, as any later width change does.
    OvToolbarButtonGroup *addLineWidthGroup(int currentIndex);

private:
    // The right dock palette; not owned, and it may go first.
    QPointer<QWidget> mHost;
};
