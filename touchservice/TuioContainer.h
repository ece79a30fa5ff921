#pragma once

#include "TuioPoint.h"

#include <cstdint>
#include <vector>

class TickClock;

namespace TUIO {

// A tracked position with its session id, the path it has travelled and
// the speeds of its last motion update.
class TuioContainer : public TuioPoint
{
public:
    enum State : std::int32_t {
        Added = 0,
        Accelerating = 1,
        Decelerating = 2,
        Stopped = 3,
        Removed = 4,
        Rotating = 5,
    };

    TuioContainer(const TuioStamp &time, std::int32_t sessionId, float x, float y);
    virtual ~TuioContainer() = default;

    virtual void copyMotion(const TuioContainer &other);
    virtual void setMotion(float x, float y, float xSpeed, float ySpeed, float motionAcceleration);
    virtual void setMotionAt(const TuioStamp &time, float x, float y, float xSpeed, float ySpeed,
                             float motionAcceleration);
    // The motion update: speeds and acceleration from the last point of the path.
    virtual void moveToAt(const TuioStamp &time, float x, float y);
    virtual void holdAt(const TuioStamp &time);
    virtual void markRemoved(const TuioStamp &time);

    virtual std::int32_t sessionId() const { return m_sessionId; }
    virtual float speedX() const { return m_xSpeed; }
    virtual float speedY() const { return m_ySpeed; }
    virtual TuioPoint pointNow(const TickClock &clock) const;
    virtual std::vector<TuioPoint> trail() const { return m_path; }
    virtual float motionSpeed() const { return m_motionSpeed; }
    virtual float motionAcceleration() const { return m_motionAcceleration; }
    virtual std::int32_t motionState() const { return m_state; }
    virtual bool inMotion() const;

protected:
    void setStateFromAcceleration();

    std::int32_t m_sessionId;
    float m_xSpeed = 0.0f;
    float m_ySpeed = 0.0f;
    float m_motionSpeed = 0.0f;
    float m_motionAcceleration = 0.0f;
    std::vector<TuioPoint> m_path;
    std::int32_t m_state = Added;
};

} // namespace TUIO
