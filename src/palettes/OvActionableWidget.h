#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// A plain widget that can show action buttons over itself or over a widget it
// names. The one action is closing (id 0): its button emits close.
class OvActionableWidget : public QWidget
{
    Q_OBJECT

public:
    enum Action { CloseAction = 0 };

    OvActionableWidget(QWidget *parent, const char *name);
    // The widget's own close, beside the signal of the same name.
    using QWidget::close;

    void addAction(int action);
    bool removeAction(int action);
    void removeAllActions();
    QList<int> actions() const { return mActions; }
    void setActionsVisible(bool visible);
    // The buttons sit over that widget until unsetActionsParent.
    void setActionsParent(QWidget *parent);
    void unsetActionsParent();
    QPushButton *closeButton() const { return mCloseButton; }

signals:
    void close(QWidget *widget);

private slots:
    void onCloseClicked();

private:
    QList<int> mActions;
    QPushButton *mCloseButton;
};
