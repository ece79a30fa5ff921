#include "desktop/podcast/OvPublishingResult.h"

#include "app/OvApplication.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void OvPublishingResult::show(const QString &message)
{
    QWidget *cover = QApplication::activeModalWidget();
    if (!cover) {
        OvApplication::showMessage(message);
        return;
    }
    // Owned by the application: it must outlive the dialog it waits for.
    new OvPublishingResult(message, cover);
}

OvPublishingResult::OvPublishingResult(const QString &message, QWidget *cover)
    : QObject(QCoreApplication::instance())
    , mMessage(message)
    , mCover(cover)
{
    cover->installEventFilter(this);
    connect(cover, &QObject::destroyed, this, &OvPublishingResult::coverGone);
}

bool OvPublishingResult::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mCover && event->type() == QEvent::Hide)
        coverGone();
    return false;
}

void OvPublishingResult::coverGone()
{
    if (mCover) {
        mCover->removeEventFilter(this);
        disconnect(mCover, nullptr, this, nullptr);
    }
    mCover = nullptr;
    // Once the dialog's own loop has ended; another dialog may follow it.
    QTimer::singleShot(0, this, [this] {
        show(mMessage);
        deleteLater();
    });
}
