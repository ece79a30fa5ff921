#pragma once

#include "Transformation.h"

namespace merge_lib {

// The same factor along both axes.
class Scaling : public Transformation
{
public:
    explicit Scaling(double scale);

    std::unique_ptr<Transformation> clone() const override;
    double getScale() const { return mScale; }

private:
    double mScale;
};

} // namespace merge_lib
