// The shell contact callbacks: which pairs count, which contacts become hits.
#include "BattleFixture.h"
#include "game/KEBarrier.h"
#include "game/KEBot.h"
#include "game/KEBullet.h"
#include "game/KEShellContacts.h"

namespace {

const float kFar = 1e9f;

}  // namespace

class ShellContactsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        World()->NewGame(0, 0);
    }
    static KEBot *Tank(int team, const KEVector3 &where) {
        KEBot *bot = SpawnBot(team, where, KEQuaternion());
        bot->nextFireTime = kFar;
        return bot;
    }
    // A shell of shooter's team and body, at where, flying along -Z of its orientation.
    static KEBullet *Shell(const KETank &shooter, const KEVector3 &where) {
        KEBullet *shell = new KEBullet(shooter, where, KEQuaternion());
        shell->aimPoint = KEVector3(0.0f, 0.0f, -kFar);
        World()->objects.push_back(shell);
        return shell;
    }
    static void Velocity(const KEObject &object, float vz) {
        const float v[3] = {0.0f, 0.0f, vz};
        PhysicsBodySetVelocity(object.body, v);
    }
};

// Begin decides whether a tank and a shell count at all: never for the shell's
// own army (its shooter included), always otherwise, in either body order.
// The pairs it refuses are the pairs whose bodies share the kit's pair tag,
// which keeps them out of the contact walk; a barrier carries none.
TEST_F(ShellContactsTest, TankBeginLetsOnlyEnemiesMeet) {
    KEBot *red = Tank(KE_TEAM_ENEMY, KEVector3(-200.0f, 0.0f, -400.0f));
    KEBot *blue = Tank(KE_TEAM_PLAYER, KEVector3(200.0f, 0.0f, 400.0f));
    KEBot *blue2 = Tank(KE_TEAM_PLAYER, KEVector3(-200.0f, 0.0f, 400.0f));
    KEBullet *blueShell = Shell(*blue, KEVector3(0.0f, 50.0f, 0.0f));
    KEBullet *redShell = Shell(*red, KEVector3(30.0f, 50.0f, 0.0f));
    struct Case { const char *what; KETank *tank; KEBullet *shell; int begins; };
    const Case cases[] = {
        {"enemy tank", red, blueShell, 1},
        {"enemy tank, other side", blue2, redShell, 1},
        {"own team", blue2, blueShell, 0},
        {"own shooter", blue, blueShell, 0},
        {"own shooter, other side", red, redShell, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BulletTankContactBegin(nullptr, c.tank->body, c.shell->body), c.begins) << c.what;
        EXPECT_EQ(BulletTankContactBegin(nullptr, c.shell->body, c.tank->body), c.begins) << c.what << ", swapped";
        const int tankTag = PhysicsBodyGetPairTag(c.tank->body), shellTag = PhysicsBodyGetPairTag(c.shell->body);
        EXPECT_EQ(c.begins == 0, tankTag != 0 && tankTag == shellTag) << c.what << ", tags";
    }
    KEObject *barrier = World()->DropBarrier(KEVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(0, PhysicsBodyGetPairTag(barrier->body));
}

// A shell body taken out of the shell group still begins (as any body would),
// but its end never makes a hit.
TEST_F(ShellContactsTest, ABodyOutsideTheShellGroupNeverHits) {
    KEBot *red = Tank(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, 0.0f));
    KEBot *blue = Tank(KE_TEAM_PLAYER, KEVector3(0.0f, 0.0f, 400.0f));
    KEBullet *shell = Shell(*blue, KEVector3(0.0f, 0.0f, 0.0f));
    PhysicsBodySetMaterialGroupId(shell->body, World()->physicsWorld->isolatedGroup);
    EXPECT_EQ(BulletTankContactBegin(nullptr, red->body, shell->body), 1);
    BulletTankContactEnd(nullptr);
    EXPECT_EQ(shell->alive, 1);
    EXPECT_EQ(red->health, 100);
}

// Real contacts through the physics step: a shell placed against a tank or a
// barrier with a closing speed; a hit needs a point closing faster than 1e-5.
TEST_F(ShellContactsTest, ContactsBecomeHitsByTeamTargetAndSpeed) {
    struct Case {
        const char *what;
        int shooterTeam, targetTeam;  // targetTeam -1: a barrier
        float closingSpeed;           // the shell's speed toward the target
        bool hit;
    };
    const Case cases[] = {
        {"enemy, closing", KE_TEAM_PLAYER, KE_TEAM_ENEMY, 60.0f, true},
        {"enemy, other army", KE_TEAM_ENEMY, KE_TEAM_PLAYER, 60.0f, true},
        {"enemy, at rest", KE_TEAM_PLAYER, KE_TEAM_ENEMY, 0.0f, false},
        {"enemy, leaving", KE_TEAM_PLAYER, KE_TEAM_ENEMY, -60.0f, false},
        {"friend, closing", KE_TEAM_PLAYER, KE_TEAM_PLAYER, 60.0f, false},
        {"barrier, closing", KE_TEAM_PLAYER, -1, 60.0f, true},
        {"barrier, at rest", KE_TEAM_ENEMY, -1, 0.0f, false},
    };
    for (const Case &c : cases) {
        World()->NewGame(0, 0);
        KEBot *shooter = Tank(c.shooterTeam, KEVector3(0.0f, 0.0f, 450.0f));
        KEObject *target = nullptr;
        if (c.targetTeam < 0) target = World()->DropBarrier(KEVector3(0.0f, 0.0f, 0.0f));
        else target = Tank(c.targetTeam, KEVector3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(target, nullptr);
        // Just inside the target's box on its +z side, flying toward -z.
        KEBullet *shell = Shell(*shooter, KEVector3(0.0f, 0.5f * (target->boundsMax.y + target->boundsMin.y),
                                                    target->boundsMax.z - 0.3f));
        Velocity(*shell, -c.closingSpeed);
        const int health = c.targetTeam < 0 ? 0 : static_cast<KETank *>(target)->health;
        World()->physicsWorld->Step();
        EXPECT_EQ(shell->alive == 0, c.hit) << c.what;
        if (c.targetTeam >= 0) {
            EXPECT_EQ(static_cast<KETank *>(target)->health, health - (c.hit ? 50 : 0)) << c.what;
        }
        EXPECT_EQ(target->alive, 1) << c.what;
    }
}

// The barrier pair needs no team: a shell of either army, its shooter's body
// being a tank, stops at any barrier. A barrier made after the shooter is gone
// is never mistaken for it.
TEST_F(ShellContactsTest, ALaterBodyIsNeverTakenForADeadShooter) {
    KEBot *shooter = Tank(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, 300.0f));
    const PhysicsBodyHandle shooterBody = shooter->body;
    KEBullet *shell = Shell(*shooter, KEVector3(0.0f, 0.0f, 300.0f));
    shooter->Kill();
    Step();  // the shooter is deleted, its body destroyed
    ASSERT_TRUE(World()->tanks.empty());
    KEObject *barrier = World()->DropBarrier(KEVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(barrier, nullptr);
    EXPECT_NE(barrier->body, shooterBody);
    EXPECT_FALSE(shell->IsShooter(barrier->body));
    EXPECT_EQ(BulletBarrierContactBegin(nullptr, shell->body, barrier->body), 1);
}

// One shell meeting two enemy tanks in one step ends once and damages one.
TEST_F(ShellContactsTest, AShellEndsOnceWhenItMeetsTwoTanks) {
    KEBot *shooter = Tank(KE_TEAM_PLAYER, KEVector3(0.0f, 0.0f, 450.0f));
    KEBot *a = Tank(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, 0.0f));
    KEBot *b = Tank(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, 0.0f));
    KEBullet *shell = Shell(*shooter, KEVector3(0.0f, 0.5f * (a->boundsMax.y + a->boundsMin.y), a->boundsMax.z - 0.3f));
    Velocity(*shell, -60.0f);
    World()->physicsWorld->Step();
    EXPECT_EQ(shell->alive, 0);
    EXPECT_EQ(a->health + b->health, 150);
}
