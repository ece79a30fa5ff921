#pragma once

#include <exception>
#include <sstream>
#include <string>

namespace merge_lib {

// The one error type the merge library throws. It carries an English text
// that the caller logs before it falls back to a plain PDF.
class Exception : public std::exception
{
public:
    explicit Exception(const char *message);
    explicit Exception(const std::string &message);
    explicit Exception(const std::ostringstream &message);

    const char *what() const noexcept override;

private:
    std::string mMessage;
};

} // namespace merge_lib
