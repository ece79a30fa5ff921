#pragma once

#include "teacherguide/iOvTGSaveData.h"

#include <QWidget>

class OvLineEdit;
class QTreeWidgetItem;
class QVBoxLayout;

// A web link of the guide: a title and an address, saved as a "link"
// element; an address typed without a known scheme is taken as http.
class OvTGUrlWidget : public QWidget, public iOvTGSaveData
{
    Q_OBJECT

public:
    explicit OvTGUrlWidget(QTreeWidgetItem *item, QWidget *parent = nullptr, const char *name = "OvTGUrlWidget");

    void loadElement(const QMap<QString, QString> &attributes);
    sTeacherGuideElement *saveData() override;
    OvTGUrlWidget *makeCopy();

    OvLineEdit *titleEdit() const { return mTitle; }
    OvLineEdit *urlEdit() const { return mUrl; }

public slots:
    void onUrlEditionFinished();
    void onUpButton();
    void onDownButton();
    void onClose();

private:
    QVBoxLayout *mLayout;
    OvLineEdit *mTitle;
    OvLineEdit *mUrl;
    QTreeWidgetItem *mItem;
};
