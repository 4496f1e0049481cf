/*
 * Checks the timing of the main loop, the frame counter, the depth buffer fallback and the command
 * line test with made-up input. Times reach the code as literal seconds or through FakeTicks, a
 * clock moved by hand in milliseconds. BeginPass returns how many steps to run now and keeps the
 * remainder in owed, so calls on one loop build on each other and their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/KEEngine.h"
#include "engine/core/KEFrameCounter.h"
#include "engine/core/KEMainLoop.h"
#include "engine/core/KETicks.h"
#include "launcher/KEGameMain.h"
#include "tests/lib/FakeTicks.h"

TEST(MainLoop, StepIsAHundredthAndTheCapTwoAndAHalfSteps) {
    const KEMainLoop loop;
    EXPECT_DOUBLE_EQ(0.01, loop.step);
    EXPECT_DOUBLE_EQ(0.025, loop.cap);
    EXPECT_EQ(0.0, loop.owed);
    EXPECT_EQ(0.0, loop.previous);
}

TEST(MainLoop, ExactlyOneStepOwedRunsNoStepAndCarriesOver) {
    KEMainLoop loop;
    loop.previous = 0.01;
    // A step runs only when more than a whole step is owed, so equality waits. The next pass owes
    // 0.02, runs one step and again keeps 0.01.
    EXPECT_EQ(0, loop.BeginPass(0.02));  // 0.02 - 0.01 is exactly 0.01 in binary
    EXPECT_DOUBLE_EQ(0.01, loop.owed);
    EXPECT_EQ(1, loop.BeginPass(0.03));
    EXPECT_NEAR(0.01, loop.owed, 1e-12);
}

TEST(MainLoop, FirstPassOwesTheTimeSinceStartCappedToTwoSteps) {
    KEMainLoop loop;
    // The 7.5 s since time zero are cut to 0.025, which pays for two steps of 0.01 and leaves
    // 0.005.
    EXPECT_EQ(2, loop.BeginPass(7.5));
    EXPECT_NEAR(0.005, loop.owed, 1e-12);
    EXPECT_EQ(7.5, loop.previous);
}

TEST(MainLoop, StallRunsTwoStepsAndFramesOf25msRunTwoEach) {
    KEMainLoop loop;
    loop.BeginPass(1.0);
    EXPECT_EQ(2, loop.BeginPass(61.0));  // a minute's stall
    EXPECT_NEAR(0.005, loop.owed, 1e-12);
    for (int frame = 1; frame <= 20; ++frame) {
        // The cap covers the carried remainder too: 0.005 + 0.025 = 0.03 is cut to 0.025, so 0.005
        // is left over again and no third step ever builds up.
        EXPECT_EQ(2, loop.BeginPass(61.0 + 0.025 * frame)) << frame;
        EXPECT_NEAR(0.005, loop.owed, 1e-9) << frame;
    }
}

TEST(MainLoop, RunsAHundredStepsPerSecondOfFastFrames) {
    FakeTicks ticks(1000);
    KEMainLoop loop;
    // Uses up the capped time since zero, so that the count below starts with only a small
    // remainder.
    loop.BeginPass(KETicks::Seconds());
    int steps = 0;
    for (int frame = 0; frame < 250; ++frame) {  // 4 ms frames, one second
        ticks.Advance(4);
        const int now = loop.BeginPass(KETicks::Seconds());
        // At most one step is carried in, and 0.01 + 0.004 never covers two.
        EXPECT_LE(now, 1);
        steps += now;
    }
    EXPECT_NEAR(100, steps, 1);
    EXPECT_LT(loop.owed, loop.step + 1e-9);
}

TEST(FrameCounter, ReportsOnceASecondAndTheClosingFrameCountsTowardTheNext) {
    KEFrameCounter counter;
    std::vector<int> reports;
    // Count returns -1 while a second is still open, and the number of frames in it once a later
    // frame closes it.
    for (int frame = 0; frame <= 10; ++frame) reports.push_back(counter.Count(0.25 * frame));
    // Frames at 0, 0.25, ... 1.0 make the first second (1.0 is not more than a second);
    // the frame at 1.25 closes it and is the first of the next, which 2.5 closes.
    EXPECT_EQ(std::vector<int>({-1, -1, -1, -1, -1, 5, -1, -1, -1, -1, 5}), reports);
}

TEST(FrameCounter, EngineShowsZeroDuringTheFirstSecond) {
    FakeTicks ticks(0);
    KEEngine *engine = KEEngine::Instance();
    for (int frame = 0; frame < 60; ++frame) {
        engine->CountFrame();
        ticks.Advance(16);
    }
    // The last of these 60 frames was counted at 59 * 16 = 944 ms, so no second has closed yet.
    EXPECT_EQ(0, engine->framesLastSecond);
    for (int frame = 0; frame < 10; ++frame) {
        engine->CountFrame();
        ticks.Advance(16);
    }
    EXPECT_EQ(63, engine->framesLastSecond);  // frames 0 to 62; the 64th frame at 1.008 s closes the second
}

TEST(VideoMode, DepthBufferFallsBackFrom32To24To16) {
    const struct {
        std::vector<int> accepted;
        int expected;
        std::vector<int> tried;
    } cases[] = {
        {{32, 24, 16}, 32, {32}},
        {{24, 16}, 24, {32, 24}},
        {{16}, 16, {32, 24, 16}},
        {{}, 0, {32, 24, 16}},
    };
    for (const auto &c : cases) {
        std::vector<int> tried;
        const int got = KETryDepthSizes([&](int bits) {
            // Recorded before the answer, so refused sizes show up too and the order of the
            // attempts is checked.
            tried.push_back(bits);
            for (int a : c.accepted)
                if (a == bits) return true;
            return false;
        });
        EXPECT_EQ(c.expected, got);
        EXPECT_EQ(c.tried, tried);
    }
}

TEST(GameMain, OnlyExactlyDashCAndAHostJoinAGame) {
    char program[] = "brassvale", c[] = "-c", upper[] = "-C", host[] = "example.org", extra[] = "x";
    const struct {
        std::vector<char *> args;
        bool joins;
    } cases[] = {
        {{program}, false},
        {{program, c}, false},
        {{program, c, host}, true},
        {{program, upper, host}, false},
        {{program, c, host, extra}, false},
        {{program, host, c}, false},
    };
    for (auto c : cases) {
        // argv ends with a null pointer that argc does not count, hence the - 1 below. The loop
        // copies the row because the table is const.
        c.args.push_back(nullptr);
        EXPECT_EQ(c.joins, KEJoinsHost(int(c.args.size()) - 1, c.args.data())) << c.args.size();
    }
}
