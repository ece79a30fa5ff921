/*
 * Decodes pairs of hexadecimal digits into bytes, passing over whitespace and ">", and replaces
 * the caller's data with the result; encoding is not offered.
 */
#include "ASCIIHexDecode.h"

#include "TokenUtils.h"

namespace merge_lib {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

bool ASCIIHexDecode::encode(std::string &)
{
    return false;
}

bool ASCIIHexDecode::decode(std::string &data)
{
    std::string out;
    out.reserve(data.size() / 2 + 1);
    // Holds the first digit of a pair; -1 means none is waiting, since 0 is a valid digit.
    int high = -1;
    for (char c : data) {
        if (c == '>' || isWhitespace(c))
            continue;
        if (high < 0) {
            high = hexValue(c);
        } else {
            out.push_back(static_cast<char>(high * 16 + hexValue(c)));
            high = -1;
        }
    }
    // An odd last digit counts as if 0 followed it: "7" gives 0x70.
    if (high >= 0)
        out.push_back(static_cast<char>(high * 16));
    data.swap(out);
    return true;
}

void ASCIIHexDecode::initialize(Object *)
{
}

} // namespace merge_lib
