/*
 * Starts both times equal at construction; later moves advance only the current one.
 */
#include "TuioPoint.h"

namespace TUIO {

TuioPoint::TuioPoint(const TuioStamp &time, float x, float y)
    : m_x(x), m_y(y), m_currentTime(time), m_startTime(time)
{
}

void TuioPoint::moveTo(const TuioStamp &time, float x, float y)
{
    m_x = x;
    m_y = y;
    m_currentTime = time;
}

} // namespace TUIO
