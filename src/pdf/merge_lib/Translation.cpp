/*
 * Sets the matrix once, at construction, so a clone carries it along with the offsets.
 */
#include "Translation.h"

namespace merge_lib {

Translation::Translation(double tx, double ty)
    : mTx(tx)
    , mTy(ty)
{
    mMatrix.setParameters(1, 0, 0, 1, tx, ty);
}

std::unique_ptr<Transformation> Translation::clone() const
{
    return std::make_unique<Translation>(*this);
}

} // namespace merge_lib
