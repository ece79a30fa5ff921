#pragma once

#include "app/OvApplication.h"
#include "app/OvApplicationBoardServices.h"
#include "app/OvApplicationController.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "palettes/OvLeftPalette.h"
#include "board/OvDrawingController.h"
#include "documents/OvDocumentProxy.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvMessageWindow.h"
#include "scene/OvGraphicsScene.h"
#include "documents/OvDocumentFolderNames.h"
#include "storage/OvPersistenceManager.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QUndoStack>
#include <QUuid>

#include <memory>

// The board as the application makes it: the main window, the board
// controller with its views, the board services, the application controller
// and the undo stack, published through the application's pointers for as
// long as the fixture lives. The window is laid out over 1024 x 768.
struct BoardFixture
{
    BoardFixture()
    {
        OvApplication::undoStack = &stack;
        OvApplication::mainWindow = &window;
        OvBoardServices::install(&services);
        OvApplication::boardController = &board;
        window.resize(1024, 768);
        board.init();
        // The tests use the whole board: the page strip's dock is put away.
        board.paletteManager()->leftPalette()->hide();
        controller = new OvApplicationController(board.controlView(), board.displayView(), &window, nullptr,
                                                 board.paletteManager()->rightPalette());
        OvApplication::applicationController = controller;
        controller->showBoard();
    }

    ~BoardFixture()
    {
        OvApplication::applicationController = nullptr;
        delete controller;
        OvApplicationController::splitMode = 0;
        board.ClearUndoStack();
    }

    // A new document of the repository with that many pages, each page with
    // a uuid of its own, shown on the board at its first page.
    OvDocumentProxy *showNewDocument(int pages)
    {
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        OvDocumentProxy *document =
            persistence->createNewDocument(QString(), QString(), true, QString(), 0, false);
        for (int i = 1; i < pages; ++i)
            persistence->createDocumentSceneAt(document, i, true);
        for (int i = 0; i < pages; ++i) {
            OvGraphicsScene *scene = persistence->loadDocumentScene(document, i);
            scene->setUuid(QUuid::createUuid());
            scene->setModified(true);
            persistence->persistDocumentScene(document, scene, i);
        }
        board.activateDocumentScene(document, 0, false, false);
        return document;
    }

    // The uuid of the page as stored in its page file.
    static QUuid storedUuid(OvDocumentProxy *document, int index)
    {
        QFile file(pagePath(document, index));
        if (!file.open(QIODevice::ReadOnly))
            return QUuid();
        const QByteArray page = file.readAll();
        const int at = page.indexOf("uuid=\"");
        return at < 0 ? QUuid() : QUuid(page.mid(at + 6, 38));
    }

    static QString pagePath(OvDocumentProxy *document, int index)
    {
        return OvDocumentContainer::pageFilePath(document->persistencePath(), OvDocumentFolderNames::pageFile, index);
    }

    static QString thumbnailPath(OvDocumentProxy *document, int index)
    {
        return OvDocumentContainer::pageFilePath(document->persistencePath(), OvDocumentFolderNames::thumbnailFile,
                                                 index);
    }

    QUuid pageUuid(int index)
    {
        OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(board.selectedDocument(), index);
        return scene ? scene->uuid() : QUuid();
    }

    // The text the board's status bubble shows.
    QString message() const
    {
        const auto *bubble = board.controlView()->findChild<OvMessageWindow *>();
        const QLabel *label = bubble ? bubble->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }

    QUndoStack stack;
    OvMainWindow window;
    OvBoardController board{&window};
    OvApplicationBoardServices services{&board};
    OvApplicationController *controller = nullptr;
};
