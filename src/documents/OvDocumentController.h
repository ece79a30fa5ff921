#pragma once

#include "documents/OvDocumentContainer.h"

#include <QModelIndex>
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
    // The first node selected in the documents tree; invalid when none.
    // Not done yet: without the tree view the tree's current node stands
    // for the selection.
    QModelIndex firstSelectedTreeIndex() const;
    void showMessage(const QString &message, bool showSpinningWheel);
    void hideMessage();

public slots:
    // The documents mode has nothing to cut, copy or paste.
    void cut();
    void copy();
    void paste();
    void focusChanged(QWidget *old, QWidget *now);
};
