#pragma once

#include "library/OvFeature.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QTreeWidget;
class OvDraggableThumbnail;
class OvFeatureItemButton;
class OvFeaturesController;

// The library's page of one element, or one result of the library search:
// its picture large, what is known of it, and what can be done with it: put
// it on the page, make a picture the page's background or the background
// of every page (a click sets it, holding the button opens the
// dispositions), or fetch a web result into the library.
class OvFeatureProperties : public QWidget
{
    Q_OBJECT

public:
    // A press held longer than this opens the dispositions instead.
    static constexpr int clickMilliseconds = 900;
    static constexpr int holdMilliseconds = 1000;

    OvFeatureProperties(QWidget *parent, const char *name = "OvFeatureProperties");

    void showElement(const OvFeature &element);
    // The element shown; the empty element before the first.
    OvFeature currentElement() const { return mElement; }
    // The picture at full size, and the picture shown (at most 400 wide).
    void setOrigPixmap(const QPixmap &pixmap);
    void setThumbnail(const QPixmap &pixmap);
    void adaptSize();
    void populateMetadata();

    OvFeatureItemButton *addToPageButton() const { return mAddToPageButton; }
    OvFeatureItemButton *setAsBackgroundButton() const { return mSetAsBackgroundButton; }
    OvFeatureItemButton *setAsDefaultBackgroundButton() const { return mSetAsDefaultBackgroundButton; }
    OvFeatureItemButton *addToLibraryButton() const { return mAddToLibraryButton; }
    QTreeWidget *informations() const { return mInformations; }
    OvDraggableThumbnail *thumbnail() const { return mThumbnail; }

public slots:
    void onAddToPage();
    void onAddToLib();
    void setAsBackgroundPressed();
    void setAsBackgroundReleased();
    void setAsDefaultBackgroundPressed();
    void setAsDefaultBackgroundReleased();
    void onSetAsBackground();
    void onSetAsDefaultBackground();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Press
    {
        QElapsedTimer since;
        // Held this long, the press opens the dispositions by itself.
        QTimer hold;
        bool pending = false;
    };

    OvFeaturesController *controller() const;
    // A click (released soon) runs the action, a hold opens the palette of
    // dispositions for the page or for every page.
    void released(Press &press, void (OvFeatureProperties::*action)(), bool forEveryPage);

    OvDraggableThumbnail *mThumbnail;
    OvFeatureItemButton *mAddToPageButton;
    OvFeatureItemButton *mSetAsBackgroundButton;
    OvFeatureItemButton *mSetAsDefaultBackgroundButton;
    OvFeatureItemButton *mAddToLibraryButton;
    QTreeWidget *mInformations;
    OvFeature mElement;
    QPixmap mOriginalPixmap;
    Press mBackgroundPress;
    Press mDefaultBackgroundPress;
};
