#pragma once

#include "TuioStamp.h"

namespace TUIO {

// A normalised position (0..1 across the screen) with the time it was
// reached and the time the point was made.
class TuioPoint
{
public:
    TuioPoint(const TuioStamp &time, float x, float y);

    // Sets the position and the current time; the start time stays.
    void moveTo(const TuioStamp &time, float x, float y);

    float x() const { return m_x; }
    float y() const { return m_y; }
    TuioStamp currentTime() const { return m_currentTime; }
    TuioStamp startTime() const { return m_startTime; }

protected:
    float m_x;
    float m_y;
    TuioStamp m_currentTime;
    TuioStamp m_startTime;
};

} // namespace TUIO
