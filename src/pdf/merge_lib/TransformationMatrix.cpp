/*
 * Holds the arithmetic of placing a page: matrices are combined with add, applied to points, and
 * written out as PDF text. Changes to the entries go through setParameters, which keeps tiny
 * rounding remainders out of them.
 */
#include "TransformationMatrix.h"

#include "TokenUtils.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace merge_lib {

void TransformationMatrix::setParameters(double a, double b, double c, double d, double e, double f)
{
    mA = snapToZero(a);
    mB = snapToZero(b);
    mC = snapToZero(c);
    mD = snapToZero(d);
    mE = snapToZero(e);
    mF = snapToZero(f);
}

void TransformationMatrix::add(const TransformationMatrix &o)
{
    // The arguments are all computed before an entry changes. Scaling by 2 and then adding a shift
    // of 10 gives e = 10; the other way round it gives 20.
    setParameters(mA * o.mA + mB * o.mC,
                  mA * o.mB + mB * o.mD,
                  mC * o.mA + mD * o.mC,
                  mC * o.mB + mD * o.mD,
                  mE * o.mA + mF * o.mC + o.mE,
                  mE * o.mB + mF * o.mD + o.mF);
}

void TransformationMatrix::recalculateCoordinates(double &x, double &y) const
{
    // The new y needs the x from before the change.
    const double oldX = x;
    const double oldY = y;
    x = mA * oldX + mC * oldY + mE;
    y = mB * oldX + mD * oldY + mF;
}

std::string TransformationMatrix::getCMT() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Fixed notation avoids exponents, which PDF numbers cannot have.
    out << std::fixed << std::setprecision(6)
        << mA << ' ' << mB << ' ' << mC << ' ' << mD << ' ' << mE << ' ' << mF << " cm\n";
    return out.str();
}

std::string TransformationMatrix::getValue() const
{
    return "[ " + doubleToStr(mA) + ' ' + doubleToStr(mB) + ' ' + doubleToStr(mC) + ' ' + doubleToStr(mD) + ' '
           + doubleToStr(mE) + ' ' + doubleToStr(mF) + " ]\n";
}

} // namespace merge_lib
