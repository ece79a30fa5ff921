#include "Filter.h"

#include "ASCII85Decode.h"
#include "ASCIIHexDecode.h"
#include "CCITTFaxDecode.h"
#include "DCTDecode.h"
#include "FlateDecode.h"
#include "JBIG2Decode.h"
#include "LZWDecode.h"
#include "Object.h"
#include "RunLengthDecode.h"
#include "TokenUtils.h"

namespace merge_lib {

namespace {
// What ends a filter name in the dictionary.
constexpr char nameEnd[] = " \t\f\v\n\r<<>>]/";
} // namespace

Filter::Filter(Object *objectWithStream)
    : mObject(objectWithStream)
{
    mDecoders.emplace("ASCIIHexDecode", std::make_unique<ASCIIHexDecode>());
    mDecoders.emplace("ASCII85Decode", std::make_unique<ASCII85Decode>());
    mDecoders.emplace("LZWDecode", std::make_unique<LZWDecode>());
    mDecoders.emplace("FlateDecode", std::make_unique<FlateDecode>());
    mDecoders.emplace("RunLengthDecode", std::make_unique<RunLengthDecode>());
    mDecoders.emplace("CCITTFaxDecode", std::make_unique<CCITTFaxDecode>());
    mDecoders.emplace("JBIG2Decode", std::make_unique<JBIG2Decode>());
    mDecoders.emplace("DCTDecode", std::make_unique<DCTDecode>());
}

Filter::~Filter() = default;

// The names after /Filter, up to the first that is not a filter: so
// "/Filter /FlateDecode /Length 5" gives Flate alone, an array of two names
// gives both in order.
std::vector<Decoder *> Filter::getDecoders()
{
    std::string header;
    mObject->getHeader(header);
    const std::size_t filterKey = header.find("/Filter");
    std::size_t pos = filterKey == notFound ? 0 : filterKey + 1;
    std::vector<Decoder *> decoders;
    for (;;) {
        const std::size_t slash = header.find('/', pos);
        if (slash == notFound)
            break;
        const std::size_t end = header.find_first_of(nameEnd, slash + 1);
        if (end == notFound)
            break;
        const auto decoder = mDecoders.find(header.substr(slash + 1, end - slash - 1));
        if (decoder == mDecoders.end())
            break;
        decoder->second->initialize(mObject);
        decoders.push_back(decoder->second.get());
        pos = end;
    }
    return decoders;
}

void Filter::getDecodedStream(std::string &out)
{
    const std::vector<Decoder *> decoders = getDecoders();
    out.clear();
    if (!mObject->getStream(out))
        return;
    // A decoder that fails leaves the data as it was; the next one goes on.
    for (Decoder *decoder : decoders)
        decoder->decode(out);
}

bool Filter::isPlainFlate()
{
    std::string header;
    mObject->getHeader(header);
    if (header.find("/DecodeParms") != notFound)
        return false;
    const std::vector<Decoder *> decoders = getDecoders();
    return decoders.size() == 1 && decoders.front() == mDecoders.at("FlateDecode").get();
}

} // namespace merge_lib
