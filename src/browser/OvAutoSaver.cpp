/*
 * Each reported change restarts the quiet timer; once the longest wait is over, the next change
 * saves at once, and both ways meet in saveIfNecessary.
 */
#include "browser/OvAutoSaver.h"

#include <QMetaObject>
#include <QTimerEvent>
#include <QtDebug>

OvAutoSaver::OvAutoSaver(QObject *parent)
    : QObject(parent)
{
}

OvAutoSaver::~OvAutoSaver()
{
    if (mTimer.isActive())
        qWarning() << "AutoSaver: still active when destroyed, changes not saved.";
}

void OvAutoSaver::changeOccurred()
{
    if (!mFirstChange.isValid())
        mFirstChange.start();
    if (mFirstChange.elapsed() > longestWaitMs)
        saveIfNecessary();
    else
        mTimer.start(quietMs, this);
}

void OvAutoSaver::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == mTimer.timerId())
        saveIfNecessary();
    else
        QObject::timerEvent(event);
}

void OvAutoSaver::saveIfNecessary()
{
    if (!mTimer.isActive())
        return;
    // Both are cleared before save() runs, so that a change reported from inside it starts a fresh
    // wait instead of being lost.
    mTimer.stop();
    mFirstChange.invalidate();
    if (!QMetaObject::invokeMethod(parent(), "save", Qt::DirectConnection))
        qWarning() << "AutoSaver: error invoking slot save() on parent";
}
