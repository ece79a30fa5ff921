#pragma once

#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

class OvCreateLinkPalette;
class OvItem;

// The one stand-in of the board and the application in tests: a test sets
// what it answers and reads what it was asked. Like the program's board it
// takes page sizes to its page, shows the ink colours of the settings,
// takes tool widgets off their page and makes create-link palettes over its
// container; it copies no items.
class OvTestBoardServices : public OvBoardServices
{
    Q_OBJECT

public:
    OvGraphicsScene *activeScene() const override { return scene; }
    int activeSceneIndex() const override { return sceneIndex; }
    OvDocumentProxy *selectedDocument() const override { return document; }
    QGraphicsView *controlView() const override { return control; }
    QGraphicsView *displayView() const override { return display; }
    QWidget *controlContainer() const override { return container; }

    qreal systemScaleFactor() const override { return mSystemScaleFactor; }
    qreal currentZoom() const override { return mCurrentZoom; }
    void setSystemScaleFactor(qreal factor) { mSystemScaleFactor = factor; }
    // Announced as the board announces its zoom.
    void setCurrentZoom(qreal zoom);

    QColor penColorOnDarkBackground(int side) const override;
    QColor penColorOnLightBackground(int side) const override;
    QColor markerColorOnDarkBackground(int side) const override;
    QColor markerColorOnLightBackground(int side) const override;

    void applyPageSize(const QSize &size) override;
    void setCacheEnabled(bool enabled) override;
    bool isCacheEnabled() const { return mCacheEnabled; }
    void notifyPageChanged() override { emit pageChanged(); }
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item) override;
    QStringList widgetInlineJavaScripts() const override { return inlineScripts; }
    QNetworkAccessManager *networkAccessManager() const override { return accessManager; }
    int libraryElementKind(const QString &filePath) const override { return libraryKinds.value(filePath, -1); }

    // Each page move is recorded as "first", "last", "previous", "next" or
    // "activate <index>".
    void firstScene() override { pageMoves << QStringLiteral("first"); }
    void lastScene() override { pageMoves << QStringLiteral("last"); }
    void previousScene() override { pageMoves << QStringLiteral("previous"); }
    void nextScene() override { pageMoves << QStringLiteral("next"); }
    void activateScene(int index) override { pageMoves << QStringLiteral("activate %1").arg(index); }
    OvGraphicsItem *duplicateItem(OvItem *item, bool throughQueue, int actionType) override;
    OvCreateLinkPalette *createLinkPalette() override;
    void returnToCreationMode(QGraphicsItem *item) override { returnedToCreation << item; }

    QAbstractButton *groupButton() const override { return button; }
    QString groupButtonText() const override { return QStringLiteral("Group"); }
    QString ungroupButtonText() const override { return QStringLiteral("Ungroup"); }

    void setDisabled(bool disabled) override { disabledStates << disabled; }
    void insertThumbPage(int index) override { insertedThumbPages << index; }
    QWidget *mainWindow() const override { return window; }
    QModelIndex firstSelectedTreeIndex() const override { return selectedTreeIndex; }
    QAction *virtualKeyboardAction() const override { return keyboardAction; }
    QAction *polygonAction() const override { return polygon; }
    bool isKeyboardActive() const override { return keyboardActive; }

    QUndoStack *undoStack() const override { return stack; }
    int splitMode() const override { return split; }
    bool isPresentationMode() const override { return presentation; }
    bool hasDisplayScreen() const override { return displayScreen; }
    QPoint controlViewScroll() const override { return scroll; }
    int toolBarHeight() const override { return toolBar; }

    void showMessage(const QString &message, bool showSpinningWheel = false) override;
    bool warning(const QString &title, const QString &text) override;
    // Answers with documentName (trimmed), or cancels while it is empty.
    bool chooseDocumentName(const QString &name, const QStringList &, QString &chosen) override
    {
        askedDocumentNames << name;
        chosen = documentName.trimmed();
        return !chosen.isEmpty();
    }
    void setDownloadWindowShown(bool shown) override { downloadWindowStates << shown; }
    void setDownloadsTabShown(bool shown) override { downloadsTabStates << shown; }
    void showInternet() override { ++internetShown; }
    void loadUrl(const QString &url) override { loadedUrls << url; }
    bool isVerbose() const override { return verbose; }
    void downloadUrl(const QUrl &url, const QPointF &position, const QSize &size, bool isBackground) override
    {
        placed << PlacedUrl{url, position, size, isBackground};
    }

    // Queued, not fetched: ids count from 1.
    int queueDownload(const sDownloadFileDesc &request) override
    {
        queued << request;
        return queued.size();
    }
    QList<sDownloadFileDesc> queued;

    // Each address handed to the board to put on its page.
    struct PlacedUrl
    {
        QUrl url;
        QPointF position;
        QSize size;
        bool isBackground = false;
    };
    QList<PlacedUrl> placed;

    QPointer<OvGraphicsScene> scene;
    int sceneIndex = -1;
    OvDocumentProxy *document = nullptr;
    QGraphicsView *control = nullptr;
    QGraphicsView *display = nullptr;
    QWidget *container = nullptr;
    QAbstractButton *button = nullptr;
    QWidget *window = nullptr;
    QPersistentModelIndex selectedTreeIndex;
    QAction *keyboardAction = nullptr;
    QAction *polygon = nullptr;
    bool keyboardActive = false;
    QUndoStack *stack = nullptr;
    int split = 0;
    bool presentation = false;
    bool displayScreen = false;
    QPoint scroll;
    int toolBar = 0;
    QStringList inlineScripts;
    // Not owned; widget pages keep their own manager while null.
    QNetworkAccessManager *accessManager = nullptr;
    // The library's elements: the kind of each by its file.
    QMap<QString, int> libraryKinds;

    QStringList messages;
    QString documentName;
    QStringList askedDocumentNames;
    QList<bool> spinningWheels;
    // Title and text of each warning, one after the other.
    QStringList warnings;
    QStringList loadedUrls;
    QList<bool> downloadWindowStates;
    QList<bool> downloadsTabStates;
    bool verbose = false;
    int internetShown = 0;
    QStringList pageMoves;
    // The items asked to be duplicated, with the queue flag and action type of each.
    QList<OvItem *> duplicated;
    QList<QPair<bool, int>> duplicateArguments;
    QList<QGraphicsItem *> returnedToCreation;
    // The last palette made; deleted by the next one or with the container.
    QPointer<OvCreateLinkPalette> linkPalette;
    // Each disabling (true) and enabling (false) of the board, in order.
    QList<bool> disabledStates;
    QList<int> insertedThumbPages;

signals:
    void cacheEnabled();
    void cacheDisabled();
    void pageChanged();

private:
    qreal mSystemScaleFactor = 1.0;
    qreal mCurrentZoom = 1.0;
    bool mCacheEnabled = false;
};
