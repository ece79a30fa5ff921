#pragma once

#include <QWidget>

class OvSelectionAligner;

// The palette of alignment buttons for the selected items. Not done yet: its
// buttons and its place among the board's palettes; its slots do the work.
class OvAlignObjectPalette : public QWidget
{
    Q_OBJECT

public:
    explicit OvAlignObjectPalette(QWidget *parent = nullptr);

public slots:
    void onBtnAlignToLeft();
    void onBtnAlignToRight();
    void onBtnAlignToTop();
    void onBtnAlignToBottom();
    void onBtnAlignVerticalCenter();
    void onBtnAlignHorizontalCenter();

private:
    OvSelectionAligner *mAligner;
};
