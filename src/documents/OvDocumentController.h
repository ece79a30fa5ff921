#pragma once

#include <QObject>
#include <QString>

class QWidget;
class OvDocumentProxy;
class OvMainWindow;

// The controller of documents mode. Not done yet: the documents tree, the
// page thumbnails, every document operation and the status messages; there
// is the mode's page of the main window.
class OvDocumentController : public QObject
{
    Q_OBJECT

public:
    explicit OvDocumentController(OvMainWindow *mainWindow);

    virtual void show();
    // The first selected document, or null.
    virtual OvDocumentProxy *selectedDocument() const;
    virtual void setDocument(OvDocumentProxy *document, bool forceReload);
    virtual void selectDocument(OvDocumentProxy *document, bool setAsCurrentDocument);
    virtual void showMessage(const QString &message, bool showSpinningWheel);
    virtual void hideMessage();

public slots:
    // The documents mode has nothing to cut, copy or paste.
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void focusChanged(QWidget *old, QWidget *now);
};
