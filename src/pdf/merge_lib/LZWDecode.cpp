/*
 * Unpacks LZW data by rebuilding the code table while reading. readCode takes codes from a bit
 * buffer, decode writes the sequence of each code and adds one table entry made of the previous
 * sequence and the first byte of the current one. An entry holds just its last byte and the code
 * before it, so appendSequence follows that chain backwards. The code width depends on the number
 * of entries, so reading and table growth must stay in step.
 */
#include "LZWDecode.h"

#include "Object.h"

#include <iostream>

namespace merge_lib {

namespace {

constexpr unsigned clearTable = 256;
constexpr unsigned endOfData = 257;
constexpr unsigned firstFreeCode = 258;
constexpr unsigned tableSize = 4096;
// One above the largest 12-bit code, 4095, so it cannot be mistaken for a code that was read.
constexpr unsigned noCode = tableSize;

} // namespace

LZWDecode::LZWDecode()
    : mTable(tableSize)
{
    resetTable();
}

LZWDecode::~LZWDecode() = default;

bool LZWDecode::encode(std::string &)
{
    return true;
}

void LZWDecode::initialize(Object *objectWithStream)
{
    std::string header;
    objectWithStream->getHeader(header);
    mPredictor.reset();
    // Back to the default, so that a value from an earlier object does not carry over.
    mEarlyChange = 1;
    if (header.find("/DecodeParms") != std::string::npos) {
        mPredictor = std::make_unique<FilterPredictor>();
        mPredictor->initialize(objectWithStream);
        mEarlyChange = mPredictor->getEarlyChange();
    }
    resetBitReader();
    resetTable();
}

void LZWDecode::resetBitReader()
{
    mInputPosition = 0;
    mBitBuffer = 0;
    mBitCount = 0;
}

// The entries themselves stay in mTable; decode refuses codes from mNextCode on, so stale ones are
// not read.
void LZWDecode::resetTable()
{
    mNextCode = firstFreeCode;
    mCodeWidth = 9;
}

// Takes the bits highest first. At width 9 the bytes 0x80 0x10 give code 256 and leave 7 bits,
// worth 16, for the next code. Returns false when the bits left are too few for a code.
bool LZWDecode::readCode(const std::string &data, unsigned &code)
{
    while (mBitCount < mCodeWidth) {
        if (mInputPosition >= data.size())
            return false;
        mBitBuffer = (mBitBuffer << 8) | static_cast<unsigned char>(data[mInputPosition++]);
        mBitCount += 8;
    }
    mBitCount -= mCodeWidth;
    code = (mBitBuffer >> mBitCount) & ((1u << mCodeWidth) - 1);
    // Drops the bits just used, which leaves room in the 32-bit buffer for the next bytes.
    mBitBuffer &= (1u << mBitCount) - 1;
    return true;
}

std::size_t LZWDecode::sequenceLength(unsigned code) const
{
    return code < clearTable ? 1 : mTable[code].length;
}

// Walks the code's entries back from its last byte to its first.
void LZWDecode::appendSequence(std::string &out, unsigned code) const
{
    const std::size_t length = sequenceLength(code);
    const std::size_t start = out.size();
    out.resize(start + length);
    for (std::size_t i = length; i-- > 0;) {
        if (code < clearTable) {
            out[start + i] = static_cast<char>(code);
            break;
        }
        // With entry 258 made of code 65 and last byte B, this writes B at the second place, and
        // the next round writes A at the first.
        out[start + i] = static_cast<char>(mTable[code].lastByte);
        code = mTable[code].previousCode;
    }
}

bool LZWDecode::decode(std::string &data)
{
    resetBitReader();
    resetTable();
    std::string out;
    // No previous sequence right after a reset.
    unsigned previous = noCode;
    unsigned code = 0;
    while (readCode(data, code) && code != endOfData) {
        if (code == clearTable) {
            resetTable();
            previous = noCode;
            continue;
        }
        if (mNextCode >= tableSize) {
            std::cout << "Bad LZW stream - unexpected clearTable\n";
            resetTable();
            previous = noCode;
            continue;
        }
        // out[start] will be the first byte of this sequence, which the new table entry needs
        // below.
        const std::size_t start = out.size();
        if (code < clearTable || (code >= firstFreeCode && code < mNextCode)) {
            appendSequence(out, code);
        } else if (code == mNextCode && previous != noCode) {
            appendSequence(out, previous);
            out.push_back(out[start]);
        } else {
            // Also a code that names the entry it would create, straight
            // after a reset: there is no sequence to build it from.
            std::cout << "Bad LZW stream - unexpected code " << code << "\n";
            break;
        }
        checkDecodedSize(out.size());
        // The first code after a reset has nothing before it and adds no entry.
        if (previous != noCode) {
            mTable[mNextCode] = {static_cast<std::uint16_t>(sequenceLength(previous) + 1),
                                 static_cast<std::uint16_t>(previous), static_cast<unsigned char>(out[start])};
            ++mNextCode;
            // With mEarlyChange 1 the width becomes 10 when entry 510 is stored, since mNextCode
            // is then 511; with 0 it happens one entry later. The wide type keeps a negative or
            // huge value from the file from wrapping.
            const long long reached = static_cast<long long>(mNextCode) + mEarlyChange;
            mCodeWidth = reached >= 2048 ? 12 : reached >= 1024 ? 11 : reached >= 512 ? 10 : 9;
        }
        previous = code;
    }
    // Input that ends without code 257, or stops at a bad code, still yields what was decoded up
    // to there.
    data.swap(out);
    if (mPredictor)
        mPredictor->decode(data);
    return true;
}

} // namespace merge_lib
