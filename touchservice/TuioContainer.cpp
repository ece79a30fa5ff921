/*
 * Keeps the motion figures, path and state of a tracked position in step. Speeds and acceleration
 * are either handed in or copied, or worked out by moveToAt from the distance and time since the
 * last point of the path. Each such update leaves its point at the end of the path and then
 * derives the state from the acceleration, while markRemoved sets the state directly.
 */
#include "TuioContainer.h"

#include <cmath>

namespace TUIO {

TuioContainer::TuioContainer(const TuioStamp &time, std::int32_t sessionId, float x, float y)
    : TuioPoint(time, x, y), m_sessionId(sessionId)
{
    // Seeds the path with the starting point, because setMotion and moveToAt read its last
    // element.
    m_path.push_back(*this);
}

void TuioContainer::copyMotion(const TuioContainer &other)
{
    m_x = other.m_x;
    m_y = other.m_y;
    m_xSpeed = other.m_xSpeed;
    m_ySpeed = other.m_ySpeed;
    m_motionSpeed = other.m_motionSpeed;
    m_motionAcceleration = other.m_motionAcceleration;
    m_path.emplace_back(other.m_currentTime, m_x, m_y);
    setStateFromAcceleration();
}

void TuioContainer::setMotion(float x, float y, float xSpeed, float ySpeed,
                              float motionAcceleration)
{
    m_x = x;
    m_y = y;
    m_xSpeed = xSpeed;
    m_ySpeed = ySpeed;
    m_motionSpeed = static_cast<float>(std::sqrt(xSpeed * xSpeed + ySpeed * ySpeed));
    m_motionAcceleration = motionAcceleration;
    // Replaces the last point instead of adding one, since the time has not moved on.
    m_path.back() = TuioPoint(m_currentTime, x, y);
    setStateFromAcceleration();
}

void TuioContainer::setMotionAt(const TuioStamp &time, float x, float y, float xSpeed,
                                float ySpeed, float motionAcceleration)
{
    moveTo(time, x, y);
    m_xSpeed = xSpeed;
    m_ySpeed = ySpeed;
    m_motionSpeed = static_cast<float>(std::sqrt(xSpeed * xSpeed + ySpeed * ySpeed));
    m_motionAcceleration = motionAcceleration;
    m_path.emplace_back(time, x, y);
    setStateFromAcceleration();
}

void TuioContainer::moveToAt(const TuioStamp &time, float x, float y)
{
    const TuioPoint last = m_path.back();
    moveTo(time, x, y);

    // Moving x from 0.25 to 0.5 in 500 ms with y unchanged gives speed 0.5; starting from rest,
    // the acceleration is 1.0.
    const float dt = (time - last.currentTime()).elapsedSeconds();
    const float dx = x - last.x();
    const float dy = y - last.y();
    m_xSpeed = dx / dt;
    m_ySpeed = dy / dt;

    const float squares = dx * dx + dy * dy;
    const float distance = static_cast<float>(std::sqrt(static_cast<double>(squares)));
    const float previousSpeed = m_motionSpeed;
    m_motionSpeed = distance / dt;
    m_motionAcceleration = (m_motionSpeed - previousSpeed) / dt;

    m_path.emplace_back(time, x, y);
    setStateFromAcceleration();
}

void TuioContainer::holdAt(const TuioStamp &time)
{
    // With no distance covered the speed falls to 0, so a moving container turns Decelerating on
    // the first hold and Stopped on the next.
    moveToAt(time, m_x, m_y);
}

void TuioContainer::markRemoved(const TuioStamp &time)
{
    // Position, speeds and path keep their last values.
    m_currentTime = time;
    m_state = Removed;
}

TuioPoint TuioContainer::pointNow(const TickClock &clock) const
{
    return TuioPoint(TuioStamp::now(clock), m_x, m_y);
}

bool TuioContainer::inMotion() const
{
    return m_state == Accelerating || m_state == Decelerating;
}

void TuioContainer::setStateFromAcceleration()
{
    // Only the sign counts, so an unchanged speed also gives Stopped.
    if (m_motionAcceleration > 0.0f)
        m_state = Accelerating;
    else if (m_motionAcceleration < 0.0f)
        m_state = Decelerating;
    else
        m_state = Stopped;
}

} // namespace TUIO
