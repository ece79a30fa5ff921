#pragma once

#include <QColor>
#include <QList>

#include "app/OvSetting.h"

// A colour palette kept as a list of colour names. The parsed colours carry
// one alpha shared by the whole list; the alpha itself is not stored.
class OvColorListSetting : public OvSetting
{
    Q_OBJECT

public:
    OvColorListSetting(OvSettings *owner, const QString &domain, const QString &key,
                       const QVariant &defaultValue, qreal alpha = 1.0);

    QVariant reset() override;

    QList<QColor> colors() const;
    void setColor(int index, const QColor &color);
    void setAlpha(qreal alpha);
    qreal alpha() const;

private:
    void parseColors();

    QList<QColor> mColors;
    qreal mAlpha;
};
