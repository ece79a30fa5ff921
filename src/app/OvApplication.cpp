#include "app/OvApplication.h"

#include <QUndoStack>

bool OvApplication::brandFlag = false;
QPointer<QUndoStack> OvApplication::undoStack;
OvBoardController *OvApplication::boardController = nullptr;
OvMainWindow *OvApplication::mainWindow = nullptr;

OvApplication::OvApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The id keys the single-instance start, which is not built yet.
    Q_UNUSED(id);
}
