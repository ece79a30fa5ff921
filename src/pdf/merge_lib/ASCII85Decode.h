#pragma once

#include "Decoder.h"

namespace merge_lib {

// Base-85 text to bytes, four bytes for every five characters.
class ASCII85Decode : public Decoder
{
public:
    bool encode(std::string &data) override;
    bool decode(std::string &data) override;
    void initialize(Object *objectWithStream) override;
};

} // namespace merge_lib
