#pragma once

// Where the mouse emulation sends its events: absolute points of the primary
// screen, 0..65535 on each axis.
class MouseSink
{
public:
    enum Flag : unsigned {
        Move = 0x01,
        LeftDown = 0x02,
        LeftUp = 0x04,
        RightDown = 0x08,
        RightUp = 0x10,
    };

    virtual ~MouseSink() = default;

    // One event: the pointer moves to (x, y) when Move is given (the point is
    // ignored otherwise), then the buttons named change in the order left
    // down, left up, right down, right up.
    virtual void mouseEvent(unsigned flags, int x, int y) = 0;
};
