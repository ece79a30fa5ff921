#pragma once

#include "Decoder.h"

namespace merge_lib {

// Hexadecimal text to bytes.
class ASCIIHexDecode : public Decoder
{
public:
    bool encode(std::string &data) override;
    bool decode(std::string &data) override;
    void initialize(Object *objectWithStream) override;
};

} // namespace merge_lib
