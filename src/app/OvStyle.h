#pragma once

#include <QProxyStyle>

// The application style: the toolkit's Fusion style with item texts of its
// own: a disabled text is drawn twice at the same place, first in the pen's
// colour darkened to half, then in the pen's colour, so the light captions of
// the toolbars keep their colour when their action is disabled.
class OvStyle : public QProxyStyle
{
    Q_OBJECT

public:
    OvStyle();

    void drawItemText(QPainter *painter, const QRect &rectangle, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};
