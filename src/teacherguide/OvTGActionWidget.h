#pragma once

#include "teacherguide/iOvTGSaveData.h"

#include <QWidget>

class OvTGAdaptableText;
class QComboBox;
class QTreeWidgetItem;
class QVBoxLayout;

// A task of the page guide, for the teacher or for the students; saved as
// an "action" element with its "owner" ("0" teacher, "1" students) and
// "task".
class OvTGActionWidget : public QWidget, public iOvTGSaveData
{
    Q_OBJECT

public:
    explicit OvTGActionWidget(QTreeWidgetItem *item, QWidget *parent = nullptr,
                              const char *name = "OvTGActionWidget");

    void loadElement(const QMap<QString, QString> &attributes);
    sTeacherGuideElement *saveData() override;

    QComboBox *owner() const { return mOwner; }
    OvTGAdaptableText *task() const { return mTask; }

signals:
    void hasChanged();

public slots:
    void onUpButton();
    void onDownButton();
    void onClose();
    void onChange();

private:
    OvTGActionWidget *makeCopy();

    QVBoxLayout *mLayout;
    QComboBox *mOwner;
    OvTGAdaptableText *mTask;
    QTreeWidgetItem *mItem;
};
