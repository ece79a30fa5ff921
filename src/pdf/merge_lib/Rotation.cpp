/*
 * Builds the matrix of a turn about the origin from an angle in degrees.
 */
#include "Rotation.h"

#include <cmath>

namespace merge_lib {

namespace {
constexpr double radiansPerDegree = 0.017453292519943295;
}

Rotation::Rotation(double angle)
    : mAngle(angle)
{
    const double theta = angle * radiansPerDegree;
    // 90 degrees gives about 0 1 -1 0, which takes the point (1, 0) to (0, 1).
    mMatrix.setParameters(std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), 0, 0);
}

std::unique_ptr<Transformation> Rotation::clone() const
{
    return std::make_unique<Rotation>(*this);
}

} // namespace merge_lib
