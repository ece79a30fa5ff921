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
    // Asks for a file ("Open Supported File") and adds its pages to the end
    // of the document; true when pages were added.
    bool addFileToDocument(OvDocumentProxy *document);

    // Page rules by page number (OvDocumentContainer::pageFromSceneIndex):
    // while page 0 is the title page it is never deleted, duplicated or
    // moved, and no page moves above it; the first page never moves up and
    // the last never down. They read the title-page setting at every call.
    static bool canDeletePage(int page);
    static bool canDuplicatePage(int page);
    static bool canMovePageUp(int page);
    // Against the current document's page count.
    bool canMovePageDown(int page) const;
    static bool canMovePageDown(int page, int pageCount);

public slots:
    // The documents mode has nothing to cut, copy or paste.
    void cut();
    void copy();
    void paste();
    void focusChanged(QWidget *old, QWidget *now);

private:
    OvMainWindow *mMainWindow;
};
