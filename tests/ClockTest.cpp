/*
 * Drives the game clock with made-up ticks and checks how intervals become game time. Each update
 * stores the interval since the previous one in a ring of five and adds the ring's mean to the
 * time, so an interval enters in fifths over five updates. The engine's pause flag holds back game
 * time alone. A timer takes its starting time from the tick source, so the fake ticks must exist
 * before the timer is built.
 */
#include <gtest/gtest.h>

#include "engine/core/KEEngine.h"
#include "engine/core/KETicks.h"
#include "engine/core/KETimer.h"
#include "tests/lib/FakeTicks.h"

namespace {

// The clock reads the engine's pause flag; each test starts unpaused.
class Clock : public ::testing::Test {
protected:
    void SetUp() override { KEEngine::Instance()->paused = 0; }
    // The engine object is shared by the whole process, so a pause left set would reach later
    // tests.
    void TearDown() override { KEEngine::Instance()->paused = 0; }

    // Advances the ticks by ms and updates the clock.
    void Tick(KETimer &timer, uint32_t ms) {
        ticks.Advance(ms);
        timer.Update();
    }

    FakeTicks ticks{1000};
};

}  // namespace

TEST_F(Clock, StartsFromTheTickCountWithStepAndScaleOfOne) {
    const KETimer timer;
    EXPECT_DOUBLE_EQ(1.0, timer.previousTime);
    EXPECT_DOUBLE_EQ(1.0, timer.currentTime);
    EXPECT_EQ(0.0, timer.gameTime);
    EXPECT_EQ(0.0, timer.realTime);
    EXPECT_EQ(1.0, timer.GetStep());
    EXPECT_EQ(1.0, timer.GetTimeScale());
    for (double interval : timer.intervals) EXPECT_EQ(0.0, interval);
}

TEST_F(Clock, FirstUpdatesAverageInTheZerosOfTheRing) {
    KETimer timer;
    // Each interval of 0.1 s replaces one zero: 0.1 / 5 = 0.02, then 0.2 / 5 = 0.04, until the
    // fifth fills the ring. The six means add up to the 0.4 expected below.
    const double expectedMeans[] = {0.02, 0.04, 0.06, 0.08, 0.1, 0.1};
    for (double mean : expectedMeans) {
        Tick(timer, 100);
        EXPECT_NEAR(mean, timer.meanInterval, 1e-6);
    }
    EXPECT_NEAR(0.4, timer.gameTime, 1e-5);
    EXPECT_NEAR(timer.gameTime, timer.realTime, 1e-12);
}

TEST_F(Clock, RingWrapsAfterFiveEntries) {
    KETimer timer;
    for (int i = 0; i < 5; ++i) Tick(timer, 100);
    Tick(timer, 600);  // replaces entry 0
    EXPECT_NEAR(0.6, timer.intervals[0], 1e-5);
    EXPECT_NEAR(0.1, timer.intervals[1], 1e-5);
    // (0.6 + 4 * 0.1) / 5 = 0.2.
    EXPECT_NEAR(0.2, timer.meanInterval, 1e-5);
    Tick(timer, 100);  // entry 1
    EXPECT_NEAR(0.6, timer.intervals[0], 1e-5);
    EXPECT_NEAR(0.1, timer.intervals[1], 1e-5);
}

TEST_F(Clock, ALongFirstIntervalEntersGameTimeOverFiveUpdates) {
    KETimer timer;
    Tick(timer, 5000);  // loading the battle
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(1.0 * (i + 1), timer.gameTime, 1e-5);
        Tick(timer, 0);
    }
    EXPECT_NEAR(5.0, timer.gameTime, 1e-5);
    // By now the long interval has been overwritten and the ring holds only zeros, so nothing more
    // is added.
    Tick(timer, 0);
    EXPECT_NEAR(5.0, timer.gameTime, 1e-5);
}

TEST_F(Clock, GameTimeFollowsTheWallClockWhenStepsBunchUp) {
    KETimer timer;
    // Two steps per 25 ms frame: one interval of 25 ms, then one of 0.
    for (int frame = 0; frame < 400; ++frame) {
        Tick(timer, 25);
        Tick(timer, 0);
    }
    // The last 25 ms intervals are still in the ring; five zeros let them count in full, giving
    // 400 * 0.025 = 10 s.
    for (int i = 0; i < 5; ++i) Tick(timer, 0);  // flush the ring
    EXPECT_NEAR(10.0, timer.gameTime, 1e-3);
}

TEST_F(Clock, PauseStopsGameTimeButNotRealTime) {
    KETimer timer;
    // A full ring of equal intervals makes the mean exactly one interval, so the paused update
    // should add 0.1 to real time.
    for (int i = 0; i < 5; ++i) Tick(timer, 100);
    const double game = timer.gameTime, real = timer.realTime;
    KEEngine::Instance()->paused = 1;
    Tick(timer, 100);
    EXPECT_EQ(game, timer.gameTime);
    EXPECT_NEAR(real + 0.1, timer.realTime, 1e-5);
}

TEST_F(Clock, InstanceIsTheEnginesTimer) {
    KETimer timer;
    KETimer *const saved = KEEngine::Instance()->timer;
    KEEngine::Instance()->timer = &timer;
    EXPECT_EQ(&timer, KETimer::Instance());
    // The local timer dies with this test, so the engine must not keep pointing at it.
    KEEngine::Instance()->timer = saved;
}

TEST(Ticks, FakeSourceIsUsedUntilRemoved) {
    {
        // The inner block ends the fake source's life, and its destructor gives the count back to
        // SDL.
        FakeTicks ticks(2500);
        EXPECT_EQ(2500u, KETicks::Now());
        EXPECT_DOUBLE_EQ(2.5, KETicks::Seconds());
        ticks.Advance(10);
        EXPECT_EQ(2510u, KETicks::Now());
    }
    const uint32_t first = KETicks::Now();  // SDL's count from its own start
    EXPECT_LT(first, 60u * 1000u);
    EXPECT_GE(KETicks::Now(), first);
}
