#pragma once

#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// The one stand-in of the board and the application in tests: a test sets
// what it answers and reads what it was asked. Like the program's board it
// takes page sizes to its page, shows the ink colours of the settings and
// takes tool widgets off their page.
class OvTestBoardServices : public OvBoardServices
{
    Q_OBJECT

public:
    OvGraphicsScene *activeScene() const override { return scene; }
    OvDocumentProxy *selectedDocument() const override { return document; }
    QGraphicsView *controlView() const override { return control; }
    QGraphicsView *displayView() const override { return display; }
    QWidget *controlContainer() const override { return container; }

    qreal systemScaleFactor() const override { return mSystemScaleFactor; }
    qreal currentZoom() const override { return mCurrentZoom; }
    void setSystemScaleFactor(qreal factor) { mSystemScaleFactor = factor; }
    void setCurrentZoom(qreal zoom) { mCurrentZoom = zoom; }

    QColor penColorOnDarkBackground(int side) const override;
    QColor penColorOnLightBackground(int side) const override;
    QColor markerColorOnDarkBackground(int side) const override;
    QColor markerColorOnLightBackground(int side) const override;

    void applyPageSize(const QSize &size) override;
    void setCacheEnabled(bool enabled) override;
    bool isCacheEnabled() const { return mCacheEnabled; }
    void notifyPageChanged() override { emit pageChanged(); }
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item) override;

    QAbstractButton *groupButton() const override { return button; }
    QString groupButtonText() const override { return QStringLiteral("Group"); }
    QString ungroupButtonText() const override { return QStringLiteral("Ungroup"); }

    void setDisabled(bool disabled) override { disabledStates << disabled; }
    void insertThumbPage(int index) override { insertedThumbPages << index; }
    QWidget *mainWindow() const override { return window; }
    QModelIndex firstSelectedTreeIndex() const override { return selectedTreeIndex; }

    QUndoStack *undoStack() const override { return stack; }
    int splitMode() const override { return split; }
    bool isPresentationMode() const override { return presentation; }
    QPoint controlViewScroll() const override { return scroll; }
    int toolBarHeight() const override { return toolBar; }

    void showMessage(const QString &message, bool showSpinningWheel = false) override;
    bool warning(const QString &title, const QString &text) override;
    void loadUrl(const QString &url) override { loadedUrls << url; }

    QPointer<OvGraphicsScene> scene;
    OvDocumentProxy *document = nullptr;
    QGraphicsView *control = nullptr;
    QGraphicsView *display = nullptr;
    QWidget *container = nullptr;
    QAbstractButton *button = nullptr;
    QWidget *window = nullptr;
    QPersistentModelIndex selectedTreeIndex;
    QUndoStack *stack = nullptr;
    int split = 0;
    bool presentation = false;
    QPoint scroll;
    int toolBar = 0;

    QStringList messages;
    QList<bool> spinningWheels;
    // Title and text of each warning, one after the other.
    QStringList warnings;
    QStringList loadedUrls;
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
