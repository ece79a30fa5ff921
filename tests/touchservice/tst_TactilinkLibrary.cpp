// The shared library as a host sees it: its exports, the datagrams on the
// default port 127.0.0.1:3333, and the small host that loads it.

#include "ChildProcess.h"
#include "Datagrams.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <sstream>

namespace {

constexpr int TuioPort = 3333;

TEST(TactilinkLibrary, exportsExactlyTheTwoEntryPoints)
{
    // A missing tool fails the test rather than skipping it, so the export check cannot silently
    // drop out.
    if (!ChildProcess::inPath("nm"))
        FAIL() << "nm (binutils) is needed for this test and was not found";
    // The -D option reads the dynamic symbol table, which is what a host can look up, and
    // --defined-only leaves out symbols the library merely imports.
    ChildProcess nm({"nm", "-D", "--defined-only", TACTILINK_LIBRARY});
    ASSERT_EQ(nm.wait(), 0) << nm.output();
    std::set<std::string> names;
    std::istringstream lines(nm.output());
    std::string address, type, name;
    // Each line must have exactly three columns. Imported symbols carry no address and would shift
    // the columns, which is another reason to list defined ones only.
    while (lines >> address >> type >> name)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"InitTUIOService", "StartCapture"})) << nm.output();
}

TEST(TactilinkLibrary, startCaptureAloneInitialisesAndReportsTheMissingTouchScreen)
{
    // The listener has to exist before the library starts sending, as UDP datagrams to a port
    // nobody has bound are lost.
    UdpListener listener(TuioPort);
    void *library = dlopen(TACTILINK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto startCapture = reinterpret_cast<unsigned int (*)()>(dlsym(library, "StartCapture"));
    auto initTUIOService = reinterpret_cast<void (*)()>(dlsym(library, "InitTUIOService"));
    ASSERT_NE(startCapture, nullptr);
    ASSERT_NE(initTUIOService, nullptr);

    ::testing::internal::CaptureStderr();
    // StartCapture is called before InitTUIOService on purpose: the two bundles checked below show
    // that it sets up the sender by itself.
    EXPECT_EQ(startCapture(), 0u) << "this test expects no touch screen to be attached";
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Tactilink: no touch screen found"), std::string::npos) << said;

    auto bundles = bundlesSoFar(listener);
    // An assertion rather than an expectation, because the next lines index both bundles.
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq -1"}));
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq -1"}));

    // Initialising again makes no second sender; starting again tries the
    // device again and still says so.
    initTUIOService();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startCapture(), 0u);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no touch screen found"),
              std::string::npos);
    // A second sender would have announced itself with another pair of empty bundles, so silence
    // shows that the first one is still in use.
    EXPECT_TRUE(bundlesSoFar(listener).empty());
}

TEST(TactilinkHost, keepsRunningWithoutTouchScreenAndStopsOnRequest)
{
    UdpListener listener(TuioPort);
    ChildProcess host({TACTILINK_HOST, TACTILINK_LIBRARY});
    ASSERT_TRUE(host.started());
    EXPECT_TRUE(host.waitForOutput("tactilink-host: no touch screen; trying again in 5 s"))
        << host.output();
    EXPECT_NE(host.output().find("Tactilink: no touch screen found"), std::string::npos)
        << host.output();
    EXPECT_TRUE(host.running());

    // Taking the two start-up bundles now leaves only those sent during shutdown for the count at
    // the end.
    const OscBundle cursor = nextBundle(listener);
    const OscBundle object = nextBundle(listener);
    EXPECT_EQ(cursor.texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq -1"}));
    EXPECT_EQ(object.texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq -1"}));

    host.signal(SIGTERM);
    // Waiting for the exit comes before the last checks, so that the output and the closing
    // bundles are complete. Status 0 shows that SIGTERM was handled, since an unhandled one would
    // kill the host.
    EXPECT_EQ(host.wait(), 0) << host.output();
    EXPECT_NE(host.output().find("tactilink-host: stopping"), std::string::npos);
    // Unloading the service at the end sends the empty bundles once more.
    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq -1"}));
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq -1"}));
}

// A library that cannot be loaded ends the host with status 1, whereas a missing touch screen
// keeps it running and retrying.
TEST(TactilinkHost, saysWhenTheLibraryCannotBeLoaded)
{
    ChildProcess host({TACTILINK_HOST, "/nonexistent/libtactilink.so"});
    EXPECT_EQ(host.wait(), 1);
    EXPECT_NE(host.output().find("tactilink-host: cannot load /nonexistent/libtactilink.so"),
              std::string::npos)
        << host.output();
}

} // namespace
