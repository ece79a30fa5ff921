#pragma once

#include "Decoder.h"
#include "FilterPredictor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace merge_lib {

// PDF's LZW: codes of 9 to 12 bits, 256 clears the table, 257 ends the data;
// then the row predictor, if the stream has one.
class LZWDecode : public Decoder
{
public:
    LZWDecode();
    ~LZWDecode() override;

    bool encode(std::string &data) override;
    bool decode(std::string &data) override;
    void initialize(Object *objectWithStream) override;

private:
    struct Entry
    {
        std::uint16_t length;
        std::uint16_t previousCode;
        unsigned char lastByte;
    };

    void resetBitReader();
    void resetTable();
    bool readCode(const std::string &data, unsigned &code);
    std::size_t sequenceLength(unsigned code) const;
    void appendSequence(std::string &out, unsigned code) const;

    std::unique_ptr<FilterPredictor> mPredictor;
    int mEarlyChange = 1;
    std::size_t mInputPosition = 0;
    std::uint32_t mBitBuffer = 0;
    unsigned mBitCount = 0;
    unsigned mNextCode = 0;
    unsigned mCodeWidth = 9;
    std::vector<Entry> mTable;
};

} // namespace merge_lib
