/*
 * Builds the shared cursors and registers the custom fonts when the single instance is created,
 * and makes turned resize cursors on demand. The instance hangs on the application object and is
 * tracked by a guarded pointer, so whichever of destroy() and the application deletes it, the
 * pointer becomes null.
 */
#include "palettes/OvResources.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <QTransform>

namespace {

// A frame turned by the user passes through any angle: the cursors of so
// many are not kept.
const int keptResizeCursors = 64;

} // namespace

QPointer<OvResources> OvResources::sInstance;

OvResources *OvResources::resources()
{
    if (!sInstance)
        sInstance = new OvResources(QCoreApplication::instance());
    return sInstance;
}

void OvResources::destroy()
{
    delete sInstance;
}

// The two numbers after a picture are the cursor's hot spot in pixels from the top left corner, so
// a changed picture may need new ones.
OvResources::OvResources(QObject *parent)
    : QObject(parent)
    , penCursor(Qt::CrossCursor)
    , eraserCursor(QPixmap(QStringLiteral(":/images/cursors/eraser.png")), 21, 21)
    , markerCursor(QPixmap(QStringLiteral(":/images/cursors/marker.png")), 3, 30)
    , pointerCursor(QPixmap(QStringLiteral(":/images/cursors/laser.png")), 2, 1)
    , handCursor(Qt::OpenHandCursor)
    , zoomInCursor(QPixmap(QStringLiteral(":/images/cursors/zoomIn.png")), 9, 9)
    , zoomOutCursor(QPixmap(QStringLiteral(":/images/cursors/zoomOut.png")), 9, 9)
    , arrowCursor(Qt::ArrowCursor)
    , playCursor(QPixmap(QStringLiteral(":/images/cursors/play.png")), 6, 1)
    , textCursor(Qt::ArrowCursor)
    , richTextCursor(Qt::ArrowCursor)
    , rotateCursor(QPixmap(QStringLiteral(":/images/cursors/rotate.png")), 16, 16)
    , drawLineRulerCursor(QPixmap(QStringLiteral(":/images/cursors/drawRulerLine.png")), 3, 12)
{
    // A file that is no font registers nothing and adds no family.
    const QStringList files =
        OvFileSystemUtils::allFiles(OvSettings::applicationCustomizationFontsDirectory(), true);
    for (const QString &file : files) {
        // The id is -1 when registration fails. One font file may hold several families, hence the
        // list appended here.
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0)
            mCustomFontList << QFontDatabase::applicationFontFamilies(id);
    }
}

QCursor OvResources::resizeCursor(qreal angle)
{
    const auto kept = mResizeCursors.constFind(angle);
    if (kept != mResizeCursors.constEnd())
        return *kept;
    // The whole table is emptied rather than one entry: with 64 angles kept, a 65th clears them
    // and becomes the only one. Angles are compared as given, so 90 and 450 take two entries.
    if (mResizeCursors.size() >= keptResizeCursors)
        mResizeCursors.clear();
    const QPixmap picture(QStringLiteral(":/images/cursors/resize.png"));
    QTransform turn;
    turn.rotate(angle);
    const QCursor cursor(picture.transformed(turn, Qt::SmoothTransformation), picture.width() / 2,
                         picture.height() / 2);
    mResizeCursors.insert(angle, cursor);
    return cursor;
}
