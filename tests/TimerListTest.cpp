#include <gtest/gtest.h>

#include <vector>

#include "engine/core/KEEngine.h"
#include "engine/core/KEEventTimer.h"
#include "engine/core/KETimer.h"
#include "engine/core/KETimerList.h"
#include "tests/lib/FakeTicks.h"

namespace {

// Event timers read the engine's timer; the tests set its clocks by hand.
class EventTimers : public ::testing::Test {
protected:
    void SetUp() override {
        saved = KEEngine::Instance()->timer;
        KEEngine::Instance()->timer = &timer;
        timer.gameTime = 1.0;
        timer.realTime = 1.0;
    }
    void TearDown() override { KEEngine::Instance()->timer = saved; }

    // The active flag seen by each callback call.
    static void Record(KEEventTimer *t) { static_cast<std::vector<int> *>(t->userData)->push_back(t->active); }

    FakeTicks ticks;
    KETimer timer;
    KETimer *saved = nullptr;
    std::vector<int> calls;
};

}  // namespace

TEST_F(EventTimers, ExpiresOnlyOncePeriodIsStrictlyExceeded) {
    KEEventTimer t;
    t.Start(0.5, 1, 0, Record, &calls);
    EXPECT_EQ(1.0, t.startTime);
    timer.gameTime = 1.5;  // exactly the period
    EXPECT_EQ(1, t.Check());
    EXPECT_TRUE(calls.empty());
    timer.gameTime = 1.51;
    EXPECT_EQ(0, t.Check());
    EXPECT_EQ(std::vector<int>({0}), calls);
}

TEST_F(EventTimers, RepeatCallsAtEveryCheckThenOnceInactive) {
    KEEventTimer t;
    t.Start(0.5, 1, 1, Record, &calls);
    t.Check();
    timer.gameTime = 1.25;
    t.Check();
    timer.gameTime = 2.0;
    t.Check();
    EXPECT_EQ(std::vector<int>({1, 1, 0}), calls);
    t.Check();  // checked again after expiry: called again, still inactive
    EXPECT_EQ(std::vector<int>({1, 1, 0, 0}), calls);
}

TEST_F(EventTimers, EachClockMovesOnlyWithItsOwnTime) {
    KEEventTimer game, real;
    game.Start(0.5, 1, 0, nullptr, nullptr);
    real.Start(0.5, 0, 0, nullptr, nullptr);
    timer.realTime = 3.0;  // game time stands still
    EXPECT_EQ(1, game.Check());
    EXPECT_EQ(0, real.Check());
}

TEST_F(EventTimers, ListChecksActiveTimersAndUnlinksInactiveOnes) {
    KETimerList list;
    KEEventTimer a, b;
    a.Start(0.5, 1, 1, Record, &calls);
    b.Start(10.0, 1, 0, nullptr, nullptr);
    list.Add(&a);
    list.Add(&b);
    list.Update();
    EXPECT_EQ(std::vector<int>({1}), calls);
    timer.gameTime = 2.0;
    list.Update();  // a expires in its check and stays listed until the next update
    EXPECT_EQ(2u, list.timers.size());
    list.Update();
    EXPECT_EQ(std::vector<int>({1, 0}), calls);  // an inactive timer is not checked again
    ASSERT_EQ(1u, list.timers.size());
    EXPECT_EQ(&b, list.timers.front());
}

TEST(Throttles, FirstCallGivesTheFirstResultThenAtMostOnePerInterval) {
    FakeTicks ticks(5000);
    KETimerList list;
    EXPECT_EQ(0, list.Throttle(1000, "trail", 0));
    EXPECT_EQ(1, list.Throttle(1000, "other", 1));
    ticks.Advance(1000);
    EXPECT_EQ(0, list.Throttle(1000, "trail", 0));  // exactly the interval: not yet
    ticks.Advance(1);
    EXPECT_EQ(1, list.Throttle(1000, "trail", 0));
    EXPECT_EQ(0, list.Throttle(1000, "trail", 0));  // the interval restarted
    ticks.Advance(1001);
    EXPECT_EQ(1, list.Throttle(1000, "trail", 0));
    EXPECT_EQ(2u, list.throttles.size());
}

TEST(Throttles, ElapsedTimeSurvivesTheTickCountWrapping) {
    FakeTicks ticks(0xFFFFFF00u);
    KETimerList list;
    list.Throttle(500, "wrap", 0);
    ticks.Set(0x00000100u);  // 512 ms later, across the wrap
    EXPECT_EQ(1, list.Throttle(500, "wrap", 0));
    EXPECT_EQ(0x00000100u, list.throttles["wrap"]);
}

TEST(Throttles, AHeldThrottleFollowsTheSameRuleUntilItIsClosed) {
    FakeTicks ticks(5000);
    KETimerList list;
    const KETimerList::ThrottleHandle held = list.OpenThrottle();
    EXPECT_TRUE(list.IsOpen(held));
    EXPECT_EQ(0, list.Throttle(1000, held, 0));   // the first call gives the first result
    ticks.Advance(1000);
    EXPECT_EQ(0, list.Throttle(1000, held, 0));   // exactly the interval: not yet
    ticks.Advance(1);
    EXPECT_EQ(1, list.Throttle(1000, held, 0));
    EXPECT_EQ(0, list.Throttle(1000, held, 0));   // the interval restarted
    EXPECT_EQ(1, list.OpenThrottles());
    EXPECT_TRUE(list.throttles.empty());          // a held throttle has no name
    list.CloseThrottle(held);
    EXPECT_FALSE(list.IsOpen(held));
    EXPECT_EQ(0, list.OpenThrottles());
}

TEST(Throttles, AClosedSlotTakenAgainIsNotTheOldHandles) {
    FakeTicks ticks(5000);
    KETimerList list;
    const KETimerList::ThrottleHandle old = list.OpenThrottle();
    list.Throttle(1000, old, 0);
    list.CloseThrottle(old);
    const KETimerList::ThrottleHandle taken = list.OpenThrottle();
    ASSERT_EQ(old.slot, taken.slot);               // the slot is reused
    ticks.Advance(5000);
    EXPECT_EQ(0, list.Throttle(1000, taken, 0));   // a fresh start, not the old interval
    EXPECT_FALSE(list.IsOpen(old));
    EXPECT_EQ(0, list.Throttle(0, old, 1));        // the stale handle answers nothing
    list.CloseThrottle(old);                       // and closes nothing
    EXPECT_TRUE(list.IsOpen(taken));
    EXPECT_FALSE(list.IsOpen(KETimerList::ThrottleHandle()));
    EXPECT_EQ(1, list.OpenThrottles());
}
