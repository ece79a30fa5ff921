// Compiled into each on-screen test with the screen size it was written for
// (OV_TEST_SCREEN, "WxH", from the SCREEN of ov_add_test). Before the test's
// main runs, a test started on an X server of another size (tests/run-test.sh
// without the size, or a developer's own display) starts itself again on an
// X server of its own of that size, so every run sees the screen the test
// expects.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef OV_TEST_SCREEN
#error "OV_TEST_SCREEN names the test's screen size"
#endif

namespace {

// The screen size tests/run-test.sh gives when it is told none.
constexpr const char *runnerDefaultScreen = "1280x1024";

// The arguments the program was started with.
std::vector<std::string> ownArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    while (start < all.size()) {
        const std::string::size_type end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

struct OwnScreen
{
    OwnScreen()
    {
        const char *platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || std::strcmp(platform, "xcb") != 0)
            return;
        const char *given = std::getenv("OV_XVFB_SCREEN");
        if (std::strcmp(given && *given ? given : runnerDefaultScreen, OV_TEST_SCREEN) == 0)
            return;
        std::vector<std::string> arguments = ownArguments();
        if (arguments.empty())
            return;
        // The program itself, whatever name it was started under.
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (length <= 0)
            return;
        self[length] = '\0';
        arguments.front() = self;
        const std::string server = std::string("-screen 0 ") + OV_TEST_SCREEN + "x24";
        std::vector<std::string> command{"xvfb-run", "-a", "-s", server};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        for (std::string &argument : command)
            argv.push_back(&argument.front());
        argv.push_back(nullptr);
        setenv("OV_XVFB_SCREEN", OV_TEST_SCREEN, 1);
        std::fflush(nullptr);
        execvp("xvfb-run", argv.data());
        std::fprintf(stderr, "cannot start xvfb-run for a %s screen: %s\n", OV_TEST_SCREEN, std::strerror(errno));
        std::_Exit(1);
    }
};

const OwnScreen ownScreen;

} // namespace
