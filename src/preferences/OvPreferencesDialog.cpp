/*
 * Lets a close event through only when the controller's credential check passes, so mController
 * must be non-null and still alive whenever a close event arrives.
 */
#include "preferences/OvPreferencesDialog.h"

#include "preferences/OvPreferencesController.h"

#include <QCloseEvent>

OvPreferencesDialog::OvPreferencesDialog(OvPreferencesController *controller, QWidget *parent,
                                         Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , mController(controller)
{
}

void OvPreferencesDialog::closeEvent(QCloseEvent *event)
{
    if (mController->checkCommunityCredentials())
        event->accept();
    else
        event->ignore();
}
