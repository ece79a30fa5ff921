#pragma once

#include "Decoder.h"

namespace merge_lib {

// Runs of copied and repeated bytes.
class RunLengthDecode : public Decoder
{
public:
    bool encode(std::string &data) override;
    bool decode(std::string &data) override;
    void initialize(Object *objectWithStream) override;
};

} // namespace merge_lib
