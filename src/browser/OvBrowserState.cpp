/*
 * Reads the folder from the settings and the private mode from the global web settings.
 */
#include "browser/OvBrowserState.h"

#include "app/OvSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWebSettings>

QString OvBrowserState::folder()
{
    QString path = OvSettings::userDataDirectory();
    if (path.isEmpty())
        path = QDir::homePath() + "/." + QCoreApplication::applicationName();
    return path;
}

bool OvBrowserState::privateBrowsing()
{
    // The cast stands first: without a GUI application the web settings are not touched.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
           && QWebSettings::globalSettings()->testAttribute(QWebSettings::PrivateBrowsingEnabled);
}
