#pragma once

#include "Decoder.h"

#include <cstdint>

namespace merge_lib {

// Undoes the PNG row predictors of a Flate or LZW stream, as its
// /DecodeParms describe them.
class FilterPredictor : public Decoder
{
public:
    bool encode(std::string &data) override;
    bool decode(std::string &data) override;
    void initialize(Object *objectWithStream) override;

    int getEarlyChange() const { return mEarlyChange; }

private:
    int mPredictor = 1;
    int mColors = 1;
    int mBitsPerComponent = 8;
    int mColumns = 1;
    int mEarlyChange = 1;
    std::uint64_t mBytesPerRow = 0;
    std::uint64_t mBytesPerPixel = 0;
};

} // namespace merge_lib
