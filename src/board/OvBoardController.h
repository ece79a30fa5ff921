#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class OvGraphicsScene;
class OvGraphicsWidgetItem;
class OvDocumentProxy;
class OvMainWindow;

// The interactive board. Not done yet: views, pages, palettes, toolbar and
// the split users' own colour choices; only the scale, zoom and ink colours.
class OvBoardController : public QObject
{
    Q_OBJECT

public:
    explicit OvBoardController(OvMainWindow *mainWindow);

    // The board's screen scale factor times the zoom is the control view's
    // horizontal scale; ink widths are divided by both.
    qreal systemScaleFactor() const { return mSystemScaleFactor; }
    qreal currentZoom() const { return mCurrentZoom; }
    // Set by the board views as they scale.
    void setSystemScaleFactor(qreal factor);
    void setCurrentZoom(qreal zoom);

    // The current ink colours of split user side (0 to 3) for dark and light pages.
    QColor penColorOnDarkBackground(int side) const;
    QColor penColorOnLightBackground(int side) const;
    QColor markerColorOnDarkBackground(int side) const;
    QColor markerColorOnLightBackground(int side) const;

    // The page scene the board shows; null while no document is open.
    OvGraphicsScene *activeScene() const;
    // Makes a tool window of a widget item that may not be page content; the
    // item leaves its page without undo step. Not done yet: the tool window.
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item);
    // The colour of the same place in the other background's list of the
    // tool ('p' pen, 'm' marker), or the inverse colour when neither list
    // holds it.
    static QColor inferOpposite(const QColor &color, char tool);

    // The document shown on the board. Not done yet: the board shows no
    // document, so this is null.
    OvDocumentProxy *selectedDocument() const { return nullptr; }

    // The two texts of the board's group button.
    const QString groupButtonText;
    const QString ungroupButtonText;

signals:
    void activeSceneChanged();

private:
    QPointer<OvGraphicsScene> mActiveScene;
    qreal mSystemScaleFactor = 1.0;
    qreal mCurrentZoom = 1.0;
};
