/*
 * Puts one factor on both diagonal places of the matrix, so the origin stays fixed.
 */
#include "Scaling.h"

namespace merge_lib {

Scaling::Scaling(double scale)
    : mScale(scale)
{
    mMatrix.setParameters(scale, 0, 0, scale, 0, 0);
}

std::unique_ptr<Transformation> Scaling::clone() const
{
    return std::make_unique<Scaling>(*this);
}

} // namespace merge_lib
