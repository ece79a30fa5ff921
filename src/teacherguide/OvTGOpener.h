#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// Opens what a guide row names when the user clicks it: a stored file with
// the desktop's own program, a link in the web mode. Both come from page
// files, which come with documents from anywhere, so only files inside the
// document's teacherGuideObjects folder and only web addresses are opened;
// the user is told when something is not.
class OvTGOpener
{
    Q_DECLARE_TR_FUNCTIONS(OvTGOpener)

public:
    OvTGOpener() = delete;

    // The stored file (a path relative to the board's document folder),
    // with the wait cursor on the widget meanwhile; false with a message
    // when it is missing or no program opens it.
    static bool openFile(const QString &relativePath, QWidget *cursorWidget = nullptr);
    // http, https and ftp addresses only.
    static bool openLink(const QString &url);
    static bool isWebAddress(const QString &url);
};
