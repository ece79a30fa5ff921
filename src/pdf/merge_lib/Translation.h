#pragma once

#include "Transformation.h"

namespace merge_lib {

// A shift by (tx, ty).
class Translation : public Transformation
{
public:
    Translation(double tx, double ty);

    std::unique_ptr<Transformation> clone() const override;
    double getTx() const { return mTx; }
    double getTy() const { return mTy; }

private:
    double mTx;
    double mTy;
};

} // namespace merge_lib
