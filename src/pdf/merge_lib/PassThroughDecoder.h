#pragma once

#include "Decoder.h"

namespace merge_lib {

// The image codecs: their data stays compressed, which is all a merge needs.
// Each codec is its own class, made from this template with its own tag.
template <typename Codec>
class PassThroughDecoder : public Decoder
{
public:
    bool encode(std::string &) override { return true; }
    bool decode(std::string &) override { return true; }
    void initialize(Object *) override {}
};

} // namespace merge_lib
