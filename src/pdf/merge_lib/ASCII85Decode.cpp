/*
 * Turns base-85 text back into bytes in one pass, gathering five characters into a 32-bit group
 * and writing its four bytes high byte first. The result builds up in a separate string, which
 * replaces the caller's data when the pass ends at "~>" or at the end of the input. Encoding is
 * not offered.
 */
#include "ASCII85Decode.h"

#include <cstdint>
#include <iostream>

namespace merge_lib {

namespace {

constexpr std::uint64_t weights[5] = {52200625, 614125, 7225, 85, 1};

bool isSkipped(unsigned char c)
{
    return c == 0 || c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 127;
}

// The high bytes of a group's value, most significant first.
void appendBytes(std::string &out, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>((value >> (24 - 8 * i)) & 0xff));
}

} // namespace

bool ASCII85Decode::encode(std::string &)
{
    return false;
}

bool ASCII85Decode::decode(std::string &data)
{
    std::string out;
    out.reserve(data.size() / 5 * 4 + 4);
    std::uint64_t value = 0;
    int pending = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (isSkipped(c))
            continue;
        if (c == 'z') {
            if (pending != 0) {
                std::cerr << "Z inside of acii85 5-tuple!\n";
                return false;
            }
            out.append(4, '\0');
            // Only z grows the data, one character into four bytes, so the size limit is checked
            // here; a full group shrinks five characters to four bytes.
            checkDecodedSize(out.size());
            continue;
        }
        if (c == '~') {
            if (i + 1 == data.size()) {
                std::cerr << "~ without > in ascii85 stream!\n = [" << '~' << "]\n";
                data.swap(out);
                return false;
            }
            if (data[i + 1] == '>' && pending > 0) {
                if (pending == 1) {
                    std::cerr << "Asci85Filter - unexpected len = " << 0 << "\n";
                } else {
                    // Rounds the short group up so that its high bytes come out whole.
                    value += weights[pending - 1];
                    appendBytes(out, value, pending - 1);
                }
            }
            data.swap(out);
            return true;
        }
        if (c < '!' || c > 'u') {
            std::cerr << "bag character in ascii85 block[" << static_cast<char>(c) << "]\n";
            return false;
        }
        // The first character of a group weighs most, and "!" counts as 0 and "u" as 84.
        value += (c - '!') * weights[pending];
        if (++pending == 5) {
            appendBytes(out, value, 4);
            value = 0;
            pending = 0;
        }
    }
    data.swap(out);
    return true;
}

void ASCII85Decode::initialize(Object *)
{
}

} // namespace merge_lib
