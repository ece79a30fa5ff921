/*
 * Keeps its own copy of the message text, so what() stays valid as long as the exception; null
 * becomes empty.
 */
#include "Exception.h"

namespace merge_lib {

Exception::Exception(const char *message)
    : mMessage(message ? message : "")
{
}

Exception::Exception(const std::string &message)
    : mMessage(message)
{
}

Exception::Exception(const std::ostringstream &message)
    : mMessage(message.str())
{
}

const char *Exception::what() const noexcept
{
    return mMessage.c_str();
}

} // namespace merge_lib
