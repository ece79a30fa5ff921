#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Collects what the code under test writes to std::cout or std::cerr while
// it lives, and gives the stream back afterwards.
class CapturedOutput
{
public:
    explicit CapturedOutput(std::ostream &stream)
        : mStream(stream)
        , mPrevious(stream.rdbuf(mBuffer.rdbuf()))
    {
    }
    ~CapturedOutput() { mStream.rdbuf(mPrevious); }
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    std::string text() const { return mBuffer.str(); }

private:
    std::ostream &mStream;
    std::ostringstream mBuffer;
    std::streambuf *mPrevious;
};
