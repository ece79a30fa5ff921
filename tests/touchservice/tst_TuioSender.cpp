/*
 * Checks TuioSender from the outside, by decoding the UDP datagrams it sends to a listener in the
 * same process. A frame runs from startFrame with a stamp of the fake clock, through creating,
 * moving or dropping objects, to sendFrame; bundlesSoFar then takes what has arrived. Taking also
 * empties the listener, so some tests call it merely to discard earlier bundles. Time stands still
 * until a test changes the clock, which makes speeds and the once-per-second idle bundles exact.
 */
#include "Datagrams.h"
#include "FakeTickClock.h"
#include "TuioObject.h"
#include "TuioSender.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>

namespace {

// A tick count well past one second, as on any running machine.
constexpr std::uint64_t Start = 10000500;

// Gives a test a connected sender whose opening bundles are already taken. The frame id starts at
// -1 and SetUp uses up one startFrame, so the first frame a test starts has id 1. The sender is
// declared last and therefore destroyed first, while the listener it sends its closing bundles to
// still exists.
class TuioSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sender = std::make_unique<TuioSender>(clock, listener.port());
        ASSERT_TRUE(sender->isConnected());
        bundlesSoFar(listener); // the two empty bundles
        sender->startFrame(TuioStamp::now(clock)); // frame 0, never sent
    }

    FakeTickClock clock{Start};
    UdpListener listener;
    std::unique_ptr<TuioSender> sender;
};

TEST(TuioSenderConstruction, sendsTheEmptyCursorThenObjectBundle)
{
    FakeTickClock clock(Start);
    UdpListener listener;
    TuioSender sender(clock, listener.port());
    EXPECT_TRUE(sender.isConnected());
    EXPECT_EQ(sender.frameId(), -1);

    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 2u);
    // The bundle header takes 16 bytes, and the message sizes here include their 4-byte length
    // field: 16 + 28 + 32 = 76.
    EXPECT_EQ(bundles[0].size, 76u);
    // In OSC the time tag 1 means "immediately".
    EXPECT_EQ(bundles[0].timeTag, 1u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq -1"}));
    EXPECT_EQ(bundles[0].messages[0].size, 28u);
    EXPECT_EQ(bundles[0].messages[1].size, 32u);
    EXPECT_EQ(bundles[1].size, 76u);
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq -1"}));
}

TEST_F(TuioSenderTest, firstContactIsFrameOneWithIdleCursorAndObjectBundle)
{
    sender->startFrame(TuioStamp::now(clock));
    TUIO::TuioObject *object = sender->createObject(5, 0.5f, 0.25f, 1.0f);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->sessionId(), 0);
    sender->sendFrame();

    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].size, 76u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq 1"}));

    const OscBundle &objects = bundles[1];
    // 16 for the header, 32 for alive with one id, 76 for set and 32 for fseq. The set has 12
    // bytes of address, 16 of tags, 4 for "set", 40 for ten numbers and 4 of length.
    EXPECT_EQ(objects.size, 156u);
    EXPECT_EQ(objects.texts(), (Texts{"/tuio/2Dobj alive 0",
                                      "/tuio/2Dobj set 0 5 0.5 0.25 1 0 0 0 0 0",
                                      "/tuio/2Dobj fseq 1"}));
    EXPECT_EQ(objects.messages[0].size, 32u);
    EXPECT_EQ(objects.messages[1].size, 76u);
    EXPECT_EQ(objects.messages[1].tags, ",siiffffffff");
    EXPECT_EQ(objects.messages[2].size, 32u);
}

TEST_F(TuioSenderTest, setCarriesTheMotionOfTheLastUpdate)
{
    sender->startFrame(TuioStamp::now(clock));
    TUIO::TuioObject *object = sender->createObject(9, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();
    bundlesSoFar(listener);

    // With 0.5 s elapsed, the step of 0.0625 gives a speed of 0.125, and the change of speed from
    // 0 gives an acceleration of 0.25. These values are exact in binary floating point.
    clock.advance(500);
    sender->startFrame(TuioStamp::now(clock));
    sender->moveObject(object, 0.5625f, 0.5f, 1.0f);
    sender->sendFrame();
    const auto bundles = bundlesSoFar(listener);
    ASSERT_FALSE(bundles.empty());
    // The clock has entered a new second, so an idle cursor bundle comes first and the object
    // bundle is the last one.
    const OscBundle &objects = bundles.back();
    ASSERT_EQ(objects.messages.size(), 3u);
    const auto &set = objects.messages[1].arguments;
    ASSERT_EQ(set.size(), 11u);
    EXPECT_FLOAT_EQ(set[3].f, 0.5625f);
    EXPECT_FLOAT_EQ(set[5].f, 1.0f);       // angle
    EXPECT_FLOAT_EQ(set[6].f, 0.125f);     // x speed
    EXPECT_FLOAT_EQ(set[7].f, 0.0f);       // y speed
    EXPECT_FLOAT_EQ(set[8].f, 0.0f);       // rotation speed
    EXPECT_FLOAT_EQ(set[9].f, 0.25f);      // motion acceleration
    EXPECT_FLOAT_EQ(set[10].f, 0.0f);      // rotation acceleration
    EXPECT_EQ(objects.messages[2].text(), "/tuio/2Dobj fseq 2");
}

TEST_F(TuioSenderTest, moveAtTheSameStampAddsNoSet)
{
    sender->startFrame(TuioStamp::now(clock));
    TUIO::TuioObject *object = sender->createObject(1, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();
    bundlesSoFar(listener);

    // The object's second is newer than the last idle one: an idle bundle.
    sender->startFrame(TuioStamp::now(clock));
    // The clock has not advanced since the object was created, so the move finds no elapsed time
    // and leaves the position as it was.
    sender->moveObject(object, 0.75f, 0.75f, 1.0f);
    sender->sendFrame();
    auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dobj alive 0", "/tuio/2Dobj fseq 2"}));
    EXPECT_FLOAT_EQ(object->x(), 0.5f);

    // In the same second again: nothing goes out, but the frame id advances.
    sender->startFrame(TuioStamp::now(clock));
    sender->moveObject(object, 0.75f, 0.75f, 1.0f);
    sender->sendFrame();
    EXPECT_TRUE(bundlesSoFar(listener).empty());
    EXPECT_EQ(sender->frameId(), 3);
}

TEST_F(TuioSenderTest, twoObjectsChangedAtTheSameFrameTimeBothCarrySets)
{
    sender->startFrame(TuioStamp::now(clock));
    sender->createObject(3, 0.1f, 0.2f, 1.0f);
    sender->sendFrame();
    // The clock stays put, so the first object's last change carries the time of this second frame
    // as well. Its set is sent again beside that of the new object, though only the new one was
    // touched.
    sender->startFrame(TuioStamp::now(clock));
    sender->createObject(4, 0.3f, 0.4f, 1.0f);
    sender->sendFrame();

    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 3u);
    const OscBundle &second = bundles[2];
    EXPECT_EQ(second.texts(), (Texts{"/tuio/2Dobj alive 0 1",
                                     "/tuio/2Dobj set 0 3 0.1 0.2 1 0 0 0 0 0",
                                     "/tuio/2Dobj set 1 4 0.3 0.4 1 0 0 0 0 0",
                                     "/tuio/2Dobj fseq 2"}));
    // Two ids cost 8 bytes more than one, not 4: the tags ",sii" need a terminator and so grow
    // from 4 to 8 bytes.
    EXPECT_EQ(second.messages[0].size, 40u);
}

TEST_F(TuioSenderTest, droppingTheOnlyObjectLeavesAnEmptyAlive)
{
    sender->startFrame(TuioStamp::now(clock));
    TUIO::TuioObject *object = sender->createObject(2, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();
    bundlesSoFar(listener);

    // Ten ticks stay within the same second, so no idle cursor bundle joins the object bundle. The
    // removal shows only by the id missing from alive.
    clock.advance(10);
    sender->startFrame(TuioStamp::now(clock));
    sender->dropObject(object);
    sender->sendFrame();
    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq 2"}));
}

TEST_F(TuioSenderTest, sessionIdsCountUpAndAreNotReused)
{
    sender->startFrame(TuioStamp::now(clock));
    TUIO::TuioObject *first = sender->createObject(7, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();
    sender->startFrame(TuioStamp::now(clock));
    sender->dropObject(first);
    sender->sendFrame();
    sender->startFrame(TuioStamp::now(clock));
    // The same contact id as before and no other object alive, yet the session id moves on to 1.
    TUIO::TuioObject *second = sender->createObject(7, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();
    EXPECT_EQ(second->sessionId(), 1);
    const auto bundles = bundlesSoFar(listener);
    ASSERT_FALSE(bundles.empty());
    EXPECT_EQ(bundles.back().messages[0].text(), "/tuio/2Dobj alive 1");
}

TEST_F(TuioSenderTest, idleCursorBundleGoesOutOncePerSecond)
{
    // Frame 1 at 10000.5 s carries it; frame 2 in the same second does not;
    // frame 3 in the next second does.
    const std::uint64_t times[] = {Start, Start + 200, Start + 500};
    const bool cursorExpected[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        clock.set(times[i]);
        sender->startFrame(TuioStamp::now(clock));
        // A new object in each round makes an object bundle due in each frame, so the cursor
        // bundle is the only thing that varies.
        sender->createObject(i, 0.5f, 0.5f, 1.0f);
        sender->sendFrame();
        const auto bundles = bundlesSoFar(listener);
        ASSERT_FALSE(bundles.empty());
        EXPECT_EQ(bundles.size(), cursorExpected[i] ? 2u : 1u) << "frame " << i + 1;
        EXPECT_EQ(bundles[0].messages[0].address,
                  cursorExpected[i] ? "/tuio/2Dcur" : "/tuio/2Dobj");
    }
}

TEST_F(TuioSenderTest, nullObjectsAreIgnored)
{
    sender->startFrame(TuioStamp::now(clock));
    sender->moveObject(nullptr, 0.5f, 0.5f, 1.0f);
    sender->dropObject(nullptr);
    sender->sendFrame();
    // Only the idle bundles of the new second go out.
    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq 1"}));
}

TEST_F(TuioSenderTest, largeFrameIsSplitIntoDatagramsThatFit)
{
    // The sets alone take 76 * 1000 = 76000 bytes, more than one datagram can hold. Contact ids
    // repeat after 256 objects, but session ids do not.
    constexpr int Objects = 1000;
    sender->startFrame(TuioStamp::now(clock));
    for (int i = 0; i < Objects; ++i)
        sender->createObject(i % 256, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();

    auto bundles = bundlesSoFar(listener);
    ASSERT_GE(bundles.size(), 3u); // the idle cursor bundle and at least two object bundles
    bundles.erase(bundles.begin());
    int nextSession = 0;
    for (const OscBundle &bundle : bundles) {
        // 65507 is the largest UDP payload over IPv4: 65535 less 20 bytes of IP header and 8 of
        // UDP header.
        EXPECT_LE(bundle.size, 65507u);
        ASSERT_GE(bundle.messages.size(), 2u);
        const OscMessage &alive = bundle.messages.front();
        // The word "alive" and all 1000 ids, repeated in each part, so no part makes the objects
        // of another look gone.
        EXPECT_EQ(alive.arguments.size(), std::size_t(Objects + 1));
        EXPECT_EQ(bundle.messages.back().text(), "/tuio/2Dobj fseq 1");
        // Skips alive at the front and fseq at the back. The session counter runs on across the
        // bundles, so a set lost, doubled or reordered at a split would show.
        for (std::size_t m = 1; m + 1 < bundle.messages.size(); ++m) {
            ASSERT_EQ(bundle.messages[m].arguments[0].s, "set");
            EXPECT_EQ(bundle.messages[m].arguments[1].i, nextSession++);
        }
    }
    EXPECT_EQ(nextSession, Objects);
}

TEST(TuioSenderDestruction, sendsTheEmptyBundlesWhateverStaysAlive)
{
    FakeTickClock clock(Start);
    UdpListener listener;
    {
        // The inner block makes the destructor run before the last check. The object is still
        // alive then, but the closing bundles list no ids.
        TuioSender sender(clock, listener.port());
        sender.startFrame(TuioStamp::now(clock));
        sender.startFrame(TuioStamp::now(clock));
        sender.createObject(1, 0.5f, 0.5f, 1.0f);
        sender.sendFrame();
        bundlesSoFar(listener);
    }
    const auto bundles = bundlesSoFar(listener);
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq -1"}));
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq -1"}));
}

// Makes every new file descriptor fail while it lives.
class NoFreeDescriptors
{
public:
    // A new descriptor must be numbered below the soft limit. With 0 to 2 taken by the standard
    // streams, a limit of 3 leaves none, while descriptors already open keep working. The hard
    // limit is unchanged, so the destructor can raise the soft one again.
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit tight = m_saved;
        tight.rlim_cur = 3;
        setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

TEST(TuioSenderWithoutSocket, saysSoAndSendsNothing)
{
    FakeTickClock clock(Start);
    UdpListener listener;
    std::unique_ptr<TuioSender> sender;
    ::testing::internal::CaptureStdout();
    {
        // The listener's socket and the capture of stdout need descriptors and so are set up
        // before the limit. It ends with the block, before the captured output is read back.
        NoFreeDescriptors limit;
        sender = std::make_unique<TuioSender>(clock, listener.port());
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "could not create socket\n");
    EXPECT_FALSE(sender->isConnected());

    sender->startFrame(TuioStamp::now(clock));
    sender->startFrame(TuioStamp::now(clock));
    sender->createObject(1, 0.5f, 0.5f, 1.0f);
    sender->sendFrame();
    // Runs the destructor, so that its closing bundles are covered by the check below too.
    sender.reset();
    EXPECT_TRUE(bundlesSoFar(listener).empty());
}

} // namespace
