#include "keyboard/platform/OvKeyInjector.h"

#include "keyboard/platform/OvXTestKeyInjector.h"

#include <QGuiApplication>
#include <QtDebug>

namespace {

// Keys go nowhere; the keyboard still changes its own state.
class OvNoKeyInjector : public OvKeyInjector
{
public:
    void typeCodeUnit(char16_t) override { warnOnce(); }
    void tapVirtualKey(int) override { warnOnce(); }

private:
    void warnOnce()
    {
        if (mWarned)
            return;
        mWarned = true;
        qWarning() << "On-screen keyboard: keys cannot be sent to other windows on the display"
                   << QGuiApplication::platformName() << "(it needs an X server with the XTest extension)";
    }

    bool mWarned = false;
};

} // namespace

std::unique_ptr<OvKeyInjector> OvKeyInjector::createForDisplay()
{
    // Only where the program itself shows on X: a test on the offscreen
    // platform must never type into whatever desktop DISPLAY names.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (std::unique_ptr<OvKeyInjector> xtest = OvXTestKeyInjector::open())
            return xtest;
    }
    return std::make_unique<OvNoKeyInjector>();
}
