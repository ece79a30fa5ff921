#pragma once

#include <QWidget>

// A collapsible dock at the side of the board. Not done yet: its pages,
// tabs, collapsing and placement.
class OvDockPalette : public QWidget
{
    Q_OBJECT

public:
    explicit OvDockPalette(QWidget *parent = nullptr);
};
