#pragma once

#include <QDialog>

class OvPreferencesController;

// The preferences window. Closing it by its title-bar button is refused
// while the controller finds the community credentials half filled.
class OvPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    OvPreferencesDialog(OvPreferencesController *controller, QWidget *parent, Qt::WindowFlags flags);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    OvPreferencesController *mController;
};
