#include "TuioObject.h"

namespace TUIO {

TuioObject::TuioObject(const TuioStamp &time, std::int32_t sessionId, std::int32_t symbolId,
                       float x, float y, float angle)
    : TuioContainer(time, sessionId, x, y), m_symbolId(symbolId), m_angle(angle)
{
}

void TuioObject::update(const TuioStamp &time, float x, float y, float angle)
{
    moveToAt(time, x, y);
    // The touch service never turns an object, so the rotation speed and
    // acceleration keep their start value 0 and the state never becomes
    // Rotating from here.
    m_angle = angle;
}

void TuioObject::holdAt(const TuioStamp &time)
{
    update(time, m_x, m_y, m_angle);
}

bool TuioObject::inMotion() const
{
    return m_state == Accelerating || m_state == Decelerating || m_state == Rotating;
}

} // namespace TUIO
