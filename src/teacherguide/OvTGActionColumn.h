/*
 * Gives an entry's row a widget whose buttons report clicks through overloaded signals, so that a
 * receiver can either be handed the tree item or connect a slot that takes no arguments.
 */
#pragma once

#include <QWidget>

class QPushButton;
class QTreeWidgetItem;

// The close, up and down buttons beside an entry of a guide tree.
class OvTGActionColumn : public QWidget
{
    Q_OBJECT

public:
    explicit OvTGActionColumn(QTreeWidgetItem *item, QWidget *parent = nullptr);

    QTreeWidgetItem *item() const { return mItem; }
    QPushButton *closeButton() const { return mCloseButton; }
    QPushButton *upButton() const { return mUpButton; }
    QPushButton *downButton() const { return mDownButton; }

signals:
    // A receiver connected to both forms of one signal runs twice for one click.
    void clickOnClose(QTreeWidgetItem *item);
    void clickOnUp(QTreeWidgetItem *item);
    void clickOnDown(QTreeWidgetItem *item);
    void clickOnClose();
    void clickOnUp();
    void clickOnDown();

public slots:
    void onClickClose();
    void onClickUp();
    void onClickDown();

private:
    QPushButton *mCloseButton;
    QPushButton *mUpButton;
    QPushButton *mDownButton;
    QTreeWidgetItem *mItem;
};
