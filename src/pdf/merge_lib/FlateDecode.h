#pragma once

#include "Decoder.h"
#include "FilterPredictor.h"

#include <memory>

namespace merge_lib {

// zlib's deflate and inflate; after inflating, the row predictor, if the
// stream has one. The merge writes its own streams with encode.
class FlateDecode : public Decoder
{
public:
    FlateDecode();
    ~FlateDecode() override;

    bool encode(std::string &data) override;
    bool decode(std::string &data) override;
    void initialize(Object *objectWithStream) override;

private:
    std::unique_ptr<FilterPredictor> mPredictor;
};

} // namespace merge_lib
