#pragma once

#include <QAbstractButton>

// The button at the right end of a line-edit container that empties it;
// shown only while there is text.
class WBClearButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WBClearButton(QWidget *parent = nullptr);

public slots:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
};
