#include "web/OvWebController.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QDesktopServices>

// Deleted by the application's clean-up, not by the window.
OvWebController::OvWebController(OvMainWindow *mainWindow)
{
    Q_UNUSED(mainWindow);
}

void OvWebController::show(int instance)
{
    OvSettings *settings = OvSettings::settings();
    if (instance == 0 && settings->webUseExternalBrowser->get().toBool())
        QDesktopServices::openUrl(QUrl::fromUserInput(settings->webHomepage->get().toString()));
}

void OvWebController::closing() {}

void OvWebController::showTabAtTop(bool atTop)
{
    Q_UNUSED(atTop);
}

void OvWebController::loadUrl(const QString &url)
{
    Q_UNUSED(url);
}

void OvWebController::adaptToolBar() {}

void OvWebController::showMessage(const QString &message, bool showSpinningWheel)
{
    Q_UNUSED(message);
    Q_UNUSED(showSpinningWheel);
}

void OvWebController::cut() {}
void OvWebController::copy() {}
void OvWebController::paste() {}

void OvWebController::screenLayoutChanged() {}
