/*
 * Expands run-length data into a separate buffer, one length byte at a time, until the end mark or
 * the end of the input; encoding is refused with false.
 */
#include "RunLengthDecode.h"

#include <algorithm>

namespace merge_lib {

namespace {
constexpr unsigned endOfData = 128;
}

bool RunLengthDecode::encode(std::string &)
{
    return false;
}

bool RunLengthDecode::decode(std::string &data)
{
    std::string out;
    std::size_t pos = 0;
    // A run cut short by the end of the data gives what is there.
    while (pos < data.size()) {
        const unsigned length = static_cast<unsigned char>(data[pos++]);
        if (length == endOfData)
            break;
        if (length < endOfData) {
            // A length byte of 2 copies the next 3 bytes.
            const std::size_t count = std::min<std::size_t>(length + 1, data.size() - pos);
            out.append(data, pos, count);
            pos += count;
        } else {
            if (pos >= data.size())
                break;
            // A length byte of 254 repeats the next byte 3 times.
            out.append(257 - length, data[pos++]);
        }
        checkDecodedSize(out.size());
    }
    data.swap(out);
    return true;
}

void RunLengthDecode::initialize(Object *)
{
}

} // namespace merge_lib
