#pragma once

#include <string>

namespace merge_lib {

// A PDF transformation matrix [a b c d e f]: a point (x, y) maps to
// (a·x + c·y + e, b·x + d·y + f). Entries within 1e-10 of 0 are stored as 0,
// so that a quarter turn has exact zeros on its diagonal.
class TransformationMatrix
{
public:
    void setParameters(double a, double b, double c, double d, double e, double f);
    // This matrix becomes this × other: this applied first, then other.
    void add(const TransformationMatrix &other);
    void recalculateCoordinates(double &x, double &y) const;

    // The entries with six decimals and the "cm" operator.
    std::string getCMT() const;
    // The entries as an array, as a /Matrix value.
    std::string getValue() const;

    double a() const { return mA; }
    double b() const { return mB; }
    double c() const { return mC; }
    double d() const { return mD; }
    double e() const { return mE; }
    double f() const { return mF; }

private:
    double mA = 1;
    double mB = 0;
    double mC = 0;
    double mD = 1;
    double mE = 0;
    double mF = 0;
};

} // namespace merge_lib
