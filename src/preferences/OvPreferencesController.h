#pragma once

#include <QObject>

class QDialog;
class QWidget;

// The preferences dialog's controller. Not done yet: the dialog's pages.
class OvPreferencesController : public QObject
{
    Q_OBJECT

public:
    explicit OvPreferencesController(QWidget *parent);

public slots:
    void show();

private:
    QDialog *mDialog;
};
