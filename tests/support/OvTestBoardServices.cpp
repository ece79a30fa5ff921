/*
 * Answers the board's calls in tests from the settings and from fields the test sets, and records
 * requests in lists the test reads afterwards. Zoom and cache state are stored before their signal
 * goes out, so a slot reading them back sees the new value. Page sizes are dropped while no scene
 * is set.
 */
#include "OvTestBoardServices.h"

#include "app/OvSettings.h"
#include "palettes/OvCreateLinkPalette.h"
#include "web/OvGraphicsWidgetItem.h"

QColor OvTestBoardServices::penColorOnDarkBackground(int) const
{
    // The side is ignored: every split user gets the same ink.
    return OvSettings::settings()->penColor(true);
}

QColor OvTestBoardServices::penColorOnLightBackground(int) const
{
    return OvSettings::settings()->penColor(false);
}

QColor OvTestBoardServices::markerColorOnDarkBackground(int) const
{
    return OvSettings::settings()->markerColor(true);
}

QColor OvTestBoardServices::markerColorOnLightBackground(int) const
{
    return OvSettings::settings()->markerColor(false);
}

void OvTestBoardServices::applyPageSize(const QSize &size)
{
    if (scene)
        scene->setNominalSize(size);
}

void OvTestBoardServices::setCacheEnabled(bool enabled)
{
    mCacheEnabled = enabled;
    if (enabled)
        emit cacheEnabled();
    else
        emit cacheDisabled();
}

void OvTestBoardServices::moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item)
{
    if (item)
        item->remove(false);
}

void OvTestBoardServices::showMessage(const QString &message, bool showSpinningWheel)
{
    messages << message;
    spinningWheels << showSpinningWheel;
}

bool OvTestBoardServices::warning(const QString &title, const QString &text)
{
    warnings << title << text;
    // Answers at once, so no box holds up the test.
    return true;
}

void OvTestBoardServices::setCurrentZoom(qreal zoom)
{
    mCurrentZoom = zoom;
    emit zoomChanged(zoom);
}

OvGraphicsItem *OvTestBoardServices::duplicateItem(OvItem *item, bool throughQueue, int actionType)
{
    duplicated << item;
    duplicateArguments << qMakePair(throughQueue, actionType);
    return nullptr;
}

OvCreateLinkPalette *OvTestBoardServices::createLinkPalette()
{
    // The QPointer is null if the container already deleted the palette, so nothing is deleted
    // twice.
    delete linkPalette;
    linkPalette = new OvCreateLinkPalette(container);
    return linkPalette;
}
