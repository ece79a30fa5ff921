#pragma once

#include "../app/BoardShellFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentController.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeView.h"
#include "documents/OvSortFilterProxyModel.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportAdaptor.h"
#include "palettes/OvMessageWindow.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include "ui_documents.h"

#include <QLabel>
#include <QtTest>

// The board's shell with the documents controller as the application makes
// it, on the test's own repository, and the main window shown so that the
// tree has rows on the screen.
struct DocumentsFixture : BoardShellFixture
{
    DocumentsFixture()
        : root(QStringLiteral("Case %1").arg(++cases()))
    {
        documents = new OvDocumentController(&window);
        OvApplication::documentController = documents;
        window.resize(1024, 768);
        window.show();
        window.switchToDocumentsWidget();
    }

    ~DocumentsFixture()
    {
        OvApplication::documentController = nullptr;
        delete documents;
    }

    static OvDocumentTreeModel *tree() { return OvPersistenceManager::instance()->documentTreeModel(); }
    OvDocumentTreeView *view() const { return documents->form()->documentTreeView; }
    OvSortFilterProxyModel *sorted() const { return documents->sortProxy(); }
    QModelIndex viewIndex(const QModelIndex &treeIndex) const { return sorted()->mapFromSource(treeIndex); }

    // The repository and its tree live as long as the test program: each
    // case has folders of its own, in My documents and in Models, below a
    // folder named after it. The Trash is shared.
    QString path(const QString &folder) const
    {
        if (folder.startsWith(QStringLiteral("_Trash:")))
            return folder;
        if (folder.startsWith(QStringLiteral("Models")))
            return QStringLiteral("Models/") + root + folder.mid(6);
        return root + QLatin1Char('/') + folder;
    }
    QModelIndex folder(const QString &folder) const { return tree()->goTo(path(folder)); }

    // A stored document of that many pages in the folder path.
    OvDocumentProxy *makeDocument(const QString &folder, const QString &name, int pages = 1) const
    {
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        OvDocumentProxy *document = persistence->createDocument(path(folder), name, false, QString(), 0, false);
        for (int index = document ? document->pageCount() : pages; index < pages; ++index)
            persistence->persistDocumentScene(document, persistence->createDocumentSceneAt(document, index, false),
                                              index);
        if (document)
            persistence->persistDocumentMetadata(document);
        return document;
    }

    // Selects these tree rows in the view, as clicks with Ctrl would.
    void select(const QList<QModelIndex> &treeIndexes) const
    {
        view()->expandAll();
        view()->selectionModel()->clearSelection();
        for (const QModelIndex &index : treeIndexes) {
            view()->scrollTo(viewIndex(index));
            view()->selectionModel()->select(viewIndex(index),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The text of the documents screen's status bubble while it is up.
    QString shownMessage() const
    {
        const OvMessageWindow *bubble = documents->messageWindow();
        if (!bubble || bubble->isHidden())
            return QString();
        return bubble->text();
    }

    static int &cases()
    {
        static int count = 0;
        return count;
    }

    const QString root;
    OvDocumentController *documents = nullptr;
};
