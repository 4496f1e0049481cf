// Shell trails: the point rhythm of the throttle, ageing and removal, colours,
// corners, and the shell's deletion seen through its link. Headless, with the
// tick source and game time driven by the test.

#include <gtest/gtest.h>

#include <memory>

#include "game/KEObject.h"
#include "game/KETrail.h"
#include "tests/EffectsFixture.h"

namespace {

const KEColor kBlue(0.2f, 0.7f, 1.0f, 1.0f);
const KEColor kNone(0.0f, 0.0f, 0.0f, 0.0f);

// A followed object and the link its destruction clears, as a shell has.
struct Shell {
    KEObject object;
    KELink<KEObject> link{&object};
    ~Shell() { link.Clear(); }
};

class Trails : public ::testing::Test {
protected:
    EffectsFixture fixture;
    std::unique_ptr<Shell> shell{new Shell};
    KETrail *trail = nullptr;

    void SetUp() override { trail = Make(6.0f); }

    KETrail *Make(float lifetime) {
        return new KETrail(shell->link, KEVector3(0, 0, 1), kBlue, kNone, 18.0f, lifetime);
    }
    void Advance(uint32_t ms) { fixture.ticks.Advance(ms); }
    static void SetGameTime(double t) { EffectsFixture::Timer()->gameTime = t; }
    // One point: a second and a bit of real time, then an update, at game time t.
    void DropPoint(double t) {
        Advance(1001);
        SetGameTime(t);
        trail->Update();
    }
    void Frame() { EffectsFixture::Effects()->BuildBatches(); }
    int Visible() const {
        int n = 0;
        for (const KEParticleQuad &q : trail->quads) n += q.visible;
        return n;
    }
    bool HasThrottle() const { return KEEngine::Instance()->timerList->IsOpen(trail->throttle); }
};

void ExpectNear(const KEVector3 &expected, const KEVector3 &actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

TEST_F(Trails, ANewTrailDrawsNothingAndDropsPointsJustOverASecondApart) {
    EXPECT_EQ(kEmitterTrail, trail->kind);
    EXPECT_EQ(20, trail->Count());
    Frame();
    EXPECT_EQ(0, Visible());
    trail->Update();            // the first call only starts the throttle
    EXPECT_TRUE(trail->points.empty());
    const struct { uint32_t wait; size_t points; } rhythm[] = {
        {1000, 0}, {1, 1}, {500, 1}, {500, 1}, {1, 2}, {3000, 3}};
    for (const auto &step : rhythm) {
        Advance(step.wait);
        trail->Update();
        EXPECT_EQ(step.points, trail->points.size()) << "after " << step.wait << " ms";
        EXPECT_EQ(trail->points.size(), trail->pointTimes.size());
    }
}

TEST_F(Trails, AttachedTrailCountsThePointsAndDetachedOneLess) {
    trail->Update();
    for (int i = 0; i < 3; ++i) {
        shell->object.position = KEVector3(0, 0, -50.0f * i);
        DropPoint(1.0 + i);
    }
    shell->object.position = KEVector3(0, 0, -200);
    EXPECT_EQ(3, trail->liveCount);
    Frame();
    EXPECT_EQ(3, Visible());    // the front segment and two between points
    ExpectNear(KEVector3(0, 0, -99), trail->points[0]);   // the tail, one unit behind

    shell.reset();
    trail->Update();
    EXPECT_EQ(0, trail->attached);
    EXPECT_EQ(2, trail->liveCount);
    Frame();
    EXPECT_EQ(2, Visible());
    EXPECT_EQ(0, trail->quads[0].visible);   // no front segment
}

TEST_F(Trails, DetachedPointsLeaveOnePerUpdateOnceOlderThanTheirLifetime) {
    trail->Update();
    for (int i = 1; i <= 3; ++i) {
        shell->object.position = KEVector3(10.0f * i, 0, 0);
        DropPoint(i);
    }
    SetGameTime(20.0);   // while attached nothing is ever removed
    trail->Update();
    EXPECT_EQ(3u, trail->points.size());

    shell.reset();
    const struct { double time; size_t points; int alive; } ageing[] = {
        {7.25, 3, 1}, {7.26, 2, 1}, {8.25, 2, 1}, {8.26, 1, 0}};
    for (const auto &a : ageing) {
        SetGameTime(a.time);
        trail->Update();
        EXPECT_EQ(a.points, trail->points.size()) << a.time;
        EXPECT_EQ(a.alive, trail->alive) << a.time;
    }
    EXPECT_EQ(0, trail->liveCount);
    KEEffectsManager *manager = EffectsFixture::Effects();
    manager->Update();
    EXPECT_TRUE(manager->emitters.empty());
}

TEST_F(Trails, ATrailWhoseShellGoesBeforeItsFirstPointDiesAtItsNextUpdate) {
    trail->Update();
    shell.reset();
    trail->Update();
    EXPECT_EQ(0, trail->alive);
}

TEST_F(Trails, PointColoursFadeByAgeAndTheShellEndHasTheStartColour) {
    trail->Update();
    DropPoint(1.0);
    shell->object.position = KEVector3(0, 0, -30);
    DropPoint(2.0);
    shell->object.position = KEVector3(0, 0, -60);
    SetGameTime(4.0);   // point 1 is 3 s old, point 0 is 2 s old
    Frame();
    ASSERT_EQ(2, Visible());
    const KEColor older = trail->quads[1].colors[0];
    EXPECT_NEAR(0.1f, older.r, 1e-5f);
    EXPECT_NEAR(0.35f, older.g, 1e-5f);
    EXPECT_NEAR(0.5f, older.b, 1e-5f);
    EXPECT_NEAR(0.5f, older.a, 1e-5f);
    EXPECT_FLOAT_EQ(trail->quads[1].colors[2].a, trail->quads[0].colors[0].a);
    EXPECT_FLOAT_EQ(1.0f, trail->quads[0].colors[2].a);   // the shell end
    EXPECT_FLOAT_EQ(0.2f, trail->quads[0].colors[3].r);
}

TEST_F(Trails, TheRibbonSpansItsWidthAcrossTheView) {
    trail->Update();
    shell->object.position = KEVector3(0, 0, -1);   // tail at the origin
    DropPoint(1.0);
    shell->object.position = KEVector3(0, 0, -11);  // tail at (0, 0, -10)
    Frame();
    ASSERT_EQ(1, trail->quads[0].visible);
    const KEVector3 want[4] = {KEVector3(9, 0, 0), KEVector3(-9, 0, 0), KEVector3(-9, 0, -10),
                               KEVector3(9, 0, -10)};
    for (int c = 0; c < 4; ++c) ExpectNear(want[c], trail->quads[0].corners[c]);
}

TEST_F(Trails, ASegmentWithNoLengthOrSeenEdgeOnDrawsNothing) {
    trail->Update();
    DropPoint(1.0);     // the shell has not moved since: the front segment has no length
    Frame();
    EXPECT_EQ(0, trail->quads[0].visible);
    shell->object.position = KEVector3(0, 50, 0);   // straight up, along the view
    Frame();
    EXPECT_EQ(0, trail->quads[0].visible);
    for (const KEVector3 &c : trail->quads[0].corners) EXPECT_FALSE(c.HasNaN());
}

TEST_F(Trails, OnlyTheTwentyNewestPointsAreDrawn) {
    trail->Update();
    for (int i = 0; i < 25; ++i) {
        shell->object.position = KEVector3(7.0f * i, 0, 0);
        DropPoint(i);
    }
    shell->object.position = KEVector3(500, 0, 0);
    EXPECT_EQ(25, trail->liveCount);
    Frame();
    EXPECT_EQ(20, Visible());
}

TEST_F(Trails, ALifetimeOfZeroGivesTheEndColourWithoutDividingByIt) {
    trail->alive = 0;
    trail = Make(0.0f);
    trail->Update();
    DropPoint(1.0);
    shell->object.position = KEVector3(0, 0, -40);
    DropPoint(1.0);
    Frame();
    ASSERT_EQ(1, trail->quads[1].visible);
    const KEColor c = trail->quads[1].colors[0];
    EXPECT_EQ(0.0f, c.r);
    EXPECT_EQ(0.0f, c.a);
}

TEST_F(Trails, AShellDeletedAfterTheStepIsNotReadByTheNextFrame) {
    trail->Update();
    DropPoint(1.0);
    shell->object.position = KEVector3(0, 0, -40);
    DropPoint(2.0);
    shell.reset();      // the world deletes the shell at the end of the step
    Frame();            // drawn before the trail's next update
    EXPECT_EQ(0, trail->quads[0].visible);
    EXPECT_EQ(1, trail->quads[1].visible);
}

TEST_F(Trails, AnEndedTrailLeavesNoThrottleBehind) {
    trail->Update();
    EXPECT_TRUE(HasThrottle());
    shell.reset();
    trail->Update();
    EXPECT_FALSE(HasThrottle());

    shell.reset(new Shell);
    trail = Make(6.0f);
    trail->Update();
    EXPECT_TRUE(HasThrottle());
    const KETimerList::ThrottleHandle held = trail->throttle;
    EffectsFixture::Effects()->Clear();   // a cleared battle, shell still listed
    EXPECT_FALSE(KEEngine::Instance()->timerList->IsOpen(held));
    EXPECT_EQ(0, KEEngine::Instance()->timerList->OpenThrottles());
}

TEST_F(Trails, ATrailTakingAnEndedTrailsThrottleStartsItsOwnInterval) {
    trail->Update();
    DropPoint(1.0);
    shell.reset();
    trail->Update();    // detached: its throttle goes back to the list
    shell.reset(new Shell);
    trail = Make(6.0f);
    Advance(5000);      // long past the old trail's interval
    trail->Update();
    EXPECT_TRUE(trail->points.empty());   // the first call only starts the interval
    DropPoint(2.0);
    EXPECT_EQ(1u, trail->points.size());
}

}  // namespace
