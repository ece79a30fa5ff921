/*
 * Packs and unpacks byte strings with zlib. Both directions feed the input in parts and grow a
 * separate output string step by step; data is swapped for it only once zlib has finished, so a
 * zlib error leaves data as it was. StreamGuard releases zlib's state on each way out. initialize
 * has to come before decode for a stream with /DecodeParms, since it sets up the predictor that
 * decode runs on the inflated bytes.
 */
#include "FlateDecode.h"

#include "Object.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include <zlib.h>

namespace merge_lib {

namespace {

// The output grows by this many bytes before each zlib call and is then cut back to what was
// written.
constexpr std::size_t bufferStep = 65535;

void reportZlibError(const char *call, int code)
{
    std::cout << call << " ZLIB error:" << code << "\n";
}

// zlib counts in 32 bits; larger input is fed in parts.
void feedInput(z_stream &stream, const std::string &data, std::size_t &fed)
{
    // A new part is handed over only when zlib has used up the last one; fed counts the bytes
    // handed over, not those consumed.
    if (stream.avail_in != 0 || fed >= data.size())
        return;
    const std::size_t part = std::min<std::size_t>(data.size() - fed, UINT_MAX);
    // next_in may be declared without const, hence the cast; zlib only reads from it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data() + fed));
    stream.avail_in = static_cast<uInt>(part);
    fed += part;
}

// Ends the stream however the work on it ends, a thrown size limit included.
template <int (*End)(z_streamp)>
class StreamGuard
{
public:
    explicit StreamGuard(z_stream &stream)
        : mStream(stream)
    {
    }
    ~StreamGuard()
    {
        if (mActive)
            End(&mStream);
    }
    StreamGuard(const StreamGuard &) = delete;
    StreamGuard &operator=(const StreamGuard &) = delete;
    // The caller ends the stream itself to see End's result.
    int end()
    {
        // Cleared before the call, so that the destructor does not end the same stream a second
        // time.
        mActive = false;
        return End(&mStream);
    }

private:
    z_stream &mStream;
    bool mActive = true;
};

} // namespace

FlateDecode::FlateDecode() = default;
FlateDecode::~FlateDecode() = default;

void FlateDecode::initialize(Object *objectWithStream)
{
    std::string header;
    objectWithStream->getHeader(header);
    // Drops the predictor of an earlier object, which would otherwise be applied to a stream
    // without parameters.
    mPredictor.reset();
    if (header.find("/DecodeParms") != std::string::npos) {
        mPredictor = std::make_unique<FilterPredictor>();
        mPredictor->initialize(objectWithStream);
    }
}

bool FlateDecode::encode(std::string &data)
{
    // The zeroed struct makes zlib use its default allocation functions.
    z_stream stream{};
    int result = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    if (result != Z_OK) {
        reportZlibError("deflateInit", result);
        return false;
    }
    // Made only after deflateInit succeeded, as before that there is no state to release.
    StreamGuard<deflateEnd> guard(stream);
    std::string out;
    std::size_t fed = 0;
    do {
        feedInput(stream, data, fed);
        // Once the last part is handed over, Z_FINISH is given on every further call, as zlib
        // requires. Empty data finishes at once and still gives a valid, empty zlib stream.
        const int flush = fed >= data.size() ? Z_FINISH : Z_NO_FLUSH;
        const std::size_t used = out.size();
        out.resize(used + bufferStep);
        stream.next_out = reinterpret_cast<Bytef *>(&out[used]);
        stream.avail_out = static_cast<uInt>(bufferStep);
        result = deflate(&stream, flush);
        // avail_out is the space left unused: with 65535 bytes used before and 65000 left over,
        // out ends at 66070 bytes.
        out.resize(used + bufferStep - stream.avail_out);
        if (result == Z_STREAM_ERROR) {
            reportZlibError("deflate", result);
            return false;
        }
    } while (result != Z_STREAM_END);
    result = guard.end();
    if (result != Z_OK) {
        reportZlibError("deflateEnd", result);
        return false;
    }
    data.swap(out);
    return true;
}

bool FlateDecode::decode(std::string &data)
{
    z_stream stream{};
    std::size_t fed = 0;
    // zlib wants next_in and avail_in set before inflateInit, so the first part is fed here.
    feedInput(stream, data, fed);
    int result = inflateInit(&stream);
    if (result != Z_OK) {
        reportZlibError("InflateInit", result);
        return false;
    }
    StreamGuard<inflateEnd> guard(stream);
    std::string out;
    do {
        feedInput(stream, data, fed);
        // One byte past the limit is enough to know the stream is over it.
        const std::size_t used = out.size();
        const std::size_t step = std::min(bufferStep, maxDecodedSize + 1 - used);
        out.resize(used + step);
        stream.next_out = reinterpret_cast<Bytef *>(&out[used]);
        stream.avail_out = static_cast<uInt>(step);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + step - stream.avail_out);
        // Input that stops early ends here too: with nothing left to feed, inflate reports
        // Z_BUF_ERROR instead of looping on. Bytes after the end of the zlib stream are ignored.
        if (result != Z_OK && result != Z_STREAM_END) {
            reportZlibError("Deflate", result);
            return false;
        }
        checkDecodedSize(out.size());
    } while (result != Z_STREAM_END);
    result = guard.end();
    if (result != Z_OK) {
        reportZlibError("InflateEnd", result);
        return false;
    }
    data.swap(out);
    // The predictor works on whole inflated rows, so it has to follow the swap.
    if (mPredictor)
        mPredictor->decode(data);
    return true;
}

} // namespace merge_lib
