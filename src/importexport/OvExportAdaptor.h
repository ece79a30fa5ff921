#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QModelIndex;
class OvDocumentProxy;
class OvDocumentTreeModel;

// Base of every exporter: one file format written from a document. Also
// holds what all exporters share: asking for the target file or folder,
// which remembers the last export folder, and the list of warnings.
class OvExportAdaptor : public QObject
{
    Q_OBJECT

public:
    explicit OvExportAdaptor(QObject *parent = nullptr);

    // The text of the exporter's menu entry.
    virtual QString displayName() const = 0;
    // The extension of the file written, with its dot (".ovz"); "" here.
    virtual QString fileExtension() const;
    // Asks the user for a target and exports; nothing for a null document.
    virtual void exportDocument(OvDocumentProxy *document) = 0;
    // Whether the exporter acts on that node of the documents tree.
    virtual bool appliesTo(const QModelIndex &index) const;
    // Without status messages the exporter shows none of its status texts.
    virtual void setShowStatusMessages(bool show);
    virtual bool showsStatusMessages() const;
    // The exporter's entry in the documents screen's export menu; null once
    // the menu is gone.
    void setAssociatedAction(QAction *action) { mAssociatedAction = action; }
    QAction *associatedAction() const { return mAssociatedAction; }

    // The file the user chose in a save dialog over the main window that
    // proposes the document's name in the last export folder; the file's
    // folder becomes the next proposal. fileExtension() is added when the
    // name does not end in it (compared case-sensitively). "" when cancelled.
    QString askForFileName(OvDocumentProxy *document, const QString &dialogTitle);
    // A path in the folder the user chose, named after the document's
    // folder path and name; "" when cancelled.
    QString askForDirName(OvDocumentProxy *document, const QString &dialogTitle);
    // Shows the warnings in a window over the main window that is not
    // waited for; nothing for none.
    void showErrorsList(const QStringList &messages);

protected:
    // The documents tree of a valid index of it; null for any other index.
    static const OvDocumentTreeModel *treeModelOf(const QModelIndex &index);
    // A node of the documents tree that is no folder: what exporters of one
    // document act on.
    static bool isDocumentNode(const QModelIndex &index);
    // The export itself under the wait cursor, between the status texts
    // "Exporting document..." and "Export successful." or "Export failed.",
    // shown when status messages are, or always when asked. What the export
    // gathers in problems (what it left out or changed) is listed in a
    // window after it; a successful export then says "Export finished with
    // warnings." instead.
    bool runExport(const std::function<bool()> &exporting, const QStringList *problems = nullptr,
                   bool alwaysShowStatus = false);
    // The status texts of the exporters pass through here.
    void showStatus(const QString &message, bool busy = false) const;
    // "Exporting Page 3 of 10": done counts from 1.
    void showProgress(const QString &what, int done, int total) const;

private:
    bool mShowStatusMessages = true;
    QPointer<QAction> mAssociatedAction;
};
