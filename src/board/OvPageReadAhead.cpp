#include "board/OvPageReadAhead.h"

#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QGuiApplication>

OvPageReadAhead::OvPageReadAhead(QObject *parent)
    : QObject(parent)
{
    // After the events already waiting: the paint that follows a turn may
    // not be the only thing the board has to do for it.
    mTimer.setSingleShot(true);
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &OvPageReadAhead::readAhead);
}

void OvPageReadAhead::pageShown(OvDocumentProxy *document, int index, int previousIndex)
{
    mDirection = previousIndex >= 0 && index < previousIndex ? -1 : 1;
    mDocument = document;
    mIndex = index;
    mPending = document != nullptr;
    mTimer.stop();
}

void OvPageReadAhead::boardPainted()
{
    if (mPending && !mTimer.isActive())
        mTimer.start();
}

void OvPageReadAhead::readAhead()
{
    // A stroke or a drag goes on: the next paint tries again.
    if (!mPending || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    mPending = false;
    const int next = mIndex + mDirection;
    if (!mDocument || next < 0 || next >= mDocument->pageCount())
        return;
    // Activated now, so that the turn does not pay for it.
    if (OvGraphicsScene *page = OvPersistenceManager::instance()->readDocumentSceneAhead(mDocument, next))
        page->holdActivation();
}
