#pragma once

#include <QColor>
#include <QGraphicsOpacityEffect>

// A light grey rounded box behind a small widget on the board, such as the
// loading text of a web widget.
class OvRoundedBackgroundEffect : public QGraphicsOpacityEffect
{
    Q_OBJECT

public:
    explicit OvRoundedBackgroundEffect(QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    qreal mBackgroundOpacity = 1.0;
    int mCornerRadius = 5;
    QColor mColor = QColor(191, 191, 191, 255);
};
