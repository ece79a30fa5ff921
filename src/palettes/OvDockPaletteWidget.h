#pragma once

#include "palettes/eOvDockPaletteWidgetMode.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

// A page of a side dock. The dock shows its tab only while the page's visible
// state is on and only in the modes the page accepts; the page asks for its
// tab itself with showTab and hideTab.
class OvDockPaletteWidget : public QWidget
{
    Q_OBJECT

public:
    OvDockPaletteWidget(QWidget *parent, const char *objectName);

    // The dock remembers its current page by this name.
    QString name() const { return mName; }
    void setVisibleState(bool state);
    bool visibleState() const { return mVisibleState; }

    // The tab's picture while a left dock is collapsed or a right dock open.
    virtual QPixmap iconToRight() const;
    // The tab's picture while a left dock is open or a right dock collapsed.
    virtual QPixmap iconToLeft() const;
    // pageNumber is the page number shown to the user.
    virtual bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const = 0;

signals:
    void showTab(OvDockPaletteWidget *page);
    void hideTab(OvDockPaletteWidget *page);

protected:
    QString mName;
    bool mVisibleState = false;
};
