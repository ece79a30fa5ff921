// A real TUIO peer: oscdump from liblo reads the bundles of contacts fed
// through the report source.

#include "CTUIODialog.h"
#include "ChildProcess.h"
#include "FakeReportSource.h"
#include "FakeTickClock.h"
#include "RecordingMouseSink.h"
#include "TouchReport.h"
#include "UdpListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// Sends the OSC message with this address and no arguments to the port.
void sendProbe(int port, const std::string &address)
{
    // An OSC string ends with at least one zero byte and is padded to a multiple of four. "/ready"
    // has 6 characters and gets 2 zeros; a length that is already a multiple of four gets 4, so
    // the terminator is there in that case too.
    std::string packet = address;
    packet.append(4 - address.size() % 4, '\0');
    // The type tag string of a message without arguments. The explicit length keeps the zeros that
    // a plain C string append would cut off.
    packet.append(",\0\0\0", 4);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    ::close(fd);
}

// The lines oscdump printed, without their leading time stamps and without
// the probes that showed it was listening.
std::vector<std::string> messages(const std::string &output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // A line without a space has no stamp to cut and is dropped. Comparing six characters
        // makes this a prefix test, so whatever follows the probe's address does not matter.
        const std::string::size_type space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, 6, "/ready") != 0)
            lines.push_back(line.substr(space + 1));
    }
    return lines;
}

std::vector<double> numbersAfterSet(const std::string &line)
{
    // The line has to contain "set" in quotes; 5 is the length of that word with its quotes.
    std::istringstream in(line.substr(line.find("\"set\"") + 5));
    std::vector<double> numbers;
    double n;
    while (in >> n)
        numbers.push_back(n);
    return numbers;
}

TEST(TuioOscdump, oscdumpReadsTheBundlesOfFedContacts)
{
    if (!ChildProcess::inPath("oscdump"))
        FAIL() << "oscdump (package liblo-tools) is needed for this test and was not found";

    // The listener only serves to find a port number. It is gone at the end of the block, before
    // oscdump is started on the same port.
    int port = 0;
    {
        UdpListener free;
        port = free.port();
    }
    ChildProcess oscdump({"oscdump", "-L", std::to_string(port)});
    ASSERT_TRUE(oscdump.started());
    bool ready = false;
    // UDP does not tell the sender whether anyone is listening, so the probe is repeated until one
    // is printed. Further probes may be printed late, which is why messages() filters them too.
    for (int attempt = 0; attempt < 100 && !ready; ++attempt) {
        sendProbe(port, "/ready");
        ready = oscdump.waitForOutput("/ready", 100);
    }
    ASSERT_TRUE(ready) << "oscdump did not listen on port " << port << ": " << oscdump.output();
    // Taken before the dialog exists, because the dialog's opening bundles are the first four
    // expected lines.
    const std::string::size_type before = oscdump.output().size();

    FakeTickClock clock(10000500);
    auto reports = std::make_shared<FakeReportSource::Shared>();
    auto mouse = std::make_shared<RecordingMouseSink::Log>();
    CTUIODialog dialog(
        clock, [reports] { return std::make_unique<FakeReportSource>(reports); },
        std::make_unique<RecordingMouseSink>(mouse), port);
    dialog.OnInitDialog();
    ASSERT_TRUE(dialog.openTouchDevice());
    reports->push(TouchReport().record(0, Touching, 5, 2048, 1024).bytes);
    dialog.readReport();
    // Half a second for a move of 100 units gives a speed of 100 / 4095 / 0.5 and, from rest, an
    // acceleration of that speed / 0.5. It also enters a new second, so the cursor bundle appears
    // again with frame 2.
    clock.advance(500);
    reports->push(TouchReport().record(0, Touching, 5, 2148, 1024).bytes);
    dialog.readReport();
    clock.advance(10);
    reports->push(TouchReport().record(0, Lifted, 5, 2148, 1024).bytes);
    dialog.readReport();

    // Sent after the frames, so its line marks the end of the output to be checked.
    sendProbe(port, "/done");
    ASSERT_TRUE(oscdump.waitForOutput("/done")) << oscdump.output();

    const std::vector<std::string> lines = messages(oscdump.output().substr(before));
    // Four lines from opening, five for each of the first two frames, two for the lift and one for
    // the closing probe.
    ASSERT_EQ(lines.size(), 17u) << oscdump.output();
    const std::vector<std::string> expected = {
        "/tuio/2Dcur s \"alive\"",
        "/tuio/2Dcur si \"fseq\" -1",
        "/tuio/2Dobj s \"alive\"",
        "/tuio/2Dobj si \"fseq\" -1",
        "/tuio/2Dcur s \"alive\"",
        "/tuio/2Dcur si \"fseq\" 1",
        "/tuio/2Dobj si \"alive\" 0",
        "/tuio/2Dobj siiffffffff \"set\" 0 5 0.500122 0.250061 1.000000 0.000000 0.000000 "
        "0.000000 0.000000 0.000000",
        "/tuio/2Dobj si \"fseq\" 1",
        "/tuio/2Dcur s \"alive\"",
        "/tuio/2Dcur si \"fseq\" 2",
        "/tuio/2Dobj si \"alive\" 0",
        "", // the set of the move, checked below
        "/tuio/2Dobj si \"fseq\" 2",
        "/tuio/2Dobj s \"alive\"",
        "/tuio/2Dobj si \"fseq\" 3",
        "/done ",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!expected[i].empty()) {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i;
        }
    }
    // Index 12 is the line left empty in the expected list: 4 opening lines, 5 of frame 1 and 3 of
    // frame 2 come before it. Its computed speeds are compared with a tolerance because oscdump
    // prints rounded decimals.
    const std::vector<double> set = numbersAfterSet(lines[12]);
    ASSERT_EQ(set.size(), 10u) << lines[12];
    EXPECT_EQ(set[0], 0);                              // session id
    EXPECT_EQ(set[1], 5);                              // contact id
    EXPECT_NEAR(set[2], 2148 / 4095.0, 1e-6);          // x
    EXPECT_NEAR(set[5], 100 / 4095.0 / 0.5, 1e-5);     // x speed
    EXPECT_NEAR(set[8], 100 / 4095.0 / 0.25, 1e-5);    // motion acceleration

    EXPECT_EQ(mouse->size(), 3u);
}

} // namespace
