#pragma once

#include <QChar>

#include <charconv>
#include <cmath>
#include <limits>

// Plain decimals ("-12.375") are by far the most numbers of page files and
// packages: they are converted without the toolkit's locale machinery, which
// rounds them the same way (correctly); every other form is left to the
// toolkit's path by the caller.
class OvPlainDecimal
{
public:
    // The number the characters write, when they are an optional '-', digits
    // and at most one point with digits on both sides; false for any other
    // text. Beyond the range of the number type the toolkit's conversion
    // fails, which reads as 0.
    template <typename Char, typename Number>
    static bool toNumber(const Char *characters, int length, Number &value)
    {
        constexpr int longest = 40;
        if (length == 0 || length > longest)
            return false;
        char digits[longest];
        int i = 0;
        if (codeOf(characters[0]) == '-')
            digits[i++] = '-';
        const int integerStart = i;
        int point = -1;
        quint64 mantissa = 0;
        for (; i < length; ++i) {
            const ushort c = codeOf(characters[i]);
            if (c >= '0' && c <= '9') {
                digits[i] = char(c);
                mantissa = mantissa * 10 + (c - '0');
            } else if (c == '.' && point < 0) {
                point = i;
                digits[i] = '.';
            } else {
                return false;
            }
        }
        if (point == integerStart || point == length - 1 || integerStart == length)
            return false;
        double number = 0;
        const int digitCount = length - integerStart - (point < 0 ? 0 : 1);
        if (digitCount <= 15) {
            // The digits and the power of ten are both doubles exactly, and the
            // quotient is rounded once, as correctly as from_chars rounds.
            static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            number = double(mantissa) / powersOfTen[point < 0 ? 0 : length - point - 1];
            if (integerStart > 0)
                number = -number;
        } else {
            const std::from_chars_result result = std::from_chars(digits, digits + length, number);
            if (result.ec != std::errc() || result.ptr != digits + length)
                return false;
        }
        value = std::fabs(number) <= std::numeric_limits<Number>::max() ? Number(number) : Number(0);
        return true;
    }

private:
    static ushort codeOf(QChar c) { return c.unicode(); }
    static ushort codeOf(char c) { return uchar(c); }
};
