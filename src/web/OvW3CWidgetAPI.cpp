#include "web/OvW3CWidgetAPI.h"

#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvW3CWidgetPreferenceAPI.h"

OvW3CWidgetAPI::OvW3CWidgetAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mWidget(widget)
    , mPreferences(new OvW3CWidgetPreferenceAPI(widget, this))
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

// The package's size, not the size the user gave the widget.
int OvW3CWidgetAPI::width() const
{
    return mWidget ? mWidget->nominalSize().width() : 0;
}

int OvW3CWidgetAPI::height() const
{
    return mWidget ? mWidget->nominalSize().height() : 0;
}

QObject *OvW3CWidgetAPI::preferences() const
{
    return mPreferences;
}

QString OvW3CWidgetAPI::uuid() const
{
    return mWidget ? mWidget->uuid().toString() : QString();
}
