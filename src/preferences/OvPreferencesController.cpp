#include "preferences/OvPreferencesController.h"

#include <QDialog>

OvPreferencesController::OvPreferencesController(QWidget *parent)
    : QObject(parent)
    , mDialog(new QDialog(parent))
{
    mDialog->setWindowTitle(tr("Preferences"));
}

void OvPreferencesController::show()
{
    mDialog->show();
}
