/*
 * Turns a datagram into an OscBundle, or throws std::runtime_error at the first byte that breaks
 * the format. parseOscBundle() checks the header and cuts the datagram into elements, and
 * parseMessage() walks each one with a position that paddedString() moves on. Sizes are kept
 * beside the contents so that tests can check both, and text() gives a message as one line to
 * compare.
 */
#pragma once

// Reads OSC 1.0 bundles as they arrive in a datagram, independently of the
// library that wrote them, so that the tests check the bytes on the wire.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

struct OscArgument
{
    char type = 0;
    std::string s;
    std::int32_t i = 0;
    float f = 0.0f;
};

struct OscMessage
{
    std::size_t size = 0; // with the element's 4-byte length word
    std::string address;
    std::string tags;
    std::vector<OscArgument> arguments;

    // The address and the arguments, e.g. "/tuio/2Dobj alive 0".
    std::string text() const
    {
        std::string out = address;
        for (const OscArgument &a : arguments) {
            out += ' ';
            if (a.type == 's') {
                out += a.s;
            } else if (a.type == 'i') {
                out += std::to_string(a.i);
            } else {
                char number[32];
                // %g keeps six significant digits, so 2048 / 4095 reads 0.500122 and 1.0 reads 1.
                std::snprintf(number, sizeof number, "%g", double(a.f));
                out += number;
            }
        }
        return out;
    }
};

struct OscBundle
{
    std::size_t size = 0;
    std::uint64_t timeTag = 0;
    std::vector<OscMessage> messages;

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const OscMessage &m : messages)
            out.push_back(m.text());
        return out;
    }
};

namespace osc_reader {

inline std::uint32_t bigEndian32(const unsigned char *p)
{
    // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would
    // overflow when shifted by 24.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8
           | std::uint32_t(p[3]);
}

inline std::string paddedString(const unsigned char *data, std::size_t size, std::size_t &pos)
{
    const std::size_t start = pos;
    while (pos < size && data[pos] != 0)
        ++pos;
    if (pos >= size)
        throw std::runtime_error("OSC string without its end");
    std::string s(reinterpret_cast<const char *>(data + start), pos - start);
    // Steps over the ending zero and its padding to the next multiple of four. From position 0, a
    // string of 3 characters ends at 4, and one of 4 characters ends at 8, as its zero needs a new
    // word.
    pos = (pos + 4) & ~std::size_t(3);
    if (pos > size)
        throw std::runtime_error("OSC string padding beyond the element");
    return s;
}

inline OscMessage parseMessage(const unsigned char *data, std::size_t size)
{
    OscMessage m;
    m.size = size + 4;
    std::size_t pos = 0;
    m.address = paddedString(data, size, pos);
    m.tags = paddedString(data, size, pos);
    if (m.tags.empty() || m.tags[0] != ',')
        throw std::runtime_error("OSC message without type tags");
    // Starts at 1 to pass over the comma that opens the tags.
    for (std::size_t t = 1; t < m.tags.size(); ++t) {
        OscArgument a;
        a.type = m.tags[t];
        if (a.type == 's') {
            a.s = paddedString(data, size, pos);
        } else if (a.type == 'i' || a.type == 'f') {
            // The subtraction cannot wrap below zero, since paddedString() throws before it leaves
            // pos beyond size.
            if (size - pos < 4)
                throw std::runtime_error("OSC argument beyond the element");
            const std::uint32_t bits = bigEndian32(data + pos);
            pos += 4;
            if (a.type == 'i')
                a.i = static_cast<std::int32_t>(bits);
            else
                std::memcpy(&a.f, &bits, 4);
        } else {
            throw std::runtime_error(std::string("unexpected OSC type tag ") + a.type);
        }
        m.arguments.push_back(a);
    }
    if (pos != size)
        throw std::runtime_error("OSC message with bytes left over");
    return m;
}

} // namespace osc_reader

inline OscBundle parseOscBundle(const std::vector<unsigned char> &datagram)
{
    OscBundle bundle;
    bundle.size = datagram.size();
    // The length is tested first so that memcmp has its 8 bytes, and the header its 16: the name
    // with its ending zero, then the time tag.
    if (datagram.size() < 16 || std::memcmp(datagram.data(), "#bundle\0", 8) != 0)
        throw std::runtime_error("not an OSC bundle");
    bundle.timeTag = std::uint64_t(osc_reader::bigEndian32(datagram.data() + 8)) << 32
                     | osc_reader::bigEndian32(datagram.data() + 12);
    std::size_t pos = 16;
    while (pos < datagram.size()) {
        if (datagram.size() - pos < 4)
            throw std::runtime_error("OSC element length cut off");
        const std::size_t length = osc_reader::bigEndian32(datagram.data() + pos);
        pos += 4;
        // Compared with the bytes that remain instead of adding length to pos. A length of 0
        // passes here, but parseMessage() then throws because the address has no end.
        if (length > datagram.size() - pos || length % 4 != 0)
            throw std::runtime_error("OSC element length beyond the datagram");
        bundle.messages.push_back(osc_reader::parseMessage(datagram.data() + pos, length));
        pos += length;
    }
    return bundle;
}
