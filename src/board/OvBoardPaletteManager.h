#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QUrl>

#include "app/OvApplicationController.h"

class QWidget;
class OvBoardController;
class OvDockPalette;
class OvFeaturesWidget;
class OvSplitModePalette;

// Places the palettes of the board. Not done yet: the stylus, drawing and
// other floating palettes, their layout per mode and per split user, and the
// palette that adds a captured picture; there are the right dock, the
// split-mode palette and the library page.
class OvBoardPaletteManager : public QObject
{
    Q_OBJECT

public:
    OvBoardPaletteManager(QWidget *container, OvBoardController *controller);

    void notifyDocumentControllerReady();
    OvDockPalette *rightPalette() const { return mRightPalette; }
    OvSplitModePalette *splitModePalette() const { return mSplitModePalette; }
    OvFeaturesWidget *featuresWidget() const { return mFeaturesWidget; }

    // The split users beside user 0 that have palettes of their own (0 to 3).
    // Not done yet: the added users' stylus and drawing palettes themselves.
    int userPaletteCount() const { return mUserPaletteCount; }
    void addUserPalettes(int count);
    void removeUserPalettes(int count);
    // Gives each user of split mode (-1 for the single user, else users
    // minus one) a fresh pen.
    void applySplitMode(int splitMode);

public slots:
    virtual void addItem(const QPixmap &pixmap, const QPointF &position, qreal scaleFactor, const QUrl &sourceUrl);
    void slot_changeMainMode(OvApplicationController::MainMode mode);
    void slot_changeDesktopMode(bool desktopMode);

signals:
    void connectToDocController();
    void imageCaptured(const QPixmap &pixmap, bool pageMode);

private:
    OvDockPalette *mRightPalette;
    OvSplitModePalette *mSplitModePalette;
    OvFeaturesWidget *mFeaturesWidget;
    int mUserPaletteCount = 0;
};
