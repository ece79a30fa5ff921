/*
 * Turns rows of predicted bytes back into plain ones after a decoder has unpacked them. initialize
 * reads the row layout from the first dictionary after /DecodeParms and has to run before decode,
 * which derives the row and pixel sizes from it. decode then rebuilds the rows from top to bottom,
 * each from the bytes to its left and from the finished row above. Data whose size does not fit
 * the layout is cleared and reported as a failure.
 */
#include "FilterPredictor.h"

#include "Object.h"
#include "TokenUtils.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <vector>

namespace merge_lib {

namespace {

constexpr int firstPngPredictor = 10;
constexpr int tiffPredictor = 2;

// Products of values read from a file saturate instead of wrapping: a row
// that large never fits the data and is refused.
std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::numeric_limits<std::uint64_t>::max();
    return product;
}

// Rounds up without adding to bits first, so that a saturated value cannot wrap: 12 bits need 2
// bytes, 16 bits also 2.
std::uint64_t bytesFor(std::uint64_t bits)
{
    return bits / 8 + (bits % 8 != 0);
}

// Picks the neighbour nearest to left + up - upperLeft; on a tie left wins over up, and up over
// upperLeft. With left 10, up 20 and upperLeft 12 the estimate is 18, the distances are 8, 2 and
// 6, and the result is 20.
unsigned paeth(int left, int up, int upperLeft)
{
    const int toLeft = std::abs(up - upperLeft);
    const int toUp = std::abs(left - upperLeft);
    const int toUpperLeft = std::abs(left + up - 2 * upperLeft);
    if (toLeft <= toUp && toLeft <= toUpperLeft)
        return static_cast<unsigned>(left);
    if (toUp <= toUpperLeft)
        return static_cast<unsigned>(up);
    return static_cast<unsigned>(upperLeft);
}

} // namespace

bool FilterPredictor::encode(std::string &)
{
    return false;
}

// A key that is absent leaves its field at the value it had, which is the default in a new object.
// A missing or unclosed dictionary leaves parameters empty, so nothing changes.
void FilterPredictor::initialize(Object *objectWithStream)
{
    std::string header;
    objectWithStream->getHeader(header);
    std::string parameters;
    const std::size_t key = header.find("/DecodeParms");
    const std::size_t open = key == notFound ? notFound : header.find("<<", key);
    const std::size_t close = open == notFound ? notFound : header.find(">>", open);
    if (close != notFound)
        parameters = header.substr(open + 2, close - open - 2);

    // The references bind to the members, so the assignment in the loop sets the predictor's own
    // fields.
    const struct
    {
        const char *key;
        int &value;
    } fields[] = {{"/Predictor", mPredictor}, {"/Columns", mColumns}, {"/Colors", mColors},
                  {"/BitsPerComponent", mBitsPerComponent}, {"/EarlyChange", mEarlyChange}};
    for (const auto &field : fields) {
        if (parameters.find(field.key) == notFound)
            continue;
        // The object resolves the value, so one given as a reference is read from the child it
        // names.
        const std::string value = objectWithStream->getValueOfKey(parameters, field.key, 0);
        if (value.empty())
            std::cerr << "Wrong value of " << field.key << "defined as " << parameters << "\n";
        field.value = strToIntSkippingZeros(value);
    }
}

bool FilterPredictor::decode(std::string &data)
{
    // Predictor 1 means no prediction: there are no rows to check.
    if (mPredictor < tiffPredictor)
        return true;
    const bool png = mPredictor >= firstPngPredictor;
    const std::uint64_t bitsPerPixel = saturatedProduct(mColors, mBitsPerComponent);
    mBytesPerRow = bytesFor(saturatedProduct(bitsPerPixel, mColumns));
    // Without a single column no byte looks back; a pixel wider than the row
    // would only cost memory.
    mBytesPerPixel = std::min(bytesFor(bitsPerPixel), mBytesPerRow);
    // A PNG row has one extra byte in front, the tag of its filter. With 3 colors, 8 bits and 4
    // columns a pixel takes 3 bytes, a row 12 and rowSize is 13, so 26 bytes are two rows.
    const std::uint64_t rowSize = mBytesPerRow + (png && mBytesPerRow < std::numeric_limits<std::uint64_t>::max());
    if (rowSize == 0 || data.size() % rowSize != 0) {
        std::cerr << "Warning : wrong PNG identation inSize " << data.size() << " rowLen = " << mBytesPerRow
                  << " isPNG = " << (png ? 1 : 0) << "\n";
        data.clear();
        return false;
    }
    if (data.empty())
        return true;

    // Past the checks above rowSize is no larger than the data, so both sizes fit size_t and the
    // buffers stay in proportion to the input.
    const std::size_t bpp = static_cast<std::size_t>(mBytesPerPixel);
    const std::size_t bpr = static_cast<std::size_t>(mBytesPerRow);
    // Both buffers start with bpp zero bytes, which stand for the pixel left of the first one. The
    // zeroed previous also serves as the row above the first row.
    std::vector<unsigned char> previous(bpp + bpr, 0);
    std::vector<unsigned char> working(bpp + bpr, 0);
    std::string out;
    out.reserve(data.size());
    for (std::size_t row = 0; row < data.size(); row += rowSize) {
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data.data()) + row;
        // Each PNG row names its own filter, whatever mPredictor says: tag 2 gives 12, which adds
        // the byte above.
        const int predictor = png ? firstPngPredictor + bytes[0] : mPredictor;
        if (png)
            ++bytes;
        std::fill(working.begin(), working.begin() + static_cast<std::ptrdiff_t>(bpp), 0);
        std::copy(bytes, bytes + bpr, working.begin() + static_cast<std::ptrdiff_t>(bpp));
        bool failed = false;
        if (predictor == tiffPredictor) {
            std::cerr << "TIFF predictor not yet implemented!\n";
            failed = true;
        }
        // Runs from left to right in place, because working[i - bpp] must already be the rebuilt
        // byte when a later one uses it.
        for (std::size_t i = bpp; !failed && i < bpp + bpr; ++i) {
            unsigned add = 0;
            switch (predictor) {
            case 11:
                add = working[i - bpp];
                break;
            case 12:
                add = previous[i];
                break;
            case 13:
                // The sum is formed as an int, so 200 and 100 give 150 and not a wrapped value.
                add = (working[i - bpp] + previous[i]) / 2;
                break;
            case 14:
                add = paeth(working[i - bpp], previous[i], previous[i - bpp]);
                break;
            default:
                break;
            }
            // The addition is modulo 256: 250 plus 10 gives 4.
            working[i] = static_cast<unsigned char>(working[i] + add);
        }
        if (failed) {
            std::cerr << "Unable to process prediction" << predictor << "!\n";
            data.clear();
            return false;
        }
        out.append(reinterpret_cast<const char *>(working.data()) + bpp, bpr);
        // The rebuilt row becomes the one above for the next round; the old buffer is overwritten
        // there.
        previous.swap(working);
    }
    data.swap(out);
    return true;
}

} // namespace merge_lib
