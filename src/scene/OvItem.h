#pragma once

#include <QUrl>
#include <QUuid>

class OvGraphicsScene;

// What every board item and the page scene itself have in common: an identity,
// a rendering quality, the place the content came from, and copying.
class OvItem
{
public:
    enum RenderingQuality { RenderingQualityNormal = 0, RenderingQualityHigh = 1 };

    OvItem() = default;
    virtual ~OvItem() = default;

    virtual QUuid uuid() const { return mUuid; }
    virtual void setUuid(const QUuid &uuid) { mUuid = uuid; }

    virtual int renderingQuality() const { return mRenderingQuality; }
    virtual void setRenderingQuality(int quality) { mRenderingQuality = quality; }

    // A new, independent copy; each item class says what it carries over.
    virtual OvItem *deepCopy() const = 0;
    virtual void copyItemParameters(OvItem *copy) const = 0;

    // The page scene the item lies in; null for anything else.
    virtual OvGraphicsScene *scene() { return nullptr; }

    virtual QUrl sourceUrl() const { return mSourceUrl; }
    virtual void setSourceUrl(const QUrl &url) { mSourceUrl = url; }

private:
    QUuid mUuid;
    int mRenderingQuality = RenderingQualityNormal;
    QUrl mSourceUrl;
};
