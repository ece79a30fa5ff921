/*
 * Checks the time and motion arithmetic behind TUIO objects with hand-computed values. Stamps
 * split milliseconds into seconds and microseconds, and their differences give the elapsed time by
 * which containers divide distance to get speed, and change of speed to get acceleration. The
 * motion state then follows from the acceleration, and each timed move adds a point to the trail.
 * Time comes from literal stamps or a fake clock, so results do not depend on when the tests run.
 */
#include "FakeTickClock.h"
#include "TuioObject.h"
#include "TuioStamp.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TuioStamp stamp(std::int32_t seconds, std::int32_t microseconds)
{
    TuioStamp s;
    s.seconds = seconds;
    s.microseconds = microseconds;
    return s;
}

// One row: a millisecond count and the two fields it must split into.
struct FromMilliseconds
{
    std::uint64_t milliseconds;
    std::int32_t seconds;
    std::int32_t microseconds;
};

class TuioStampFromMilliseconds : public ::testing::TestWithParam<FromMilliseconds>
{
};

TEST_P(TuioStampFromMilliseconds, splitsIntoSecondsAndMicroseconds)
{
    const FromMilliseconds row = GetParam();
    const TuioStamp s = TuioStamp::fromMilliseconds(row.milliseconds);
    EXPECT_EQ(s.seconds, row.seconds);
    EXPECT_EQ(s.microseconds, row.microseconds);
}

// 1500 ms gives 1 s and the remaining 500 ms times 1000, so 500000 microseconds. The last row is
// 2^31 + 1000 ms, which would turn negative if the count passed through a signed 32-bit integer
// before the division.
INSTANTIATE_TEST_SUITE_P(Table, TuioStampFromMilliseconds,
                         ::testing::Values(FromMilliseconds{1500, 1, 500000},
                                           FromMilliseconds{999, 0, 999000},
                                           FromMilliseconds{0, 0, 0},
                                           FromMilliseconds{1000, 1, 0},
                                           // beyond 2^31 ms the stamp stays positive
                                           FromMilliseconds{2147484648ull, 2147484, 648000}));

TEST(TuioStamp, nowReadsTheClock)
{
    FakeTickClock clock(12345);
    EXPECT_EQ(TuioStamp::now(clock), stamp(12, 345000));
}

TEST(TuioStamp, differenceBorrowsASecond)
{
    // The microseconds alone give 100000 - 900000 = -800000. Borrowing one second makes that
    // 200000 and leaves 2 - 1 - 1 = 0 seconds.
    const TuioStamp d = stamp(2, 100000) - stamp(1, 900000);
    EXPECT_EQ(d, stamp(0, 200000));
    EXPECT_FLOAT_EQ(d.elapsedSeconds(), 0.2f);
}

TEST(TuioStamp, elapsedCountsWholeMilliseconds)
{
    // 16999 microseconds are cut down to 16 ms, not rounded to 17, so differences below a
    // millisecond count as no time at all.
    EXPECT_FLOAT_EQ(stamp(0, 16999).elapsedSeconds(), 0.016f);
    EXPECT_FLOAT_EQ(stamp(3, 250000).elapsedSeconds(), 3.25f);
}

TEST(TuioStamp, equalityNeedsBothFields)
{
    EXPECT_TRUE(stamp(1, 2) == stamp(1, 2));
    EXPECT_FALSE(stamp(1, 2) == stamp(1, 3));
    EXPECT_FALSE(stamp(2, 2) == stamp(1, 2));
}

// The point given to the constructor already counts as the first trail entry, and the start and
// current times are equal until the first update.
TEST(TuioObject, newObjectHasOnePointNoSpeedAndStateAdded)
{
    const TUIO::TuioObject object(stamp(5, 0), 7, 3, 0.25f, 0.75f, 1.0f);
    EXPECT_EQ(object.sessionId(), 7);
    EXPECT_EQ(object.symbolId(), 3);
    EXPECT_FLOAT_EQ(object.x(), 0.25f);
    EXPECT_FLOAT_EQ(object.y(), 0.75f);
    EXPECT_FLOAT_EQ(object.angle(), 1.0f);
    EXPECT_EQ(object.currentTime(), stamp(5, 0));
    EXPECT_EQ(object.startTime(), stamp(5, 0));
    EXPECT_EQ(object.speedX(), 0.0f);
    EXPECT_EQ(object.speedY(), 0.0f);
    EXPECT_EQ(object.motionSpeed(), 0.0f);
    EXPECT_EQ(object.motionAcceleration(), 0.0f);
    EXPECT_EQ(object.rotationSpeed(), 0.0f);
    EXPECT_EQ(object.rotationAcceleration(), 0.0f);
    EXPECT_EQ(object.motionState(), TUIO::TuioContainer::Added);
    ASSERT_EQ(object.trail().size(), 1u);
    EXPECT_FLOAT_EQ(object.trail()[0].x(), 0.25f);
    EXPECT_FALSE(object.inMotion());
}

TEST(TuioObject, motionUpdatesGiveSpeedsAccelerationAndState)
{
    TUIO::TuioObject object(stamp(10, 0), 0, 5, 0.5f, 0.5f, 1.0f);

    // X moves 0.0625 in 0.5 s, giving a speed of 0.125, and the speed rises from 0 in the same 0.5
    // s, giving an acceleration of 0.25.
    object.update(stamp(10, 500000), 0.5625f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(object.speedX(), 0.125f);
    EXPECT_FLOAT_EQ(object.speedY(), 0.0f);
    EXPECT_FLOAT_EQ(object.motionSpeed(), 0.125f);
    EXPECT_FLOAT_EQ(object.motionAcceleration(), 0.25f);
    EXPECT_EQ(object.motionState(), TUIO::TuioContainer::Accelerating);
    EXPECT_TRUE(object.inMotion());
    EXPECT_EQ(object.currentTime(), stamp(10, 500000));
    EXPECT_EQ(object.startTime(), stamp(10, 0));

    // The same step in the same time leaves the speed at 0.125 and the acceleration at 0. The
    // state is therefore Stopped and inMotion is false although the object still moves: both
    // follow the acceleration, not the speed.
    object.update(stamp(11, 0), 0.625f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(object.speedX(), 0.125f);
    EXPECT_FLOAT_EQ(object.motionSpeed(), 0.125f);
    EXPECT_FLOAT_EQ(object.motionAcceleration(), 0.0f);
    EXPECT_EQ(object.motionState(), TUIO::TuioContainer::Stopped);
    EXPECT_FALSE(object.inMotion());
    EXPECT_EQ(object.trail().size(), 3u);

    // Slowing down to a stop decelerates.
    object.update(stamp(12, 0), 0.625f, 0.5f, 1.0f);
    // The position is unchanged for one second, so the speed falls from 0.125 to 0 and the
    // acceleration is -0.125.
    EXPECT_FLOAT_EQ(object.motionSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(object.motionAcceleration(), -0.125f);
    EXPECT_EQ(object.motionState(), TUIO::TuioContainer::Decelerating);
}

TEST(TuioObject, diagonalDistanceUsesBothAxes)
{
    TUIO::TuioContainer container(stamp(0, 0), 1, 0.0f, 0.0f);
    // A 3-4-5 triangle: the square root of 0.09 + 0.16 is 0.5, covered in one second.
    container.moveToAt(stamp(1, 0), 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(container.speedX(), 0.3f);
    EXPECT_FLOAT_EQ(container.speedY(), 0.4f);
    EXPECT_FLOAT_EQ(container.motionSpeed(), 0.5f);
}

TEST(TuioContainer, holdAtKeepsThePositionAndStops)
{
    TUIO::TuioObject object(stamp(0, 0), 0, 1, 0.5f, 0.5f, 1.0f);
    object.update(stamp(1, 0), 0.75f, 0.5f, 1.0f);
    // Holding acts like a move to the same place. The speed of 0.25 from the update drops to 0
    // within a second, hence -0.25, and the trail gains a third point.
    object.holdAt(stamp(2, 0));
    EXPECT_FLOAT_EQ(object.x(), 0.75f);
    EXPECT_FLOAT_EQ(object.speedX(), 0.0f);
    EXPECT_FLOAT_EQ(object.motionAcceleration(), -0.25f);
    EXPECT_EQ(object.currentTime(), stamp(2, 0));
    EXPECT_EQ(object.trail().size(), 3u);
}

TEST(TuioContainer, setMotionReplacesTheLastPathPoint)
{
    TUIO::TuioContainer container(stamp(3, 0), 1, 0.1f, 0.1f);
    // The motion is supplied rather than computed: speeds 3 and 4 combine to 5, and the negative
    // acceleration alone selects Decelerating. With no stamp given, the time stays and the last
    // trail point is overwritten, so the trail does not grow.
    container.setMotion(0.2f, 0.3f, 3.0f, 4.0f, -1.0f);
    EXPECT_FLOAT_EQ(container.x(), 0.2f);
    EXPECT_FLOAT_EQ(container.motionSpeed(), 5.0f);
    EXPECT_EQ(container.motionState(), TUIO::TuioContainer::Decelerating);
    EXPECT_EQ(container.currentTime(), stamp(3, 0));
    const auto trail = container.trail();
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_FLOAT_EQ(trail[0].x(), 0.2f);
    EXPECT_FLOAT_EQ(trail[0].y(), 0.3f);
}

TEST(TuioContainer, setMotionAtMovesAndAppends)
{
    TUIO::TuioContainer container(stamp(3, 0), 1, 0.1f, 0.1f);
    // With a stamp the same data counts as a new step, so the time advances and a second point
    // joins the trail. Zero acceleration gives Stopped even though the position changed.
    container.setMotionAt(stamp(4, 0), 0.2f, 0.3f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(container.currentTime(), stamp(4, 0));
    EXPECT_EQ(container.motionState(), TUIO::TuioContainer::Stopped);
    const auto trail = container.trail();
    ASSERT_EQ(trail.size(), 2u);
    EXPECT_EQ(trail[1].currentTime(), stamp(4, 0));
}

TEST(TuioContainer, copyMotionTakesTheOtherMotionButKeepsItsTime)
{
    TUIO::TuioContainer source(stamp(1, 0), 1, 0.0f, 0.0f);
    source.moveToAt(stamp(2, 0), 0.5f, 0.0f);
    TUIO::TuioContainer copy(stamp(0, 500000), 2, 0.9f, 0.9f);
    // The position, speeds, state and whole trail come from the source, while the session id and
    // current time remain the copy's own. The last trail point can therefore be later than the
    // container's time, here 2 s against 0.5 s.
    copy.copyMotion(source);
    EXPECT_FLOAT_EQ(copy.x(), 0.5f);
    EXPECT_FLOAT_EQ(copy.y(), 0.0f);
    EXPECT_FLOAT_EQ(copy.speedX(), 0.5f);
    EXPECT_FLOAT_EQ(copy.motionAcceleration(), 0.5f);
    EXPECT_EQ(copy.motionState(), TUIO::TuioContainer::Accelerating);
    EXPECT_EQ(copy.currentTime(), stamp(0, 500000));
    const auto trail = copy.trail();
    ASSERT_EQ(trail.size(), 2u);
    EXPECT_EQ(trail[1].currentTime(), stamp(2, 0));
    EXPECT_EQ(copy.sessionId(), 2);
}

TEST(TuioContainer, markRemovedSetsTimeAndState)
{
    TUIO::TuioObject object(stamp(1, 0), 0, 1, 0.5f, 0.5f, 1.0f);
    // Removal stamps the container with the time passed in, and Removed does not count as being in
    // motion.
    object.markRemoved(stamp(9, 0));
    EXPECT_EQ(object.currentTime(), stamp(9, 0));
    EXPECT_EQ(object.motionState(), TUIO::TuioContainer::Removed);
    EXPECT_FALSE(object.inMotion());
}

TEST(TuioContainer, pointNowStampsTheCurrentPositionWithTheClock)
{
    FakeTickClock clock(7250);
    const TUIO::TuioContainer container(stamp(1, 0), 0, 0.25f, 0.5f);
    // Both times of the point come from the clock, 7250 ms becoming 7 s and 250000 microseconds.
    // The container's own stamp of 1 s plays no part, and being const it is not changed.
    const TUIO::TuioPoint point = container.pointNow(clock);
    EXPECT_FLOAT_EQ(point.x(), 0.25f);
    EXPECT_FLOAT_EQ(point.y(), 0.5f);
    EXPECT_EQ(point.currentTime(), stamp(7, 250000));
    EXPECT_EQ(point.startTime(), stamp(7, 250000));
}

} // namespace
