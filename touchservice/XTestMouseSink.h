#pragma once

#include "MouseSink.h"

#include <memory>

struct _XDisplay;

// Mouse events through the X server's XTEST extension, scaled from the
// absolute range 0..65535 onto the primary monitor, or onto the whole screen
// when no monitor is marked primary.
class XTestMouseSink final : public MouseSink
{
public:
    // A sink on the named display (the DISPLAY variable when null), or null
    // after saying on standard error why there is none.
    static std::unique_ptr<MouseSink> create(const char *displayName = nullptr);

    ~XTestMouseSink() override;

    void mouseEvent(unsigned flags, int x, int y) override;

private:
    struct Area
    {
        long long x;
        long long y;
        long long width;
        long long height;
    };

    explicit XTestMouseSink(_XDisplay *display);
    Area primaryArea() const;
    void button(unsigned int button, bool down);

    _XDisplay *m_display;
    int m_screen;
    bool m_hasMonitors = false;
};
