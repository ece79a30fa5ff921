#pragma once

#include "app/OvApplication.h"
#include "app/OvApplicationBoardServices.h"
#include "app/OvApplicationController.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "mainwindow/OvMainWindow.h"
#include "mainwindow/Ui_MainWindow.h"

#include <QAction>

// The main window, the board controller, the application controller and
// the board services, as the application makes them, published through the
// application's pointers for as long as the fixture lives. The split actions
// are wired as the application wires them.
struct BoardShellFixture
{
    BoardShellFixture()
    {
        OvApplication::mainWindow = &window;
        OvBoardServices::install(&services);
        board.init();
        OvApplication::boardController = &board;
        controller = new OvApplicationController(board.controlView(), board.displayView(), &window, nullptr,
                                                 board.paletteManager()->rightPalette());
        OvApplication::applicationController = controller;
        QObject::connect(window.actionSplit1, &QAction::triggered, controller, &OvApplicationController::changeToSplit1);
        QObject::connect(window.actionSplit2, &QAction::triggered, controller, &OvApplicationController::changeToSplit2);
        QObject::connect(window.actionSplit3, &QAction::triggered, controller, &OvApplicationController::changeToSplit3);
        QObject::connect(window.actionSplit4, &QAction::triggered, controller, &OvApplicationController::changeToSplit4);
    }

    ~BoardShellFixture()
    {
        OvApplication::applicationController = nullptr;
        delete controller;
        OvApplication::boardController = nullptr;
        OvApplication::mainWindow = nullptr;
        OvApplicationController::splitMode = 0;
    }

    OvMainWindow window;
    OvBoardController board{&window};
    OvApplicationBoardServices services{&board};
    OvApplicationController *controller = nullptr;
};
