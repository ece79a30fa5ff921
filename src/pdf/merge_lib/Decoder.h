#pragma once

#include <cstddef>
#include <string>

namespace merge_lib {

class Object;

// One stream filter. encode and decode work in place on the whole data; false
// means the data was not transformed.
class Decoder
{
public:
    virtual ~Decoder() = default;
    virtual bool encode(std::string &data) = 0;
    virtual bool decode(std::string &data) = 0;
    // Reads the decoder's parameters from the stream's dictionary.
    virtual void initialize(Object *objectWithStream) = 0;

    // No stream decodes to more bytes: a few kilobytes of a hostile file
    // could otherwise ask for all memory.
    static constexpr std::size_t maxDecodedSize = std::size_t(128) * 1024 * 1024;

protected:
    // Throws when size is over maxDecodedSize.
    static void checkDecodedSize(std::size_t size);
};

} // namespace merge_lib
