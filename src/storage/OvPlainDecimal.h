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
        return length > 0 && endOf(characters, length, value) == length;
    }

    // The plain decimal at the start of the characters, up to the first that
    // cannot go on one, into value: the offset of that character, or -1 when
    // what comes before it is no plain decimal. A list of numbers is read in
    // the one pass that finds the end of each.
    template <typename Char, typename Number>
    static int endOf(const Char *characters, int length, Number &value)
    {
        constexpr int longest = 40;
        const auto digitAt = [characters](int i) { return unsigned(codeOf(characters[i])) - '0'; };
        int i = 0;
        if (length > 0 && codeOf(characters[0]) == '-')
            ++i;
        const int integerStart = i;
        quint64 mantissa = 0;
        for (unsigned digit; i < length && (digit = digitAt(i)) <= 9; ++i)
            mantissa = mantissa * 10 + digit;
        const int integerDigits = i - integerStart;
        const bool hasPoint = i < length && codeOf(characters[i]) == '.';
        int fractionDigits = 0;
        if (hasPoint) {
            const int fractionStart = ++i;
            for (unsigned digit; i < length && (digit = digitAt(i)) <= 9; ++i)
                mantissa = mantissa * 10 + digit;
            fractionDigits = i - fractionStart;
        }
        const int end = i;
        if (end > longest || integerDigits == 0 || (hasPoint && fractionDigits == 0))
            return -1;
        double number = 0;
        if (integerDigits + fractionDigits <= 15) {
            // The digits and the power of ten are both doubles exactly, and the
            // quotient is rounded once, as correctly as from_chars rounds.
            static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            number = double(mantissa) / powersOfTen[fractionDigits];
            if (integerStart > 0)
                number = -number;
        } else {
            char digits[longest];
            for (int d = 0; d < end; ++d)
                digits[d] = char(codeOf(characters[d]));
            const std::from_chars_result result = std::from_chars(digits, digits + end, number);
            if (result.ec != std::errc() || result.ptr != digits + end)
                return -1;
        }
        value = std::fabs(number) <= std::numeric_limits<Number>::max() ? Number(number) : Number(0);
        return end;
    }

private:
    static ushort codeOf(QChar c) { return c.unicode(); }
    static ushort codeOf(char c) { return uchar(c); }
};
