#pragma once

#include <QTableView>

// A table in which Delete and Backspace remove the current row.
class WBEditTableView : public QTableView
{
    Q_OBJECT

public:
    explicit WBEditTableView(QWidget *parent = nullptr);

public slots:
    void removeOne();
    void removeAll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
