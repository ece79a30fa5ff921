// Without an X display or a uinput device the mouse sinks say why and are
// not made.

#include "UinputMouseSink.h"
#include "XTestMouseSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Unsetting DISPLAY lasts for the rest of the process, so a later test that needs a display has to
// name it, as the next one does.
TEST(XTestMouseSink, withoutDisplayVariableSaysSo)
{
    ::unsetenv("DISPLAY");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(XTestMouseSink::create(), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Tactilink: no X display for mouse emulation (DISPLAY is not set)\n");
}

TEST(XTestMouseSink, unreachableDisplaySaysSo)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(XTestMouseSink::create(":9999.0"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Tactilink: cannot open the X display \":9999.0\" for mouse emulation\n");
}

TEST(UinputMouseSink, missingDeviceSaysSo)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(UinputMouseSink::create("/nonexistent/uinput"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Tactilink: cannot open /nonexistent/uinput for mouse emulation: No such file or "
              "directory\n");
}

// Unlike the missing path above, /dev/null can be opened, so this reaches the failure that follows
// a successful open.
TEST(UinputMouseSink, deviceThatIsNoUinputSaysSo)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(UinputMouseSink::create("/dev/null"), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the very start, which makes it a prefix test. The
    // reason after the colon is left unchecked.
    EXPECT_EQ(said.rfind("Tactilink: /dev/null cannot make a virtual pointer: ", 0), 0u) << said;
}

} // namespace
