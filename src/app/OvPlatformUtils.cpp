#include "OvPlatformUtils.h"

#include "app/OvFileSystemUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QHostInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextCodec>
#include <QWidget>
#include <QWindow>

#include <pwd.h>
#include <unistd.h>

void OvPlatformUtils::initializePlatform()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    initializeKeyboardLayouts();
}

QString OvPlatformUtils::applicationResourcesDirectory()
{
    return QCoreApplication::applicationDirPath();
}

int OvPlatformUtils::meanPhysicalDpi()
{
    const QDesktopWidget *desktop = qobject_cast<QApplication *>(QCoreApplication::instance())
        ? QApplication::desktop()
        : nullptr;
    return desktop ? (desktop->physicalDpiX() + desktop->physicalDpiY()) / 2 : 96;
}

QStringList OvPlatformUtils::translationLanguages()
{
    const QStringList files = OvFileSystemUtils::allFiles(applicationResourcesDirectory() + "/i18n", true);

    // The dots are "any character" on purpose: the match is as loose as the
    // file names installers have always produced.
    static const QRegularExpression pattern(QStringLiteral("^(.*)pelorin_(.*).qm$"));
    QStringList languages;
    for (const QString &file : qAsConst(files)) {
        const QRegularExpressionMatch m = pattern.match(file);
        if (m.hasMatch())
            languages << m.captured(2);
    }
    return languages;
}

QString OvPlatformUtils::translationFilePath(const QString &prefix, const QString &language)
{
    return applicationResourcesDirectory() + "/i18n/" + prefix + language + ".qm";
}

QString OvPlatformUtils::systemLocaleName()
{
    return QLocale::system().name();
}

QString OvPlatformUtils::loginUserName()
{
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    // A user missing from the password database still has a login name.
    return qEnvironmentVariable("USER");
}

QString OvPlatformUtils::computerName()
{
    return QHostInfo::localHostName();
}

void OvPlatformUtils::setWindowNonActivableFlag(QWidget *widget, bool nonActivable)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    // Changing window flags through a shown widget re-creates and hides its
    // window; a shown window takes the flag on its native handle in place.
    if (window->isVisible() && window->windowHandle())
        window->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, nonActivable);
    else
        window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, nonActivable);
    window->setAttribute(Qt::WA_ShowWithoutActivating, nonActivable);
}

void OvPlatformUtils::setFileType(const QString &, const QString &) {}
void OvPlatformUtils::setDesktopMode(bool) {}
void OvPlatformUtils::desktopModeEntered() {}
void OvPlatformUtils::beforeBlackout() {}
void OvPlatformUtils::afterBlackout() {}
