#pragma once

#include <QWidget>

// The plain panel a sound item shows under its delegate's controls.
class OvAudioPresentationWidget : public QWidget
{
public:
    explicit OvAudioPresentationWidget(QWidget *parent = nullptr);

    int borderSize() const { return mBorderSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int mBorderSize = 10;
};
