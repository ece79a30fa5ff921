#pragma once

#include "mainwindow/Ui_MainWindow.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>

class OvDownloadWidget;
class QCloseEvent;
class QKeyEvent;
class QStackedLayout;
class QToolButton;

// The single top-level window: the form's actions, the toolbars with the tool
// buttons made from their actions, the stacked central area in which the board,
// the web browser and the documents screen take turns, the download list window
// and the message boxes every subsystem uses to speak to the user. It holds no
// mode logic: the controllers switch its pages and connect its buttons.
class OvMainWindow : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT
public:
    explicit OvMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OvMainWindow() override;

    // Each page is added once; a later widget for the same page is ignored.
    void addBoardWidget(QWidget *widget);
    void addWebWidget(QWidget *widget);
    void addDocumentsWidget(QWidget *widget);
    // Make a page current; nothing happens for a page that was never added.
    void switchToBoardWidget();
    void switchToWebWidget();
    void switchToDocumentsWidget();

    // Modal boxes run in a local event loop: other events are processed meanwhile.
    bool yesNoQuestion(const QString &title, const QString &text);
    void showMessageBox(const QString &title, const QString &text, QMessageBox::Icon icon);
    void warning(const QString &title, const QString &text);
    void information(const QString &title, const QString &text);

    void showDownloadWidget();
    void hideDownloadWidget();

    QMenu *createPopupMenu() override;

    // Every toolbar button in the order of its creation.
    QList<QToolButton *> toolBarButtons;

    QToolButton *boardStylusButton = nullptr;
    QToolButton *boardDrawingButton = nullptr;
    QToolButton *boardBackgroundsButton = nullptr;
    QToolButton *boardEraseButton = nullptr;
    QToolButton *boardGroupButton = nullptr;
    QToolButton *boardUndoButton = nullptr;
    QToolButton *boardRedoButton = nullptr;
    QToolButton *boardSplitButton = nullptr;
    QToolButton *webToolsButton = nullptr;
    QToolButton *webBackButton = nullptr;
    QToolButton *webForwardButton = nullptr;
    QToolButton *webReloadButton = nullptr;
    QToolButton *webStopButton = nullptr;
    QToolButton *webHomeButton = nullptr;
    QToolButton *webBookmarkButton = nullptr;
    QToolButton *webBiggerButton = nullptr;
    QToolButton *webSmallerButton = nullptr;
    QToolButton *documentToolsButton = nullptr;
    QToolButton *documentNewDocumentButton = nullptr;
    QToolButton *documentNewFolderButton = nullptr;
    QToolButton *documentImportButton = nullptr;
    QToolButton *documentExportButton = nullptr;
    QToolButton *documentRenameButton = nullptr;
    QToolButton *documentDuplicateButton = nullptr;
    QToolButton *documentDeleteButton = nullptr;
    QToolButton *documentOpenButton = nullptr;
    QToolButton *documentAddToWorkingDocumentButton = nullptr;
    QToolButton *documentAddButton = nullptr;
    QToolButton *boardPresentationButton = nullptr;
    QToolButton *boardBoardButton = nullptr;
    QToolButton *boardWebButton = nullptr;
    QToolButton *boardDocumentButton = nullptr;
    QToolButton *boardDesktopButton = nullptr;
    QToolButton *boardMenuButton = nullptr;
    QToolButton *webPresentationButton = nullptr;
    QToolButton *webBoardButton = nullptr;
    QToolButton *webWebButton = nullptr;
    QToolButton *webDocumentButton = nullptr;
    QToolButton *webDesktopButton = nullptr;
    QToolButton *webMenuButton = nullptr;
    QToolButton *documentPresentationButton = nullptr;
    QToolButton *documentBoardButton = nullptr;
    QToolButton *documentWebButton = nullptr;
    QToolButton *documentDocumentButton = nullptr;
    QToolButton *documentDesktopButton = nullptr;
    QToolButton *documentMenuButton = nullptr;

    // Toolbar entries of some buttons: hiding or disabling one does the same to its button.
    QAction *boardPresentationAction = nullptr;
    QAction *webPresentationAction = nullptr;
    QAction *documentPresentationAction = nullptr;
    QAction *webWebAction = nullptr;
    QAction *boardWebAction = nullptr;
    QAction *documentWebAction = nullptr;
    QAction *boardStylusAction = nullptr;
    QAction *boardDrawingAction = nullptr;
    QAction *boardGroupAction = nullptr;
    QAction *boardBoardAction = nullptr;
    QAction *documentDocumentAction = nullptr;

    // Page buttons, placed by the page navigator, which also stores their toolbar entries.
    // They start hidden, so their entries start invisible: the navigator shows each entry
    // it adds.
    QToolButton *pagesButton = nullptr;
    QToolButton *previousPageButton = nullptr;
    QToolButton *nextPageButton = nullptr;
    QAction *pagesAction = nullptr;
    QAction *previousPageAction = nullptr;
    QAction *nextPageAction = nullptr;

    QStackedLayout *stackedLayout = nullptr;
    QWidget *boardWidget = nullptr;
    QWidget *webWidget = nullptr;
    QWidget *documentsWidget = nullptr;
    OvDownloadWidget *downloadWidget = nullptr;

signals:
    // Every close request; the window itself never closes.
    void closeEvent_Signal(QCloseEvent *event);

public slots:
    void onExportDone();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolBarButtons();
    void copyActionToButton(QAction *action, QToolButton *button);
    void moveActionToButton(QAction *&action, QToolButton *button);
    void keepShortcuts(const QHash<QToolButton *, QKeySequence> &keys);
    void addPage(QWidget *&page, QWidget *widget);
    void switchToPage(QWidget *page);
};
