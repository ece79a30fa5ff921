#pragma once

#include <QObject>

// Lines up the selected items of the board's active page on a common edge
// or centre line, as one undo step.
class OvSelectionAligner : public QObject
{
    Q_OBJECT

public:
    explicit OvSelectionAligner(QObject *parent = nullptr);

public slots:
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void alignVerticalCenter();
    void alignHorizontalCenter();
};
