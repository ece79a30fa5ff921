#pragma once

#include <QSizeF>

// Items whose selection frame changes their size rather than their scale.
class OvResizableGraphicsItem
{
public:
    virtual ~OvResizableGraphicsItem() = default;

    virtual void resize(qreal width, qreal height) = 0;
    virtual void resize(const QSizeF &size) { resize(size.width(), size.height()); }
    virtual QSizeF size() const = 0;
};
