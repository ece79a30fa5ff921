#pragma once

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The program's shared resources: the board's cursor of each stylus tool
// and those of rotating and of drawing along a ruler, built once from the
// compiled-in pictures, and the fonts of the customization folder and its
// sub-folders, registered at creation.
class OvResources : public QObject
{
    Q_OBJECT

public:
    // Created on first use, as a child of the application object.
    static OvResources *resources();
    // Deletes the resources; the next call of resources() builds them again.
    static void destroy();

    // One cursor per stylus tool.
    QCursor penCursor;
    QCursor eraserCursor;
    QCursor markerCursor;
    QCursor pointerCursor;
    QCursor handCursor;
    QCursor zoomInCursor;
    QCursor zoomOutCursor;
    QCursor arrowCursor;
    QCursor playCursor;
    QCursor textCursor;
    QCursor richTextCursor;
    // Turning items and drawing tools; drawing along the ruler-type tools.
    QCursor rotateCursor;
    QCursor drawLineRulerCursor;

    // The resize cursor turned by angle degrees (counter-clockwise for
    // negative angles, as QTransform::rotate), its hot spot where the
    // unturned picture has its middle. Selection frames are made by the
    // thousand at the same few angles: each angle's cursor is made once.
    QCursor resizeCursor(qreal angle);

    // The family names of the registered customization fonts.
    QStringList customFontList() const { return mCustomFontList; }

private:
    explicit OvResources(QObject *parent);

    static QPointer<OvResources> sInstance;
    QStringList mCustomFontList;
    QHash<qreal, QCursor> mResizeCursors;
};
