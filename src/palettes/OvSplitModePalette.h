#pragma once

#include <QWidget>

// The palette of the split users. Not done yet: the users' buttons and
// colours and the active-shelf user states.
class OvSplitModePalette : public QWidget
{
    Q_OBJECT

public:
    explicit OvSplitModePalette(QWidget *parent = nullptr);

    // Set by the board view when a drawing tool touches the board while the
    // active shelf is in use.
    bool drawingStarted = false;
};
