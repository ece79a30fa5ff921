/*
 * Makes sound inputs with the factory where one is set and with ALSA otherwise; the device names
 * come from ALSA in both cases.
 */
#include "desktop/platform/OvAudioInput.h"

#include "desktop/platform/OvAlsaAudioInput.h"

namespace {
OvAudioInput::Factory &factory()
{
    // Built on first use, so it is ready whichever caller comes first.
    static OvAudioInput::Factory theFactory;
    return theFactory;
}
} // namespace

std::unique_ptr<OvAudioInput> OvAudioInput::create()
{
    if (factory())
        return factory()();
    return std::make_unique<OvAlsaAudioInput>();
}

QStringList OvAudioInput::inputDeviceNames()
{
    return OvAlsaAudioInput::inputDeviceNames();
}

void OvAudioInput::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}
