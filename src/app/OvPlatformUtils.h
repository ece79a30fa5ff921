#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class OvKeyboardLocale;

// Thin layer over the operating system. Everything the rest of the program
// needs from the platform (names, folders, window styles) goes through here.
class OvPlatformUtils
{
public:
    OvPlatformUtils() = delete;

    static void initializePlatform();
    // The on-screen keyboard's layouts, built once at start and freed at
    // exit (src/keyboard holds them and their key tables).
    static void initializeKeyboardLayouts();
    static void destroyKeyboardLayouts();
    // Whether the on-screen keyboard has layouts to show: only while they
    // are built.
    static bool hasVirtualKeyboard();
    // The layouts in their fixed order, null while they are not built; count
    // is their number.
    static OvKeyboardLocale *const *getKeyboardLayouts(int &count);

    // Folder of the executable; "etc", "i18n" and the library folders lie below it.
    static QString applicationResourcesDirectory();
    static QStringList translationLanguages();
    static QString translationFilePath(const QString &prefix, const QString &language);
    static QString systemLocaleName();

    // The desktop's resolution as page sizes use it: the integer mean of its
    // horizontal and vertical physical dots per inch; 96 without a desktop.
    static int meanPhysicalDpi();

    static QString loginUserName();
    static QString computerName();

    // A non-activable window never takes the keyboard focus when clicked,
    // so typing on an on-screen keyboard goes to the window underneath.
    static void setWindowNonActivableFlag(QWidget *widget, bool nonActivable);

    // Hooks other platforms fill; they do nothing here but are called at fixed points.
    static void setFileType(const QString &path, const QString &typeCode);
    static void setDesktopMode(bool on);
    static void desktopModeEntered();
    static void beforeBlackout();
    static void afterBlackout();
};
