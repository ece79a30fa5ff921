/*
 * Stops a decode by exception once its output exceeds maxDecodedSize; exactly that size still
 * passes.
 */
#include "Decoder.h"

#include "Exception.h"
#include "TokenUtils.h"

namespace merge_lib {

void Decoder::checkDecodedSize(std::size_t size)
{
    if (size > maxDecodedSize)
        throw Exception("Decoded stream is larger than " + uIntToStr(maxDecodedSize) + " bytes");
}

} // namespace merge_lib
