/*
 * Keeps a parsed copy of a stored list of colour names, so that readers get ready colours with the
 * shared alpha applied. The stored list and the copy run in parallel by index, and setColor
 * changes both. Changing the alpha touches the copy alone.
 */
#include "OvColorListSetting.h"

#include <QStringList>

#include "app/OvSettings.h"

OvColorListSetting::OvColorListSetting(OvSettings *owner, const QString &domain,
                                       const QString &key, const QVariant &defaultValue,
                                       qreal alpha)
    : OvSetting(owner, domain, key, defaultValue)
    , mAlpha(alpha)
{
    parseColors();
}

void OvColorListSetting::parseColors()
{
    // A name the toolkit cannot parse keeps its place as an invalid colour,
    // so positions in the palette always match positions in the stored list.
    const QStringList names = get().toStringList();
    for (const QString &name : names) {
        QColor color(name);
        color.setAlphaF(mAlpha);
        mColors.append(color);
    }
}

QVariant OvColorListSetting::reset()
{
    OvSetting::reset();
    // Cleared first because parseColors only appends; otherwise the old colours would stay in
    // front.
    mColors.clear();
    parseColors();
    mOwner->colorChanged();
    return defaultValue;
}

QList<QColor> OvColorListSetting::colors() const
{
    return mColors;
}

void OvColorListSetting::setColor(int index, const QColor &color)
{
    QStringList names = get().toStringList();
    // An index outside either list is ignored, so neither list ever grows here.
    if (index < 0 || index >= names.size() || index >= mColors.size())
        return;
    // name() gives the form #rrggbb, so an alpha carried by the given colour is dropped and mAlpha
    // takes its place.
    names[index] = color.name();
    QColor withAlpha(color);
    withAlpha.setAlphaF(mAlpha);
    mColors[index] = withAlpha;
    set(names);
}

void OvColorListSetting::setAlpha(qreal alpha)
{
    mAlpha = alpha;
    for (QColor &color : mColors)
        color.setAlphaF(alpha);
    mOwner->colorChanged();
}

qreal OvColorListSetting::alpha() const
{
    return mAlpha;
}
