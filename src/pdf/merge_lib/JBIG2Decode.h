#pragma once

#include "PassThroughDecoder.h"

namespace merge_lib {

using JBIG2Decode = PassThroughDecoder<struct JBIG2Codec>;

} // namespace merge_lib
