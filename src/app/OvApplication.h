#pragma once

#include <QApplication>
#include <QPointer>

class QUndoStack;
class OvBoardController;
class OvMainWindow;

// The process's single application object and the process-wide pointers the
// subsystems reach each other through. Not done yet: start-up and shut-down,
// single-instance messages, the event filter and the other controllers.
class OvApplication : public QApplication
{
    Q_OBJECT

public:
    OvApplication(const QString &id, int &argc, char **argv);

    // Set by main when the program runs under the first brand's executable name.
    static bool brandFlag;
    // The one undo stack of the program; every page change is pushed here.
    static QPointer<QUndoStack> undoStack;
    // Null until the application creates them, null again once deleted.
    static OvBoardController *boardController;
    static OvMainWindow *mainWindow;

    // A message on the status line of the board or documents screen.
    // Not done yet: the status line; the message goes nowhere.
    static void showMessage(const QString &message, bool showSpinningWheel = false);

    // Formats of the in-program drag and clipboard payloads; their data is empty.
    static inline const QString mimeTypeOlvanePage = QStringLiteral("application/vnd.ferrolis-olvane-page");
    static inline const QString mimeTypeOlvanePageItem = QStringLiteral("application/vnd.ferrolis-olvane-page-item");
};
