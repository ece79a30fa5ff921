#pragma once

#include "TuioContainer.h"

namespace TUIO {

// A tracked object of the 2D object profile: a container with a class id
// (the symbol id) and an angle.
class TuioObject : public TuioContainer
{
public:
    TuioObject(const TuioStamp &time, std::int32_t sessionId, std::int32_t symbolId, float x,
               float y, float angle);

    // The object update: a motion update plus the new angle.
    void update(const TuioStamp &time, float x, float y, float angle);

    void holdAt(const TuioStamp &time) override;
    bool inMotion() const override;

    std::int32_t symbolId() const { return m_symbolId; }
    float angle() const { return m_angle; }
    float rotationSpeed() const { return m_rotationSpeed; }
    float rotationAcceleration() const { return m_rotationAcceleration; }

private:
    std::int32_t m_symbolId;
    float m_angle;
    float m_rotationSpeed = 0.0f;
    float m_rotationAcceleration = 0.0f;
};

} // namespace TUIO
