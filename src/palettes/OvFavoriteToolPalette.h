#pragma once

#include "palettes/OvActionPalette.h"

// A closable grid, four wide, of large buttons for the user's favourite
// board tools and the widget packages in the user's favourites folder,
// topped up with other catalogue tools to at least four. A click puts that
// tool or widget on the current page. The buttons are fixed when it is made.
class OvFavoriteToolPalette : public OvActionPalette
{
    Q_OBJECT

public:
    explicit OvFavoriteToolPalette(QWidget *parent);

public slots:
    void addFavorite();

private:
    QAction *addEntry(const QString &text, const QUrl &url, const QIcon &icon);
};
