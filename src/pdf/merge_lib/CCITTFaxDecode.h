#pragma once

#include "PassThroughDecoder.h"

namespace merge_lib {

using CCITTFaxDecode = PassThroughDecoder<struct CCITTFaxCodec>;

} // namespace merge_lib
