// Built with AddressSanitizer and UndefinedBehaviorSanitizer: reports and
// descriptors of every length, cut off, or with more records than there
// are slots, are handled within the bytes given.

#include "CTUIODialog.h"
#include "Datagrams.h"
#include "FakeReportSource.h"
#include "FakeTickClock.h"
#include "HidReportDescriptor.h"
#include "RecordingMouseSink.h"
#include "TouchReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

namespace {

constexpr std::uint64_t Start = 10000500;

// Each test gets a dialog with an opened fake device, whose TUIO output arrives at a local
// listener. Reports reach it either directly through processReport or by being pushed to the fake
// source and fetched with readReport.
class MalformedReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.OnInitDialog();
        // Drains what start-up has sent, so that the first objectsCreated call counts only what
        // the test caused.
        bundlesSoFar(listener);
        ASSERT_TRUE(dialog.openTouchDevice());
    }

    // The objects whose set messages went out since the last call.
    int objectsCreated()
    {
        // A set, because an object may appear in several bundles and must still count once.
        std::set<std::int32_t> sessions;
        for (const OscBundle &b : bundlesSoFar(listener)) {
            for (const OscMessage &m : b.messages) {
                // The size check comes before the arguments are indexed, since an alive message
                // with no objects has too few of them.
                if (m.address == "/tuio/2Dobj" && m.arguments.size() > 1
                    && m.arguments[0].s == "set")
                    sessions.insert(m.arguments[1].i);
            }
        }
        return static_cast<int>(sessions.size());
    }

    // The dialog is declared last because its constructor uses the clock, the port and both shared
    // logs. Members are destroyed in reverse order, so it also goes first, while these still
    // exist.
    FakeTickClock clock{Start};
    UdpListener listener;
    std::shared_ptr<FakeReportSource::Shared> reports =
        std::make_shared<FakeReportSource::Shared>();
    std::shared_ptr<RecordingMouseSink::Log> mouse = std::make_shared<RecordingMouseSink::Log>();
    CTUIODialog dialog{clock, [this] { return std::make_unique<FakeReportSource>(reports); },
                       std::make_unique<RecordingMouseSink>(mouse), listener.port()};
};

// A report of the given length whose every record position claims a new
// touching contact, records cut off at the end included.
std::vector<unsigned char> allTouching(std::size_t length, unsigned char firstId)
{
    TouchReport report(length);
    // The bound tests only where a record starts. With length 8, slot 0 starts at byte 1 and slot
    // 1 at byte 7, so a second record is begun with a single byte left for it.
    for (std::size_t slot = 0; 1 + 6 * slot < length; ++slot)
        report.record(slot, Touching, static_cast<unsigned char>(firstId + slot), 100, 100);
    return report.bytes;
}

std::vector<unsigned char> allLifted(std::size_t slots, unsigned char firstId)
{
    TouchReport report(200);
    for (std::size_t slot = 0; slot < slots; ++slot)
        report.record(slot, Lifted, static_cast<unsigned char>(firstId + slot), 0, 0);
    return report.bytes;
}

// A report length and the number of contacts expected from it when it is processed directly. By
// these rows n contacts need 2 + 6n bytes: 7 bytes give none, 8 give one, 13 still one and 14 two.
// The count stops at 12, which 74 bytes reach and 200 do not exceed.
struct LengthCase
{
    std::size_t length;
    int contacts;
};

class ReportLengths : public MalformedReports, public ::testing::WithParamInterface<LengthCase>
{
};

TEST_P(ReportLengths, onlyWholeRecordsWithinTheBytesCount)
{
    const LengthCase row = GetParam();
    // Straight from a buffer of exactly that length...
    const std::vector<unsigned char> report = allTouching(row.length, 0);
    dialog.processReport(report.data(), report.size());
    EXPECT_EQ(objectsCreated(), row.contacts) << "report of " << row.length << " bytes";

    // ...and through a read, which the 64-byte report buffer bounds.
    const std::vector<unsigned char> lift = allLifted(12, 0);
    // Lifts ids 0 to 11, covering every contact the first half can have made, so that the slots
    // are free again. The bundles this causes are then discarded.
    dialog.processReport(lift.data(), lift.size());
    bundlesSoFar(listener);
    clock.advance(10);
    // Ids start at 100 here, so they cannot be mistaken for the contacts just lifted.
    reports->push(allTouching(row.length, 100));
    dialog.readReport();
    // 64 bytes hold (64 - 2) / 6 = 10 whole records, so the rows of 74 and 200 bytes drop from 12
    // contacts to 10 on this path.
    const int throughRead = row.length >= 64 ? 10 : row.contacts;
    EXPECT_EQ(objectsCreated(), throughRead) << "read of " << row.length << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Table, ReportLengths,
                         ::testing::Values(LengthCase{0, 0}, LengthCase{1, 0}, LengthCase{2, 0},
                                           LengthCase{7, 0}, LengthCase{8, 1}, LengthCase{13, 1},
                                           LengthCase{14, 2}, LengthCase{63, 10},
                                           LengthCase{64, 10}, LengthCase{65, 10},
                                           LengthCase{74, 12}, LengthCase{200, 12}));

TEST_F(MalformedReports, randomReportsOfEveryLengthStayInBounds)
{
    // The fixed seed makes every run produce the same reports, so a failure can be repeated.
    std::mt19937 random(20);
    for (std::size_t length = 0; length <= 200; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::vector<unsigned char> report(length);
            for (unsigned char &b : report)
                b = static_cast<unsigned char>(random());
            // Together with the status loop below, the rounds cycle through four mixes: id 2 with
            // meaningful statuses, a random id with them, id 2 with random statuses, and wholly
            // random bytes.
            if (length > 0 && round % 2 == 0)
                report[0] = 2;
            // Statuses drawn from the meaningful ones half of the time.
            for (std::size_t at = 1; at < length && round % 4 < 2; at += 6)
                report[at] = (random() & 1) ? Touching : Lifted;
            clock.advance(random() % 3000);
            dialog.processReport(report.data(), report.size());
            reports->push(report);
            dialog.readReport();
        }
    }
    bundlesSoFar(listener);
    // There is nothing to compare: the test passes when no report crashes the dialog or trips a
    // sanitizer.
    SUCCEED();
}

TEST(MalformedDescriptors, everyCutAndRandomBytesStayInBounds)
{
    const std::vector<unsigned char> valid = {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x02, 0xFE,
                                              0x03, 0x01, 0x02, 0x03, 0x04, 0x05, 0x0B, 0x01, 0x00,
                                              0x0D, 0x00, 0xA1, 0x02, 0xC0, 0xC0};
    // Runs up to and including the full size, so both the empty and the whole descriptor are
    // tried.
    for (std::size_t cut = 0; cut <= valid.size(); ++cut) {
        // Copying the part into its own buffer matters. Passing the full array with a smaller size
        // would let a read past the cut land in valid memory, where AddressSanitizer sees nothing.
        const std::vector<unsigned char> part(valid.begin(), valid.begin() + cut);
        HidReportDescriptor::declaresTouchScreen(part.data(), part.size());
    }
    std::mt19937 random(7);
    for (std::size_t length = 0; length <= 300; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::vector<unsigned char> descriptor(length);
            for (unsigned char &b : descriptor)
                b = static_cast<unsigned char>(random());
            HidReportDescriptor::declaresTouchScreen(descriptor.data(), descriptor.size());
        }
    }
    SUCCEED();
}

} // namespace
