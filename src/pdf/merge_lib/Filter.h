#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace merge_lib {

class Decoder;
class Object;

// Reads the stream of one object and undoes the filters that its /Filter
// entry names, in order.
class Filter
{
public:
    explicit Filter(Object *objectWithStream);
    virtual ~Filter();
    Filter(const Filter &) = delete;
    Filter &operator=(const Filter &) = delete;

    void getDecodedStream(std::string &out);
    // Whether the stream is Flate data alone, without parameters: what the
    // merge library writes itself.
    bool isPlainFlate();

private:
    std::vector<Decoder *> getDecoders();

    Object *mObject;
    // One decoder per filter name, living as long as this filter. Owning
    // them here rather than in one table for the process keeps two filters
    // alive at once from deleting each other's decoders.
    std::map<std::string, std::unique_ptr<Decoder>> mDecoders;
};

} // namespace merge_lib
