#pragma once

#include "TouchReportSource.h"

#include <memory>

struct hid_device_;

// The supported touch screen read through hidapi: USB vendor 0x13FF,
// product 0x0008, with a Touch Screen collection (usage page 0x0D, usage 0x04).
class HidTouchReportSource final : public TouchReportSource
{
public:
    // The first matching device that can be opened, or null after saying on
    // standard error why none was found.
    static std::unique_ptr<TouchReportSource> open();

    ~HidTouchReportSource() override;

    int read(unsigned char *buffer, std::size_t size, int timeoutMs) override;

private:
    explicit HidTouchReportSource(hid_device_ *device);

    hid_device_ *m_device;
};
