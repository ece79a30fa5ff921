#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The program's shared resources: the board's cursor of each stylus tool,
// built once from the compiled-in pictures, and the fonts of the
// customization folder, registered at creation. Not done yet: the rotate
// and draw-along-ruler cursors.
class OvResources : public QObject
{
    Q_OBJECT

public:
    // Created on first use, as a child of the application object.
    static OvResources *resources();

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

    // The family names of the registered customization fonts.
    QStringList customFontList() const { return mCustomFontList; }

private:
    explicit OvResources(QObject *parent);

    static QPointer<OvResources> sInstance;
    QStringList mCustomFontList;
};
