// Under a real X server: the XTest sink moves the pointer and presses the
// buttons, also when driven by fed touch reports. xdotool reads the pointer
// back.

#include "CTUIODialog.h"
#include "ChildProcess.h"
#include "FakeReportSource.h"
#include "FakeTickClock.h"
#include "TouchReport.h"
#include "XTestMouseSink.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros would otherwise clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <vector>

namespace {

// Compares what the sink does with what the X server reports. The pointer is read by a separate
// xdotool process and the buttons over the fixture's own connection, so a check sees only what has
// reached the server. Width and height are those of the whole X screen, in pixels.
class XTestMouseSinkTest : public ::testing::Test
{
protected:
    // One connection stays open for all tests: an X server without clients
    // resets and refuses connections for a moment.
    static void SetUpTestSuite() { display = XOpenDisplay(nullptr); }
    static void TearDownTestSuite()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on
        // xdotool and on an open display.
        if (!ChildProcess::inPath("xdotool"))
            FAIL() << "xdotool is needed for this test and was not found";
        ASSERT_NE(display, nullptr) << "this test needs an X display";
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
    }

    // "X=.. Y=.." as xdotool reports the pointer.
    std::string pointer()
    {
        ChildProcess xdotool({"xdotool", "getmouselocation", "--shell"});
        xdotool.wait();
        const std::string &out = xdotool.output();
        const auto x = out.find("X=");
        const auto y = out.find("Y=");
        // Returning the raw output makes the failed comparison show what xdotool said instead.
        if (x == std::string::npos || y == std::string::npos)
            return out;
        // stoi stops at the end of the line, so "X=512" followed by more lines gives 512.
        return "X=" + std::to_string(std::stoi(out.substr(x + 2)))
               + " Y=" + std::to_string(std::stoi(out.substr(y + 2)));
    }

    unsigned int buttons()
    {
        Window root, child;
        int rootX, rootY, winX, winY;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX,
                      &winY, &mask);
        // The mask also holds modifier keys such as Caps Lock; dropping them leaves the left
        // button (1) and the right one (3).
        return mask & (Button1Mask | Button3Mask);
    }

    static std::string at(long long x, long long y)
    {
        return "X=" + std::to_string(x) + " Y=" + std::to_string(y);
    }

    static Display *display;
    long long width = 0;
    long long height = 0;
};

Display *XTestMouseSinkTest::display = nullptr;

TEST_F(XTestMouseSinkTest, movesThePointerAndPressesTheButtons)
{
    std::unique_ptr<MouseSink> sink = XTestMouseSink::create();
    ASSERT_NE(sink, nullptr);

    // The absolute range has 65536 steps across the screen, so 32768 is half the width and 16384 a
    // quarter of the height. On a 1024 by 768 screen that is 512, 192.
    sink->mouseEvent(MouseSink::Move, 32768, 16384);
    EXPECT_EQ(pointer(), at(width / 2, height / 4));

    sink->mouseEvent(MouseSink::Move | MouseSink::LeftDown, 0, 0);
    EXPECT_EQ(pointer(), at(0, 0));
    EXPECT_EQ(buttons(), unsigned(Button1Mask));
    sink->mouseEvent(MouseSink::RightDown, 100, 100); // no move: the pointer stays
    EXPECT_EQ(buttons(), unsigned(Button1Mask | Button3Mask));
    EXPECT_EQ(pointer(), at(0, 0));
    sink->mouseEvent(MouseSink::RightUp | MouseSink::LeftUp, 0, 0);
    EXPECT_EQ(buttons(), 0u);

    // The largest coordinate reaches the last pixel and not one beyond: 65535 * 1024 / 65536 is
    // 1023 in whole numbers.
    sink->mouseEvent(MouseSink::Move, 65535, 65535);
    EXPECT_EQ(pointer(), at(65535 * width / 65536, 65535 * height / 65536));
}

TEST_F(XTestMouseSinkTest, fedContactDrivesThePointer)
{
    FakeTickClock clock(10000500);
    auto reports = std::make_shared<FakeReportSource::Shared>();
    CTUIODialog dialog(
        clock, [reports] { return std::make_unique<FakeReportSource>(reports); },
        XTestMouseSink::create());
    ASSERT_TRUE(dialog.openTouchDevice());

    reports->push(TouchReport().record(0, Touching, 5, 2048, 1024).bytes);
    dialog.readReport();
    // The contact's 2048 and 1024 arrive as 32768 and 16384, sixteen times as much, which takes
    // the 12-bit sensor range to the 16-bit mouse range. The first touch also presses the left
    // button.
    EXPECT_EQ(pointer(), at(32768 * width / 65536, 16384 * height / 65536));
    EXPECT_EQ(buttons(), unsigned(Button1Mask));

    clock.advance(50);
    reports->push(TouchReport().record(0, Touching, 5, 3072, 2048).bytes);
    dialog.readReport();
    EXPECT_EQ(pointer(), at(49152 * width / 65536, 32768 * height / 65536));

    // The clock is not advanced here: the release does not depend on time having passed since the
    // move.
    reports->push(TouchReport().record(0, Lifted, 5, 3072, 2048).bytes);
    dialog.readReport();
    EXPECT_EQ(buttons(), 0u);
}

// Two monitors side by side on the one X screen, the right one primary,
// for as long as the object lives.
class TwoMonitors
{
public:
    explicit TwoMonitors(Display *display) : m_display(display)
    {
        // Whole pixels only: with an odd width the last column belongs to neither monitor.
        const int halfWidth = DisplayWidth(display, DefaultScreen(display)) / 2;
        const int height = DisplayHeight(display, DefaultScreen(display));
        add("TactilinkLeft", 0, halfWidth, height, False);
        add("TactilinkRight", halfWidth, halfWidth, height, True);
        // Waits until the server has handled the requests. The sink uses another connection and
        // could otherwise still find the old layout.
        XSync(display, False);
    }
    ~TwoMonitors()
    {
        for (Atom name : m_names)
            XRRDeleteMonitor(m_display, DefaultRootWindow(m_display), name);
        XSync(m_display, False);
    }

private:
    void add(const char *name, int x, int width, int height, Bool primary)
    {
        // Allocated with room for no outputs, so the monitor is just a named rectangle on the
        // screen and needs no real hardware behind it.
        XRRMonitorInfo *monitor = XRRAllocateMonitor(m_display, 0);
        monitor->name = XInternAtom(m_display, name, False);
        monitor->primary = primary;
        monitor->x = x;
        monitor->y = 0;
        monitor->width = width;
        monitor->height = height;
        // The physical size is in millimetres, here at four pixels to one.
        monitor->mwidth = width / 4;
        monitor->mheight = height / 4;
        XRRSetMonitor(m_display, DefaultRootWindow(m_display), monitor);
        // The name is kept because the destructor deletes the monitor by it, and the structure is
        // freed right after.
        m_names.push_back(monitor->name);
        XRRFreeMonitors(monitor);
    }

    // Borrowed from the fixture, and has to stay open until the destructor has run.
    Display *m_display;
    std::vector<Atom> m_names;
};

TEST_F(XTestMouseSinkTest, absoluteRangeCoversThePrimaryMonitor)
{
    // Created before the monitors exist, so the sink has to follow a layout that changes during
    // its life.
    std::unique_ptr<MouseSink> sink = XTestMouseSink::create();
    ASSERT_NE(sink, nullptr);
    const long long half = width / 2;
    {
        TwoMonitors monitors(display);
        sink->mouseEvent(MouseSink::Move, 32768, 16384);
        // The right monitor begins at half the width, and the middle of its range lies half a
        // monitor further: 512 + 256 = 768 on a 1024 pixel screen.
        EXPECT_EQ(pointer(), at(half + half / 2, height / 4));
        sink->mouseEvent(MouseSink::Move, 0, 0);
        EXPECT_EQ(pointer(), at(half, 0));
    }
    // Without a primary monitor the whole screen counts.
    sink->mouseEvent(MouseSink::Move, 32768, 16384);
    EXPECT_EQ(pointer(), at(width / 2, height / 4));
}

} // namespace
