#pragma once

#include <QLabel>

// A label that shows its text elided in the middle when the text is wider
// than the label; text() stays the whole text.
class WBSqueezeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WBSqueezeLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
