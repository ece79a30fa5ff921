/*
 * Turns calls from a page's script into board downloads and drags: the shorter overloads fill in
 * zeros and end in the longest one, which passes the address on.
 */
#include "web/OvLibraryAPI.h"

#include "board/OvBoardServices.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

OvLibraryAPI::OvLibraryAPI(QWidget *dragSource)
    : QObject(dragSource)
    , mDragSource(dragSource)
{
}

void OvLibraryAPI::addObject(const QString &url, int width, int height, int x, int y, bool background)
{
    OvBoardServices::instance()->downloadUrl(QUrl(url), QPointF(x, y), QSize(width, height), background);
}

void OvLibraryAPI::addObject(const QString &url, int width, int height, int x, int y)
{
    addObject(url, width, height, x, y, false);
}

void OvLibraryAPI::addObject(const QString &url, int width, int height)
{
    addObject(url, width, height, 0, 0, false);
}

void OvLibraryAPI::addObject(const QString &url, int width)
{
    addObject(url, width, 0, 0, 0, false);
}

void OvLibraryAPI::addObject(const QString &url)
{
    addObject(url, 0, 0, 0, 0, false);
}

void OvLibraryAPI::startDrag(const QString &url)
{
    // Null once the view is gone.
    if (!mDragSource)
        return;
    auto *drag = new QDrag(mDragSource);
    auto *mimeData = new QMimeData;
    mimeData->setUrls({QUrl(url)});
    drag->setMimeData(mimeData);
    // The drag has taken over the MIME data; exec() returns once the drag has ended.
    drag->exec(Qt::CopyAction);
}

void OvLibraryAPI::addTool(const QString &url, int x, int y)
{
    // QSize() is invalid (-1 by -1), unlike the 0 by 0 that addObject() passes when called without
    // a size.
    OvBoardServices::instance()->downloadUrl(QUrl(url), QPointF(x, y), QSize(), false);
}

void OvLibraryAPI::addTool(const QString &url, int x)
{
    addTool(url, x, 0);
}

void OvLibraryAPI::addTool(const QString &url)
{
    addTool(url, 0, 0);
}
