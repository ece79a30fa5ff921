#pragma once

#include "documents/OvDocumentContainer.h"

#include <QString>

class QWidget;
class OvDocumentProxy;
class OvMainWindow;

// The controller of documents mode. Not done yet: the documents tree, the
// page thumbnails, every document operation and the status messages; there
// is the mode's page of the main window.
class OvDocumentController : public OvDocumentContainer
{
    Q_OBJECT

public:
    explicit OvDocumentController(OvMainWindow *mainWindow);

    void show();
    // Not done yet: the document is not shown.
    void setDocument(OvDocumentProxy *document, bool forceReload) override;
    void selectDocument(OvDocumentProxy *document, bool setAsCurrentDocument);
    void showMessage(const QString &message, bool showSpinningWheel);
    void hideMessage();

public slots:
    // The documents mode has nothing to cut, copy or paste.
    void cut();
    void copy();
    void paste();
    void focusChanged(QWidget *old, QWidget *now);
};
