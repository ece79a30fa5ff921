/*
 * Declares the board code's way to reach the rest of the program without depending on the
 * application's own classes. Callers work with the OvBoardServices base type, and every function
 * here besides the constructor overrides one of that interface. The object keeps little state of
 * its own: a guarded pointer to the board controller and a list of widget scripts that is filled
 * on first use and then kept.
 */
#pragma once

#include "board/OvBoardServices.h"

#include <QPointer>

class OvBoardController;

// The board services of the running program: the board part answered by the
// board controller the application made, the application part by the
// application, its controller, main window and web controller, each as long
// as it exists.
class OvApplicationBoardServices : public OvBoardServices
{
    Q_OBJECT

public:
    explicit OvApplicationBoardServices(OvBoardController *board, QObject *parent = nullptr);

    OvGraphicsScene *activeScene() const override;
    int activeSceneIndex() const override;
    OvDocumentProxy *selectedDocument() const override;
    QGraphicsView *controlView() const override;
    QGraphicsView *displayView() const override;
    QWidget *controlContainer() const override;
    qreal systemScaleFactor() const override;
    qreal currentZoom() const override;
    QColor penColorOnDarkBackground(int side) const override;
    QColor penColorOnLightBackground(int side) const override;
    QColor markerColorOnDarkBackground(int side) const override;
    QColor markerColorOnLightBackground(int side) const override;
    // One call carries the colours for both backgrounds, so the values read by the separate dark
    // and light getters above are replaced as a pair.
    void setPenColors(int side, const QColor &onDarkBackground, const QColor &onLightBackground) override;
    void setMarkerColors(int side, const QColor &onDarkBackground, const QColor &onLightBackground) override;
    void zoomBoard(qreal factor, const QPointF &scenePoint) override;
    void handScroll(qreal dx, qreal dy) override;
    void centerOn(const QPointF &scenePoint) override;
    void downloadUrl(const QUrl &url, const QPointF &position, const QSize &size, bool isBackground) override;
    void displayMetadata(const QMap<QString, QString> &metadata) override;
    QUrl pageThumbnailUrl(int pageIndex) const override;
    int queueDownload(const sDownloadFileDesc &request) override;
    void applyPageSize(const QSize &size) override;
    void setCacheEnabled(bool enabled) override;
    void notifyPageChanged() override;
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item) override;
    // Const for its callers although the first call fills the list below, which is why that list
    // and its flag are mutable.
    QStringList widgetInlineJavaScripts() const override;
    QNetworkAccessManager *networkAccessManager() const override;
    int libraryElementKind(const QString &filePath) const override;
    void firstScene() override;
    void lastScene() override;
    void previousScene() override;
    void nextScene() override;
    void activateScene(int index) override;
    OvGraphicsItem *duplicateItem(OvItem *item, bool throughQueue, int actionType) override;
    OvCreateLinkPalette *createLinkPalette() override;
    QAbstractButton *groupButton() const override;
    QString groupButtonText() const override;
    QString ungroupButtonText() const override;

    void setDisabled(bool disabled) override;
    void insertThumbPage(int index) override;
    QWidget *mainWindow() const override;
    QModelIndex firstSelectedTreeIndex() const override;
    QAction *virtualKeyboardAction() const override;
    QAction *polygonAction() const override;
    void returnToCreationMode(QGraphicsItem *item) override;
    bool isKeyboardActive() const override;

    QUndoStack *undoStack() const override;
    int splitMode() const override;
    bool isPresentationMode() const override;
    bool hasDisplayScreen() const override;
    QPoint controlViewScroll() const override;
    int toolBarHeight() const override;
    // Default arguments are picked by the static type of the pointer used for the call, so a
    // default given in the interface has to be the same false as here, or the two ways of calling
    // would differ.
    void showMessage(const QString &message, bool showSpinningWheel = false) override;
    bool warning(const QString &title, const QString &text) override;
    // The name comes back through the last parameter, because the return value is already taken by
    // the bool.
    bool chooseDocumentName(const QString &name, const QStringList &existingNames, QString &chosen) override;
    void setDownloadWindowShown(bool shown) override;
    void setDownloadsTabShown(bool shown) override;
    void showInternet() override;
    void loadUrl(const QString &url) override;
    bool isVerbose() const override;

private:
    // Not owned. A QPointer becomes null by itself when the controller is destroyed, so a call
    // that arrives later can test it instead of following a dangling pointer.
    QPointer<OvBoardController> mBoard;
    // Read from the installation at the first widget of the run.
    mutable QStringList mWidgetInlineJavaScripts;
    // Kept apart from the list because an empty list is a valid result: without the flag, an
    // installation that has no scripts would be read again for each widget.
    mutable bool mWidgetInlineJavaScriptsRead = false;
};
