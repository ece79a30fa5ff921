#pragma once

#include "PassThroughDecoder.h"

namespace merge_lib {

using DCTDecode = PassThroughDecoder<struct DCTCodec>;

} // namespace merge_lib
