#pragma once

#include "teacherguide/iOvTGSaveData.h"

#include <QPointer>
#include <QStackedWidget>

class OvDraggableWeb;
class OvMediaWidget;
class OvTGAdaptableText;
class QHBoxLayout;
class QLabel;
class QMimeData;
class QTreeWidgetItem;
class QVBoxLayout;

// A media of the resources guide: a picture, a sound, a video, a web
// widget or a Flash animation stored in the document's teacherGuideObjects
// folder. In edition it waits for a local file to be dropped, stores a copy
// and shows it under a title field; it saves itself as a "media" element.
// In presentation it shows a stored media that can be dragged out.
class OvTGMediaWidget : public QStackedWidget, public iOvTGSaveData
{
    Q_OBJECT

public:
    static constexpr int mediaHeight = 150;

    // Edition: waits for a drop.
    explicit OvTGMediaWidget(QTreeWidgetItem *item, QWidget *parent = nullptr,
                             const char *name = "OvTGMediaWidget");
    // Presentation of a stored media (a path relative to the document).
    OvTGMediaWidget(const QString &relativePath, QTreeWidgetItem *item, QWidget *parent = nullptr,
                    bool forceFlash = false, const char *name = "OvTGMediaWidget");

    void loadElement(const QMap<QString, QString> &attributes);
    sTeacherGuideElement *saveData() override;
    OvTGMediaWidget *makeCopy();

    // Builds the display of the media path: stores the media first unless
    // it is a presentation or a stored element is being loaded.
    void createWorkWidget(bool forceFlash = false);
    void takeDroppedMedia(const QMimeData *data);
    // Removes the stored media from the document (only ever inside its
    // teacherGuideObjects folder).
    void deleteStoredMedia();

    QString mediaPath() const { return mMediaPath; }
    QString mediaType() const { return mMediaType; }
    QLabel *dropLabel() const { return mDropLabel; }
    OvTGAdaptableText *titleField() const { return mTitle; }
    QLabel *pictureLabel() const { return mPictureLabel; }
    OvMediaWidget *player() const { return mPlayer; }
    OvDraggableWeb *webView() const { return mWebView; }

signals:
    // The teacher stored a media or typed its title.
    void changed();

public slots:
    void onUpButton();
    void onDownButton();
    void onClose();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static QString documentFolder();
    void loadStartPage();

    QTreeWidgetItem *mItem;
    QLabel *mDropLabel = nullptr;
    QWidget *mWorkWidget = nullptr;
    QVBoxLayout *mLayout = nullptr;
    QHBoxLayout *mMediaLayout = nullptr;
    OvTGAdaptableText *mTitle = nullptr;
    QLabel *mPictureLabel = nullptr;
    OvMediaWidget *mPlayer = nullptr;
    OvDraggableWeb *mWebView = nullptr;
    QString mMediaPath;
    bool mIsPresentation = false;
    QString mMediaType;
    bool mIsInitializing = false;
};
