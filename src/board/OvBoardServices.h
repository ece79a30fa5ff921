#pragma once

#include "browser/sDownloadFileDesc.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

class QAbstractButton;
class QAction;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QNetworkAccessManager;
class QSize;
class QUndoStack;
class QWidget;
class OvCreateLinkPalette;
class OvDocumentProxy;
class OvGraphicsItem;
class OvGraphicsScene;
class OvGraphicsWidgetItem;
class OvItem;

// What the page scene, its items, the delegates and storage need of the
// board and of the application, and the only way they reach them: the
// program installs its services when the board and the application have
// started, a test installs a fake. Until then the stand-ins answer as a
// program without board would: no page, no views, scale and zoom 1, no undo
// stack, one user, no messages, no copies of items and no palettes.
class OvBoardServices : public QObject
{
    Q_OBJECT

public:
    explicit OvBoardServices(QObject *parent = nullptr);
    // Services deleted while installed give way to the stand-ins.
    ~OvBoardServices() override;

    // The services installed, else the stand-ins; never null.
    static OvBoardServices *instance();
    // Not owned; null puts the stand-ins back.
    static void install(OvBoardServices *services);

    // The board: the page it shows and that page's document, its views and
    // the widget that holds the control view (the magnifier's parent and the
    // space of its points).
    virtual OvGraphicsScene *activeScene() const;
    // The index of the page shown in its document; -1 without one.
    virtual int activeSceneIndex() const;
    virtual OvDocumentProxy *selectedDocument() const;
    virtual QGraphicsView *controlView() const;
    virtual QGraphicsView *displayView() const;
    virtual QWidget *controlContainer() const;

    // The screen scale factor times the zoom is the control view's
    // horizontal scale; ink widths are divided by both.
    virtual qreal systemScaleFactor() const;
    virtual qreal currentZoom() const;

    // The current ink colours of split user side (0 to 3) for dark and light
    // pages; invalid without a board.
    virtual QColor penColorOnDarkBackground(int side) const;
    virtual QColor penColorOnLightBackground(int side) const;
    virtual QColor markerColorOnDarkBackground(int side) const;
    virtual QColor markerColorOnLightBackground(int side) const;

    // Makes a colour the pen's or the marker's current one on dark and on
    // light pages for split user side.
    virtual void setPenColors(int side, const QColor &onDarkBackground, const QColor &onLightBackground);
    virtual void setMarkerColors(int side, const QColor &onDarkBackground, const QColor &onLightBackground);
    // The board's zoom by a factor around a page point, its hand scroll by a
    // distance in view pixels and its centring on a page point.
    virtual void zoomBoard(qreal factor, const QPointF &scenePoint);
    virtual void handScroll(qreal dx, qreal dy);
    virtual void centerOn(const QPointF &scenePoint);
    // Puts the content of an address on the page the board shows, as the
    // board does with every address that reaches it.
    virtual void downloadUrl(const QUrl &url, const QPointF &position, const QSize &size, bool isBackground);
    // Hands file metadata to the board, which announces it.
    virtual void displayMetadata(const QMap<QString, QString> &metadata);
    // The thumbnail file of the page at index in the board's document;
    // invalid without one.
    virtual QUrl pageThumbnailUrl(int pageIndex) const;
    // Queues a request with the application's download queue; its id, 0
    // when there is no queue. Every finished download is announced by
    // downloadFinished.
    virtual int queueDownload(const sDownloadFileDesc &request);

    // Sets the nominal size of the page the board shows.
    virtual void applyPageSize(const QSize &size);
    // Shows or hides the spotlight mask on the page.
    virtual void setCacheEnabled(bool enabled);
    // Tells the board that the page shown changed, or the kind of its content.
    virtual void notifyPageChanged();
    // Makes a tool window of a widget item that may not be page content.
    virtual void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item);
    // The scripts every widget page runs as it starts, in order; read once
    // a run from the installation.
    virtual QStringList widgetInlineJavaScripts() const;
    // The application's one network access manager, through which widget
    // pages load what they show (with its cookies, cache, proxy and the
    // confinement of widget pages); null without one.
    virtual QNetworkAccessManager *networkAccessManager() const;
    // The kind of the library element of that local file; -1 when the
    // library holds none.
    virtual int libraryElementKind(const QString &filePath) const;

    // Shows another page of the board's document: the first, the last, the
    // one before or after the page shown, or the page at an index.
    virtual void firstScene();
    virtual void lastScene();
    virtual void previousScene();
    virtual void nextScene();
    virtual void activateScene(int index);
    // A copy of a board item on the page shown, selected; null when none was
    // placed at once (media through the download queue come later).
    // actionType is an eItemActionType.
    virtual OvGraphicsItem *duplicateItem(OvItem *item, bool throughQueue, int actionType);
    // A new palette in which the user defines an item action, over the
    // board and hidden; it replaces (and deletes) the one made before.
    virtual OvCreateLinkPalette *createLinkPalette();
    // Puts a finished shape back into point-by-point creation.
    virtual void returnToCreationMode(QGraphicsItem *item);

    // The board's group button and its two texts.
    virtual QAbstractButton *groupButton() const;
    virtual QString groupButtonText() const;
    virtual QString ungroupButtonText() const;

    // Disables the board, or enables it again, while an import runs.
    virtual void setDisabled(bool disabled);
    // A new page at index of the document the board shows: the page strip
    // shows its thumbnail, the page counter and buttons count it.
    virtual void insertThumbPage(int index);

    // The application's main window, the parent of the dialogs lower levels
    // open; null without one.
    virtual QWidget *mainWindow() const;
    // The first node selected in the documents tree of documents mode;
    // invalid when none.
    virtual QModelIndex firstSelectedTreeIndex() const;
    // The main window's action that shows and hides the on-screen keyboard,
    // null without one, and whether the keyboard is shown.
    virtual QAction *virtualKeyboardAction() const;
    virtual bool isKeyboardActive() const;
    // While the user wants it (App/AutoShowKeyboard), switches the on-screen
    // keyboard on or off through that action, unless it is so already: as a
    // text field or text item starts or ends being typed into.
    void autoShowKeyboard(bool show);
    // The main window's polygon action, null without one: a shape taken
    // back into creation checks it.
    virtual QAction *polygonAction() const;

    // The application: the one undo stack every page change is pushed to.
    virtual QUndoStack *undoStack() const;
    // Split users minus one (0 to 3).
    virtual int splitMode() const;
    // The user (0 to splitMode()) whose strip of the primary screen holds
    // x + offset; the page scene passes half the screen's width, its
    // coordinates being centred on the page.
    int userIndexAt(qreal x, qreal offset) const;
    static int userIndexAt(qreal x, qreal offset, int splitMode);
    // The user of the page's x: the one whose column of the control view
    // shows it when the control view shows that page, so that the page and
    // the board agree on the columns after zoom and scrolling; else the
    // strips of the primary screen laid over the page's centre. x 0 is user
    // 0's.
    int userIndexAtSceneX(const QGraphicsScene *scene, qreal x) const;
    virtual bool isPresentationMode() const;
    // Whether a display screen shows the page to the audience.
    virtual bool hasDisplayScreen() const;
    // Where the control view was last scrolled to.
    virtual QPoint controlViewScroll() const;
    // The height of the board toolbar.
    virtual int toolBarHeight() const;

    // A status message of the current mode.
    virtual void showMessage(const QString &message, bool showSpinningWheel = false);
    // A warning box; false when there is no window to show it over.
    virtual bool warning(const QString &title, const QString &text);
    // Asks for the name of a new document whose name its folder already
    // holds (existingNames): the chosen name, trimmed, in chosen; false when
    // the user cancels or there is no documents mode to ask in.
    virtual bool chooseDocumentName(const QString &name, const QStringList &existingNames, QString &chosen);
    // The window of the download queue over the application, shown while
    // the user waits for a download.
    virtual void setDownloadWindowShown(bool shown);
    // The board's tab of running downloads, shown while the queue works.
    virtual void setDownloadsTabShown(bool shown);
    // Switches the application to web mode (or, with the system browser
    // configured, to desktop mode).
    virtual void showInternet();
    // Opens a web page in web mode.
    virtual void loadUrl(const QString &url);
    // Started with "-v" (or another of its verbose arguments): exporters
    // then keep their intermediate files for inspection.
    virtual bool isVerbose() const;

signals:
    // The board shows another page scene.
    void activeSceneChanged();
    // The board took another document (its first page follows).
    void documentSet(OvDocumentProxy *document);
    // The board's zoom changed; item controls keep their size on the screen.
    void zoomChanged(qreal zoom);
    // A press on the control view hit no item of the page.
    void clickOnBoard();
    // An input device pressed on the page shown, in the column of that user.
    void pagePressed(int user);
    // The page shown got another background (colour or grid).
    void backgroundChanged();
    // A download of the application's queue ended, whoever asked for it.
    void downloadFinished(bool success, sDownloadFileDesc request, QByteArray data);
};
