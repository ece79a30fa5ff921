/*
 * Feeds hand-made touch reports to the dialog and compares both results: the OSC bundles that
 * reach a local UDP listener and the mouse events in a log. Tests built on Fixture read each
 * report on their own thread, so its effects are there when feed() returns. The capture tests
 * start the reader thread instead and wait for bundles to come. The dialog's time moves only when
 * a test advances the fake clock, so the limits for taps and holds can be met to the millisecond.
 * Bundles need OnInitDialog() first, and reports need openTouchDevice() or startCapture().
 */
#include "CTUIODialog.h"
#include "Datagrams.h"
#include "FakeReportSource.h"
#include "FakeTickClock.h"
#include "RecordingMouseSink.h"
#include "TouchReport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>

namespace {

constexpr std::uint64_t Start = 10000500;
using Event = RecordingMouseSink::Event;
constexpr unsigned Move = MouseSink::Move;
constexpr unsigned LeftDown = MouseSink::LeftDown;
constexpr unsigned LeftUp = MouseSink::LeftUp;
// Both flags sit in one event, so a right click is a single entry in the log.
constexpr unsigned RightClick = MouseSink::RightDown | MouseSink::RightUp;

// The host window with a fake touch screen, a fake clock and a recording
// mouse, sending to a listener of the test.
class Fixture
{
public:
    // The dialog gets its touch screen through a function, which is why a test must open the
    // device before it feeds reports. The mouse log and the reports stay shared with the test.
    Fixture()
        : dialog(
            clock, [this] { return std::make_unique<FakeReportSource>(reports); },
            std::make_unique<RecordingMouseSink>(mouse), listener.port())
    {
    }

    // Queues the report before the read, so that readReport() finds it at once and does not wait
    // for its time-out.
    void feed(const TouchReport &report)
    {
        reports->push(report.bytes);
        dialog.readReport();
    }

    FakeTickClock clock{Start};
    UdpListener listener;
    std::shared_ptr<FakeReportSource::Shared> reports =
        std::make_shared<FakeReportSource::Shared>();
    std::shared_ptr<RecordingMouseSink::Log> mouse = std::make_shared<RecordingMouseSink::Log>();
    // Declared last: members are made in this order and destroyed in reverse, so the clock, the
    // listener and the reports exist before the dialog and outlive it.
    CTUIODialog dialog;
};

class CTUIODialogTest : public ::testing::Test, public Fixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.OnInitDialog());
        // Start-up sends two bundles. Reading them here keeps them out of the counts in the tests.
        ASSERT_EQ(bundlesSoFar(listener).size(), 2u);
        ASSERT_TRUE(dialog.openTouchDevice());
    }

    // The object bundles that went out since the last call, cursor bundles left out.
    std::vector<OscBundle> objectBundles()
    {
        // Cursor bundles are read and dropped, so a later bundlesSoFar() does not see them either.
        // Moving out of the loop's bundles is fine because the returned vector is a temporary that
        // lives until the loop ends.
        std::vector<OscBundle> out;
        for (OscBundle &b : bundlesSoFar(listener)) {
            if (!b.messages.empty() && b.messages[0].address == "/tuio/2Dobj")
                out.push_back(std::move(b));
        }
        return out;
    }
};

TEST_F(CTUIODialogTest, contactIsAddedMovedAndLifted)
{
    feed(TouchReport().record(0, Touching, 5, 2048, 1024));
    auto bundles = bundlesSoFar(listener);
    // An idle cursor bundle goes out ahead of the object bundle.
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq 1"}));
    // 16 bytes of header, 32 for alive, 76 for set and 32 for fseq, each message with its 4-byte
    // length word.
    EXPECT_EQ(bundles[1].size, 156u);
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive 0",
                                         "/tuio/2Dobj set 0 5 0.500122 0.250061 1 0 0 0 0 0",
                                         "/tuio/2Dobj fseq 1"}));

    // Half a second for 100 units of X gives the speed checked below: 100 / 4095 / 0.5, about
    // 0.0488 of the width per second.
    clock.advance(500);
    feed(TouchReport().record(0, Touching, 5, 2148, 1024));
    bundles = objectBundles();
    ASSERT_EQ(bundles.size(), 1u);
    ASSERT_EQ(bundles[0].messages.size(), 3u);
    // Argument 0 is the word set itself, 1 and 2 are the session and symbol ids, 3 and 4 the
    // position, 6 and 7 the speeds.
    const auto &set = bundles[0].messages[1].arguments;
    EXPECT_FLOAT_EQ(set[3].f, float(2148 / 4095.0));
    EXPECT_NEAR(set[6].f, 100 / 4095.0 / 0.5, 1e-5); // x speed
    EXPECT_FLOAT_EQ(set[7].f, 0.0f);
    EXPECT_EQ(bundles[0].messages[2].text(), "/tuio/2Dobj fseq 2");

    clock.advance(10);
    feed(TouchReport().record(0, Lifted, 5, 2148, 1024));
    bundles = objectBundles();
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq 3"}));

    // Mouse points are the raw coordinates times 16: 2048 becomes 32768 and 2148 becomes 34368.
    EXPECT_EQ(*mouse, (RecordingMouseSink::Log{{Move | LeftDown, 32768, 16384},
                                               {Move, 34368, 16384},
                                               {LeftUp, 34368, 16384}}));
}

TEST_F(CTUIODialogTest, fullScaleGivesOneAndTheLastMousePoint)
{
    feed(TouchReport().record(0, Touching, 1, 4095, 2048));
    const auto bundles = objectBundles();
    ASSERT_EQ(bundles.size(), 1u);
    const auto &set = bundles[0].messages[1].arguments;
    EXPECT_FLOAT_EQ(set[3].f, 1.0f);
    EXPECT_FLOAT_EQ(set[4].f, float(2048 / 4095.0));
    // 4095 * 16 is 65520, so the largest mouse coordinate stays a little below 65535.
    EXPECT_EQ(*mouse, (RecordingMouseSink::Log{{Move | LeftDown, 65520, 32768}}));
}

TEST_F(CTUIODialogTest, coordinatesBeyondTheRangeAreClamped)
{
    // Both values lie above 4095 and are held to it, for the bundle and the mouse alike.
    feed(TouchReport().record(0, Touching, 1, 0xFFFF, 5000));
    const auto bundles = objectBundles();
    ASSERT_EQ(bundles.size(), 1u);
    const auto &set = bundles[0].messages[1].arguments;
    EXPECT_FLOAT_EQ(set[3].f, 1.0f);
    EXPECT_FLOAT_EQ(set[4].f, 1.0f);
    EXPECT_EQ(*mouse, (RecordingMouseSink::Log{{Move | LeftDown, 65520, 65520}}));
}

TEST_F(CTUIODialogTest, emptyRecordInBetweenKeepsTheContact)
{
    feed(TouchReport().record(0, Touching, 3, 100, 100));
    clock.advance(20);
    feed(TouchReport().record(0, EmptyRecord, 0, 0, 0));
    clock.advance(20);
    feed(TouchReport().record(0, Touching, 3, 120, 100));
    const auto bundles = objectBundles();
    // Three reports give two bundles: the empty record sends nothing, and the contact goes on
    // under session id 0 instead of coming back as a new one.
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[1].messages[0].text(), "/tuio/2Dobj alive 0");
    EXPECT_EQ(bundles[1].messages[1].arguments[0].s, "set");
    EXPECT_EQ(bundles[1].messages[1].arguments[1].i, 0);
    EXPECT_EQ(*mouse, (RecordingMouseSink::Log{{Move | LeftDown, 1600, 1600}, {Move, 1920, 1600}}));
}

TEST_F(CTUIODialogTest, liftOfAnUnknownContactSendsNothingButEndsTheSlot)
{
    feed(TouchReport().record(0, Lifted, 9, 100, 100));
    EXPECT_TRUE(bundlesSoFar(listener).empty());
    EXPECT_TRUE(mouse->empty());

    feed(TouchReport().record(0, Touching, 9, 100, 100));
    const auto bundles = objectBundles();
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].messages[0].text(), "/tuio/2Dobj alive 0");
    // Frame number 1 shows that the stray lift used up no number.
    EXPECT_EQ(bundles[0].messages.back().text(), "/tuio/2Dobj fseq 1");
    EXPECT_EQ(*mouse, (RecordingMouseSink::Log{{Move | LeftDown, 1600, 1600}}));
}

TEST_F(CTUIODialogTest, laterSlotsNeverTouchTheMouse)
{
    feed(TouchReport().record(1, Touching, 7, 100, 100));
    clock.advance(10);
    feed(TouchReport().record(1, Touching, 7, 200, 100));
    clock.advance(10);
    // Slot 0 lifting the same contact: no mouse event, as the left button
    // is not held, but the contact goes.
    feed(TouchReport().record(0, Lifted, 7, 200, 100));
    const auto bundles = objectBundles();
    // One bundle each for adding, moving and lifting. The lift finds its object by contact id 7,
    // although it comes in slot 0 and the touches came in slot 1.
    ASSERT_EQ(bundles.size(), 3u);
    EXPECT_EQ(bundles[2].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq 3"}));
    EXPECT_TRUE(mouse->empty());
}

TEST_F(CTUIODialogTest, fullReportCarriesTenRecords)
{
    TouchReport report;
    for (int slot = 0; slot < 10; ++slot)
        report.record(slot, Touching, static_cast<unsigned char>(20 + slot), 100 * slot, 50);
    // Bytes 61 to 63 are no record.
    report.bytes[61] = Touching;
    // Read as a record, these bytes would begin an eleventh contact, with id 99.
    report.bytes[62] = 99;
    feed(report);
    const auto bundles = objectBundles();
    // Each record sends a bundle of its own, so one report of ten contacts takes the frame number
    // to 10.
    ASSERT_EQ(bundles.size(), 10u);
    EXPECT_EQ(bundles.back().messages[0].text(), "/tuio/2Dobj alive 0 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(bundles.back().messages.back().text(), "/tuio/2Dobj fseq 10");
    // Message 0 is alive and the set messages follow in slot order, so slot 9 is message 10, with
    // contact id 20 + 9.
    EXPECT_EQ(bundles.back().messages[10].arguments[2].i, 29); // symbol id of slot 9
}

TEST_F(CTUIODialogTest, otherReportIdsArePassedOver)
{
    // The record would be a good new contact; only the 3 in byte 0 keeps it from being handled.
    feed(TouchReport(64, 3).record(0, Touching, 1, 100, 100));
    EXPECT_TRUE(bundlesSoFar(listener).empty());
    EXPECT_TRUE(mouse->empty());
}

TEST_F(CTUIODialogTest, timeOutAndFailedReadsArePassedOver)
{
    dialog.readReport(); // nothing queued: the read times out
    ::testing::internal::CaptureStderr();
    reports->push({FakeReportSource::FailMarker});
    dialog.readReport();
    reports->push({FakeReportSource::FailMarker});
    dialog.readReport();
    // Two failed reads in a row print the message once.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Tactilink: the touch screen cannot be read\n");
    feed(TouchReport().record(0, Touching, 1, 100, 100));
    EXPECT_EQ(objectBundles().size(), 1u);
}

TEST_F(CTUIODialogTest, contactWhoseLiftWasMissedReplacesItsObject)
{
    feed(TouchReport().record(0, Touching, 5, 100, 100));
    clock.advance(10);
    // Contact 5 turns up in slot 1 with no lift from slot 0. The new object takes session id 1,
    // and id 0 leaves the alive list in the same bundle.
    feed(TouchReport().record(1, Touching, 5, 300, 300));
    const auto bundles = objectBundles();
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive 1",
                                         "/tuio/2Dobj set 1 5 0.0732601 0.0732601 1 0 0 0 0 0",
                                         "/tuio/2Dobj fseq 2"}));
    clock.advance(10);
    feed(TouchReport().record(1, Lifted, 5, 300, 300));
    // Nothing is left alive, so the replaced object did not linger.
    EXPECT_EQ(objectBundles()[0].messages[0].text(), "/tuio/2Dobj alive");
}

TEST_F(CTUIODialogTest, unknownStatusIsStoredAndCausesNothing)
{
    // 0x80 is neither Touching nor Lifted, yet it is remembered as the slot's last status and
    // decides how the next record is taken.
    feed(TouchReport().record(0, 0x80, 4, 100, 100));
    feed(TouchReport().record(0, Touching, 4, 100, 100)); // after 0x80: nothing
    EXPECT_TRUE(bundlesSoFar(listener).empty());
    EXPECT_TRUE(mouse->empty());
    clock.advance(10);
    // Now the slot counts as touching: a continuing contact without an
    // object presses the mouse but sends nothing.
    feed(TouchReport().record(0, Touching, 4, 110, 100));
    EXPECT_TRUE(bundlesSoFar(listener).empty());
    EXPECT_EQ(*mouse, (RecordingMouseSink::Log{{Move | LeftDown, 1760, 1600}}));
}

TEST(CTUIODialogUninitialised, contactsGoNowhereWhileTheMouseStillWorks)
{
    // OnInitDialog() is left out on purpose: the mouse must not depend on the sender.
    Fixture f;
    ASSERT_TRUE(f.dialog.openTouchDevice());
    f.feed(TouchReport().record(0, Touching, 1, 100, 100));
    f.feed(TouchReport().record(0, Lifted, 1, 100, 100));
    EXPECT_TRUE(bundlesSoFar(f.listener).empty());
    EXPECT_EQ(*f.mouse, (RecordingMouseSink::Log{{Move | LeftDown, 1600, 1600},
                                                 {LeftUp, 1600, 1600}}));
}

TEST(CTUIODialogWithoutSocket, contactsAreIgnoredWhileTheMouseStillWorks)
{
    Fixture f;
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    // With descriptors 0 to 2 in use, a limit of 3 makes the next socket() call fail. Sockets that
    // are already open, such as the listener's, go on working.
    tight.rlim_cur = 3;
    ::testing::internal::CaptureStdout();
    setrlimit(RLIMIT_NOFILE, &tight);
    f.dialog.OnInitDialog();
    // Put back before anything else needs a descriptor: the captured output, the marker socket and
    // the tests that follow.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "could not create socket\n");

    ASSERT_TRUE(f.dialog.openTouchDevice());
    f.feed(TouchReport().record(0, Touching, 1, 100, 100));
    f.feed(TouchReport().record(0, Lifted, 1, 100, 100));
    EXPECT_TRUE(bundlesSoFar(f.listener).empty());
    EXPECT_EQ(f.mouse->size(), 2u);
}

// Mouse emulation of slot 0: each case feeds records (after so many
// milliseconds, status, X, Y) and lists the mouse events that must follow.
struct Step
{
    // Counted from the step before, not from the start of the case.
    std::uint64_t after;
    unsigned char status;
    int X;
    int Y;
};

struct MouseCase
{
    const char *name;
    std::vector<Step> steps;
    RecordingMouseSink::Log expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in MouseCase's namespace.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const MouseCase &c, std::ostream *out)
{
    *out << c.name;
}

class MouseEmulation : public ::testing::TestWithParam<MouseCase>, public Fixture
{
};

TEST_P(MouseEmulation, followsTheFirstSlot)
{
    // No OnInitDialog() here, as these cases look at the mouse alone.
    ASSERT_TRUE(dialog.openTouchDevice());
    for (const Step &step : GetParam().steps) {
        clock.advance(step.after);
        feed(TouchReport().record(0, step.status, 1, step.X, step.Y));
    }
    EXPECT_EQ(*mouse, GetParam().expected);
}

// Distances are in mouse units, 16 to a raw step. A second tap 24 steps (384) away snaps to the
// first point, but one 25 steps (400) away does not. While the finger is down, 400 keeps both the
// double tap and the right click, and 30 steps (480) cancels them. Times run from the first press:
// a second tap at 250 + 250 = 500 ms snaps and at 501 ms does not; a hold gives a right click at
// 2001 ms but not at 2000. A tap that snapped ends the pair, so the third is fresh.
const MouseCase mouseCases[] = {
    {"doubleTapSnapsToTheFirstPoint",
     {{0, Touching, 1000, 1000}, {100, Lifted, 1000, 1000}, {100, Touching, 1010, 1010}},
     {{Move | LeftDown, 16000, 16000}, {LeftUp, 16000, 16000}, {Move | LeftDown, 16000, 16000}}},
    {"thirdTapIsFresh",
     {{0, Touching, 1000, 1000},
      {100, Lifted, 1000, 1000},
      {100, Touching, 1010, 1010},
      {50, Lifted, 1010, 1010},
      {50, Touching, 1010, 1010}},
     {{Move | LeftDown, 16000, 16000},
      {LeftUp, 16000, 16000},
      {Move | LeftDown, 16000, 16000},
      {LeftUp, 16160, 16160},
      {Move | LeftDown, 16160, 16160}}},
    {"secondTapJustNearEnoughSnaps",
     {{0, Touching, 1000, 1000}, {100, Lifted, 1000, 1000}, {100, Touching, 1024, 1000}},
     {{Move | LeftDown, 16000, 16000}, {LeftUp, 16000, 16000}, {Move | LeftDown, 16000, 16000}}},
    {"secondTap400AwayIsFresh",
     {{0, Touching, 1000, 1000}, {100, Lifted, 1000, 1000}, {100, Touching, 1025, 1000}},
     {{Move | LeftDown, 16000, 16000}, {LeftUp, 16000, 16000}, {Move | LeftDown, 16400, 16000}}},
    {"secondTapAtTheDoubleClickTimeSnaps",
     {{0, Touching, 1000, 1000}, {250, Lifted, 1000, 1000}, {250, Touching, 1001, 1000}},
     {{Move | LeftDown, 16000, 16000}, {LeftUp, 16000, 16000}, {Move | LeftDown, 16000, 16000}}},
    {"secondTapAfterTheDoubleClickTimeIsFresh",
     {{0, Touching, 1000, 1000}, {250, Lifted, 1000, 1000}, {251, Touching, 1001, 1000}},
     {{Move | LeftDown, 16000, 16000}, {LeftUp, 16000, 16000}, {Move | LeftDown, 16016, 16000}}},
    {"longHoldGivesOneRightClick",
     {{0, Touching, 1000, 1000},
      {1000, Touching, 1001, 1000},
      {1001, Touching, 1002, 1000},
      {100, Touching, 1003, 1000},
      {10, Lifted, 1003, 1000}},
     {{Move | LeftDown, 16000, 16000},
      {Move, 16016, 16000},
      {Move, 16032, 16000},
      {RightClick, 16032, 16000},
      {Move, 16048, 16000},
      {LeftUp, 16048, 16000}}},
    {"holdOfExactly2000msIsNoRightClick",
     {{0, Touching, 1000, 1000}, {2000, Touching, 1000, 1000}},
     {{Move | LeftDown, 16000, 16000}, {Move, 16000, 16000}}},
    {"movingAwayCancelsTheRightClick",
     {{0, Touching, 1000, 1000},
      {100, Touching, 1030, 1000},
      {2000, Touching, 1030, 1000},
      {10, Lifted, 1030, 1000}},
     {{Move | LeftDown, 16000, 16000},
      {Move, 16480, 16000},
      {Move, 16480, 16000},
      {LeftUp, 16480, 16000}}},
    {"movingAwayCancelsTheDoubleClick",
     {{0, Touching, 1000, 1000},
      {100, Touching, 1030, 1000},
      {10, Lifted, 1030, 1000},
      {10, Touching, 1005, 1000}},
     {{Move | LeftDown, 16000, 16000},
      {Move, 16480, 16000},
      {LeftUp, 16480, 16000},
      {Move | LeftDown, 16080, 16000}}},
    {"moving400AwayKeepsTheDoubleClick",
     {{0, Touching, 1000, 1000},
      {100, Touching, 1025, 1000},
      {10, Lifted, 1025, 1000},
      {10, Touching, 1005, 1000}},
     {{Move | LeftDown, 16000, 16000},
      {Move, 16400, 16000},
      {LeftUp, 16400, 16000},
      {Move | LeftDown, 16000, 16000}}},
    {"moving400AwayKeepsTheRightClick",
     {{0, Touching, 1000, 1000}, {100, Touching, 1025, 1000}, {2000, Touching, 1025, 1000}},
     {{Move | LeftDown, 16000, 16000},
      {Move, 16400, 16000},
      {Move, 16400, 16000},
      {RightClick, 16400, 16000}}},
    {"liftWithoutPressSendsNothing", {{0, Lifted, 1000, 1000}}, {}},
    {"continuingWithoutTheButtonPressesIt",
     {{0, 0x80, 1000, 1000}, {10, Touching, 1000, 1000}, {10, Touching, 1001, 1000}},
     {{Move | LeftDown, 16016, 16000}}},
};

INSTANTIATE_TEST_SUITE_P(Table, MouseEmulation, ::testing::ValuesIn(mouseCases),
                         [](const ::testing::TestParamInfo<MouseCase> &info) {
                             // Becomes part of the test's name, so case names must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Starting and restarting the reader thread.
class CaptureTest : public ::testing::Test
{
protected:
    FakeTickClock clock{Start};
    UdpListener listener;
    std::vector<std::shared_ptr<FakeReportSource::Shared>> devices;
    // Counts each attempt to open the device, also those that find none.
    int opened = 0;
    bool deviceAttached = true;
    std::shared_ptr<RecordingMouseSink::Log> mouse = std::make_shared<RecordingMouseSink::Log>();
    // Last again, since the reader thread may use the members above until the dialog is gone.
    CTUIODialog dialog{clock,
                       [this]() -> std::unique_ptr<TouchReportSource> {
                           ++opened;
                           if (!deviceAttached)
                               return nullptr;
                           // Each opening gets its own queue, so a test can feed the new reader
                           // and still look at what became of the old one.
                           devices.push_back(std::make_shared<FakeReportSource::Shared>());
                           return std::make_unique<FakeReportSource>(devices.back());
                       },
                       std::make_unique<RecordingMouseSink>(mouse), listener.port()};
};

TEST_F(CaptureTest, noTouchScreenStartsNoReaderAndALaterCallTriesAgain)
{
    dialog.OnInitDialog();
    bundlesSoFar(listener);
    deviceAttached = false;
    // 0 means that no reader was started.
    EXPECT_EQ(dialog.startCapture(), 0u);
    EXPECT_EQ(opened, 1);
    deviceAttached = true;
    EXPECT_NE(dialog.startCapture(), 0u);
    EXPECT_EQ(opened, 2);
}

TEST_F(CaptureTest, readerSendsContactsAndARestartCarriesTheSlotsOver)
{
    dialog.OnInitDialog();
    bundlesSoFar(listener);
    const std::uint32_t first = dialog.startCapture();
    ASSERT_NE(first, 0u);
    devices[0]->push(TouchReport().record(0, Touching, 5, 2048, 1024).bytes);
    nextBundle(listener); // the idle cursor bundle
    EXPECT_EQ(nextBundle(listener).messages[0].text(), "/tuio/2Dobj alive 0");

    const std::uint32_t second = dialog.startCapture();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    ASSERT_EQ(devices.size(), 2u);
    {
        // The source sets destroyed under this mutex, possibly on the reader thread. By the time
        // startCapture() returns, the old source must be gone.
        std::lock_guard<std::mutex> lock(devices[0]->mutex);
        EXPECT_TRUE(devices[0]->destroyed);
    }

    // The slot still counts as touching: the contact goes on.
    clock.advance(100);
    devices[1]->push(TouchReport().record(0, Touching, 5, 2148, 1024).bytes);
    const OscBundle moved = nextBundle(listener);
    ASSERT_EQ(moved.messages.size(), 3u);
    EXPECT_EQ(moved.messages[0].text(), "/tuio/2Dobj alive 0");
    EXPECT_EQ(moved.messages[1].arguments[1].i, 0);
    // Session id 0 and frame number 2 carry on from the first reader; the restart resets neither.
    EXPECT_EQ(moved.messages[2].text(), "/tuio/2Dobj fseq 2");
}

TEST(CaptureTearDown, endsTheReaderBeforeTheSenderSendsItsEmptyBundles)
{
    FakeTickClock clock(Start);
    UdpListener listener;
    auto device = std::make_shared<FakeReportSource::Shared>();
    {
        // This dialog gets no mouse sink, as only the order of the bundles matters here.
        CTUIODialog dialog(
            clock, [device] { return std::make_unique<FakeReportSource>(device); }, nullptr,
            listener.port());
        dialog.OnInitDialog();
        ASSERT_EQ(bundlesSoFar(listener).size(), 2u);
        ASSERT_NE(dialog.startCapture(), 0u);
        device->push(TouchReport().record(0, Touching, 5, 2048, 1024).bytes);
        // Waiting for both bundles makes sure the reader has handled the report before the dialog
        // is destroyed. Otherwise they could mix with the closing ones counted below.
        EXPECT_EQ(nextBundle(listener).messages[0].text(), "/tuio/2Dcur alive");
        EXPECT_EQ(nextBundle(listener).messages[0].text(), "/tuio/2Dobj alive 0");
    }
    const auto bundles = bundlesSoFar(listener);
    // Exactly two: the contact is still down, yet no object bundle follows the closing pair, whose
    // frame number is -1.
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].texts(), (Texts{"/tuio/2Dcur alive", "/tuio/2Dcur fseq -1"}));
    EXPECT_EQ(bundles[1].texts(), (Texts{"/tuio/2Dobj alive", "/tuio/2Dobj fseq -1"}));
    std::lock_guard<std::mutex> lock(device->mutex);
    EXPECT_TRUE(device->destroyed);
}

} // namespace
