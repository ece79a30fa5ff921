/*
 * Answers a page's questions about its widget from the live widget item, storing no values of its
 * own. The item is held through a guarded pointer, so once it is deleted the getters return empty
 * strings, and 0 for width and height, instead of reading a dead object.
 */
#include "web/OvW3CWidgetAPI.h"

#include "web/OvGraphicsW3CWidgetItem.h"

OvW3CWidgetAPI::OvW3CWidgetAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mWidget(widget)
{
}

QString OvW3CWidgetAPI::id() const
{
    return mWidget ? mWidget->metadata().id : QString();
}

QString OvW3CWidgetAPI::name() const
{
    return mWidget ? mWidget->metadata().name : QString();
}

QString OvW3CWidgetAPI::description() const
{
    return mWidget ? mWidget->metadata().description : QString();
}

QString OvW3CWidgetAPI::author() const
{
    return mWidget ? mWidget->metadata().author : QString();
}

QString OvW3CWidgetAPI::authorEmail() const
{
    return mWidget ? mWidget->metadata().authorEmail : QString();
}

QString OvW3CWidgetAPI::authorHref() const
{
    return mWidget ? mWidget->metadata().authorHref : QString();
}

QString OvW3CWidgetAPI::version() const
{
    return mWidget ? mWidget->metadata().version : QString();
}

int OvW3CWidgetAPI::width() const
{
    // The fraction is cut off, not rounded: 300.8 gives 300.
    return mWidget ? int(mWidget->size().width()) : 0;
}

int OvW3CWidgetAPI::height() const
{
    return mWidget ? int(mWidget->size().height()) : 0;
}

QString OvW3CWidgetAPI::uuid() const
{
    return mWidget ? mWidget->uuid().toString() : QString();
}
