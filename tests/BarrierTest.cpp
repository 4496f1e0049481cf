// Barriers: where a pick may drop one, its standing life, its fade and its
// end, and a shell stopped without damage.
#include <SDL/SDL_keysym.h>

#include "BattleFixture.h"
#include "engine/core/KEEventTimer.h"
#include "game/KEBarrier.h"
#include "game/KEBot.h"
#include "game/KEBullet.h"
#include "game/KEGround.h"

class BarrierTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        World()->NewGame(0, 0);
        SetTopDownView(*World()->camera);
    }
    static KEBarrier *OnlyBarrier() {
        return World()->objects.size() == 1 ? dynamic_cast<KEBarrier *>(World()->objects[0]) : nullptr;
    }
};

TEST_F(BarrierTest, OnlyPointsStrictlyInsideTheMiddleStripTakeABarrier) {
    struct Case { float x, z; bool dropped; };
    const Case cases[] = {
        {0.0f, 0.0f, true},     {449.9f, 99.9f, true}, {-449.9f, -99.9f, true},
        {450.0f, 0.0f, false},  {-450.0f, 0.0f, false}, {0.0f, 100.0f, false},
        {0.0f, -100.0f, false}, {0.0f, 300.0f, false},  {600.0f, 0.0f, false},
    };
    for (const Case &c : cases) {
        const size_t before = World()->objects.size();
        const KEObject *barrier = World()->DropBarrier(KEVector3(c.x, 0.0f, c.z));
        EXPECT_EQ(barrier != nullptr, c.dropped) << c.x << ", " << c.z;
        EXPECT_EQ(World()->objects.size(), before + (c.dropped ? 1 : 0));
        if (barrier) {
            EXPECT_EQ(barrier->position.x, c.x);
        }
    }
}

TEST_F(BarrierTest, AClickDropsABarrierUnderTheCursorAndOffTheStripNothing) {
    // With the eye at (0, 600, 0), the window centre looks at the origin; the
    // top of an 800x600 window is about 550 units toward -z.
    struct Case { float cursorX, cursorY; bool dropped; };
    const Case cases[] = {{400.0f, 300.0f, true}, {500.0f, 320.0f, true}, {400.0f, 20.0f, false}, {5.0f, 300.0f, false}};
    for (const Case &c : cases) {
        Input().cursorX = c.cursorX;
        Input().cursorY = c.cursorY;
        const size_t before = World()->objects.size();
        Click();
        ASSERT_EQ(World()->objects.size(), before + (c.dropped ? 1 : 0)) << c.cursorX << ", " << c.cursorY;
        if (!c.dropped) continue;
        KEVector3 hit;
        ASSERT_TRUE(World()->PickGround(c.cursorX, 600.0f - c.cursorY, hit));
        const KEObject *barrier = World()->objects.back();
        EXPECT_NEAR(barrier->position.x, hit.x, 1e-3);
        EXPECT_NEAR(barrier->position.z, hit.z, 1e-3);
        EXPECT_NEAR(barrier->position.y, 0.0f, 1e-3);
        // Right of and below the centre lies +x and +z.
        EXPECT_EQ(barrier->position.x > 1.0f, c.cursorX > 400.0f);
        EXPECT_EQ(barrier->position.z > 1.0f, c.cursorY > 300.0f);
    }
}

TEST_F(BarrierTest, APickThatMissesTheGroundPlaneDropsNothing) {
    World()->camera->eye.y = -40.0f;  // zoomed below the ground: the ray never meets it
    SetTopDownView(*World()->camera);
    KEVector3 hit(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(World()->PickGround(400.0f, 300.0f, hit));
    PressKeys({SDLK_SPACE});
    EXPECT_TRUE(World()->objects.empty());
}

TEST_F(BarrierTest, ItStandsFourSecondsFadesForOneAndIsGone) {
    KEBarrier *barrier = static_cast<KEBarrier *>(World()->DropBarrier(KEVector3(10.0f, 0.0f, 10.0f)));
    ASSERT_NE(barrier, nullptr);
    EXPECT_DOUBLE_EQ(barrier->expiryTime, Now() + 4.0);
    KETimer::Instance()->gameTime = barrier->expiryTime;  // at the expiry time itself it still stands
    barrier->Think();
    EXPECT_EQ(barrier->fadeTimer, nullptr);
    KETimer::Instance()->gameTime += 0.01;
    barrier->Think();  // the fade starts; its first check is in the next step
    ASSERT_NE(barrier->fadeTimer, nullptr);
    EXPECT_FLOAT_EQ(barrier->color.a, 1.0f);
    const KEEventTimer *timer = barrier->fadeTimer.get();
    KETimer::Instance()->gameTime += 0.5;
    barrier->Think();
    EXPECT_EQ(barrier->fadeTimer.get(), timer);  // one timer for the whole fade
    EXPECT_NEAR(barrier->color.a, 0.5f, 1e-4);
    EXPECT_EQ(barrier->alive, 1);
    KETimer::Instance()->gameTime += 0.5;  // exactly the period: not yet over
    barrier->Think();
    EXPECT_EQ(barrier->alive, 1);
    KETimer::Instance()->gameTime += 0.01;
    barrier->Think();  // the check that ends it: dead, and its timer freed
    EXPECT_EQ(barrier->alive, 0);
    EXPECT_EQ(barrier->fadeTimer, nullptr);
    barrier->Think();  // a dead barrier never makes a second timer
    EXPECT_EQ(barrier->fadeTimer, nullptr);
}

TEST_F(BarrierTest, TheWorldUpdateRemovesItAfterALittleOverFiveSeconds) {
    ASSERT_NE(World()->DropBarrier(KEVector3()), nullptr);
    const double born = Now();
    int steps = 0;
    while (!World()->objects.empty() && steps < 1000) {
        Step();
        ++steps;
    }
    EXPECT_TRUE(World()->objects.empty());
    EXPECT_GT(Now() - born, 5.0);
    EXPECT_LT(Now() - born, 5.05);
}

TEST_F(BarrierTest, ClearingABattleWhileItFadesFreesItsTimer) {
    KEBarrier *barrier = static_cast<KEBarrier *>(World()->DropBarrier(KEVector3()));
    KETimer::Instance()->gameTime += 4.5;
    barrier->Think();
    ASSERT_NE(barrier->fadeTimer, nullptr);
    World()->Clear();  // under the address sanitizer a leak or a second free fails here
    EXPECT_TRUE(World()->objects.empty());
}

TEST_F(BarrierTest, AShellStopsAtItWithoutDamageAndTheBarrierStands) {
    KEBot *shooter = SpawnBot(KE_TEAM_PLAYER, KEVector3(0.0f, 0.0f, 300.0f), KEQuaternion());
    KEBot *enemy = SpawnBot(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, -300.0f), KEQuaternion());
    shooter->nextFireTime = enemy->nextFireTime = 1e9;
    KEBarrier *barrier = static_cast<KEBarrier *>(World()->DropBarrier(KEVector3(0.0f, 0.0f, 0.0f)));
    ASSERT_NE(barrier, nullptr);
    shooter->turretRotation = KEQuaternion();
    shooter->aimPoint = KEVector3(0.0f, 0.0f, -450.0f);
    shooter->Fire();
    KEBullet *shell = dynamic_cast<KEBullet *>(World()->objects.back());
    ASSERT_NE(shell, nullptr);
    float lowestZ = 1e9f;
    for (int i = 0; i < 400 && World()->objects.size() == 2; ++i) {
        lowestZ = std::min(lowestZ, shell->position.z);
        Step();
    }
    ASSERT_EQ(World()->objects.size(), 1u);  // the shell is gone, the barrier stands
    EXPECT_EQ(World()->objects[0], barrier);
    EXPECT_GT(lowestZ, 0.0f);  // it never got past the barrier
    EXPECT_EQ(enemy->health, 100);
    EXPECT_EQ(shooter->health, 100);
}
