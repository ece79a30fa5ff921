/*
 * Stands in for the application around the board, so that code reporting through OvApplication's
 * static pointers reaches a board that records each message instead of drawing it. The constructor
 * points those statics at the fixture's own objects and creates the application controller, and
 * the destructor takes all of it back. Since the pointers are global, two fixtures must not live
 * at once: the second would overwrite the first one's entries.
 */
#pragma once

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "mainwindow/OvMainWindow.h"

#include <QStringList>

// The board's status line as the application shows messages on it, kept as
// a list of the messages shown, for as long as the fixture lives.
class StatusLineFixture
{
public:
    StatusLineFixture()
    {
        OvApplication::mainWindow = &mWindow;
        OvApplication::boardController = &mBoard;
        mWindow.addBoardWidget(&mControlView);
        OvApplication::applicationController = new OvApplicationController(
            &mControlView, &mDisplayView, &mWindow, nullptr, mBoard.palettes.rightPalette());
    }

    // The controller goes first, while the window, board and views it was given still exist;
    // members are destroyed only after this body.
    ~StatusLineFixture()
    {
        delete OvApplication::applicationController;
        OvApplication::applicationController = nullptr;
        OvApplication::boardController = nullptr;
        OvApplication::mainWindow = nullptr;
    }

    QStringList messages() const { return mBoard.messages; }

private:
    class Board : public OvBoardController
    {
    public:
        explicit Board(OvMainWindow *window)
            : OvBoardController(window)
            , palettes(nullptr, this)
        {
        }
        OvBoardPaletteManager *paletteManager() const override { return const_cast<OvBoardPaletteManager *>(&palettes); }
        void showMessage(const QString &message, bool) override { messages << message; }
        void hideMessage() override {}

        OvBoardPaletteManager palettes;
        QStringList messages;
    };

    OvMainWindow mWindow{nullptr, Qt::FramelessWindowHint};
    Board mBoard{&mWindow};
    OvBoardView mControlView{&mBoard, -2000, 1000, &mWindow};
    OvBoardView mDisplayView{&mBoard, -2000, 1000, nullptr};
};
