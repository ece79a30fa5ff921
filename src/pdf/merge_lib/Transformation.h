#pragma once

#include "TransformationMatrix.h"

#include <memory>
#include <vector>

namespace merge_lib {

// One step of placing a page: a matrix that a subclass sets from its own
// parameters.
class Transformation
{
public:
    virtual std::unique_ptr<Transformation> clone() const = 0;
    virtual ~Transformation() = default;

    const TransformationMatrix &getMatrix() const { return mMatrix; }

protected:
    Transformation() = default;
    Transformation(const Transformation &) = default;
    Transformation &operator=(const Transformation &) = default;

    TransformationMatrix mMatrix;
};

// Transformations applied in list order; the list owns none of them.
using TransformationList = std::vector<const Transformation *>;

} // namespace merge_lib
