#pragma once

#include "Transformation.h"

namespace merge_lib {

// A turn by angle degrees counter-clockwise.
class Rotation : public Transformation
{
public:
    explicit Rotation(double angle);

    std::unique_ptr<Transformation> clone() const override;
    double getAngle() const { return mAngle; }

private:
    double mAngle;
};

} // namespace merge_lib
