// A whole battle without a window: spawning, the bots' timetable and turning,
// shells passing through their own army, damage, the armies' counts, the end of
// the battle and the next battle's counts.
#include <SDL/SDL_keysym.h>
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <vector>

#include "BattleFixture.h"
#include "engine/maths/KEMath.h"
#include "engine/maths/KEMatrix.h"
#include "engine/rendering/KEHud.h"
#include "game/KEBot.h"
#include "game/KEBullet.h"
#include "game/KEGround.h"

namespace {

KEVector3 BodyPosition(PhysicsBodyHandle body) {
    KEMatrix m;
    PhysicsBodyGetMatrix(body, m.m);
    return m.GetTranslation();
}

// The bot that fired the shell.
KEBot *ShooterOf(const KEBullet &shell) {
    // Matching is by physics body handle, so the result is null once the shooter has left the
    // tanks list. The cast is unchecked and relies on the entries of tanks being KEBot objects.
    for (KETank *tank : KEWorld::Instance()->tanks)
        if (tank->body == shell.shooterBody) return static_cast<KEBot *>(tank);
    return nullptr;
}

// Shells made since the list had `seen` entries.
std::vector<KEBullet *> NewShells(size_t &seen) {
    std::vector<KEBullet *> shells;
    std::vector<KEObject *> &objects = KEWorld::Instance()->objects;
    // Starts at the old length, so this relies on new objects being appended. The dynamic_cast
    // drops objects that are not shells.
    for (size_t i = seen; i < objects.size(); ++i)
        if (KEBullet *shell = dynamic_cast<KEBullet *>(objects[i])) shells.push_back(shell);
    // Takes the present length even if the list has shrunk since, so the next call starts from the
    // current end.
    seen = objects.size();
    return shells;
}

}  // namespace

class BattleTest : public BattleFixture {
protected:
    // Steps until an army is gone (or the bound), checking each step that no count rises.
    void PlayToTheEnd(int maxSteps) {
        // A failed ASSERT returns from this helper only, and the calling test carries on with the
        // counts as they are then.
        int player = World()->playerArmy, enemy = World()->enemyArmy;
        for (int i = 0; i < maxSteps && player > 0 && enemy > 0; ++i) {
            Step();
            ASSERT_LE(World()->playerArmy, player);
            ASSERT_LE(World()->enemyArmy, enemy);
            // Each step's counts become the next step's bound, so a count that drops and climbs
            // back is caught even if it stays below the starting figure.
            player = World()->playerArmy;
            enemy = World()->enemyArmy;
        }
    }
};

TEST_F(BattleTest, ArmiesStandInTheirBandsAndTheirFieldsFollowTheirBodies) {
    World()->NewGame(10, 10);
    ASSERT_EQ(World()->tanks.size(), 20u);
    for (size_t i = 0; i < World()->tanks.size(); ++i) {
        const KETank &tank = *World()->tanks[i];
        const int team = i < 10 ? KE_TEAM_ENEMY : KE_TEAM_PLAYER;  // enemies first
        // The bands are 100 units deep: z from -450 to -350 for the enemy and from 350 to 450 for
        // the player.
        const float zMin = team == KE_TEAM_ENEMY ? -450.0f : 350.0f;
        EXPECT_EQ(tank.team, team);
        EXPECT_EQ(tank.health, 100);
        EXPECT_GE(tank.position.x, -500.0f);
        EXPECT_LE(tank.position.x, 500.0f);
        EXPECT_GE(tank.position.z, zMin);
        EXPECT_LE(tank.position.z, zMin + 100.0f);
        // Before any physics step the fields already hold the body's pose.
        const KEVector3 body = BodyPosition(tank.body);
        EXPECT_EQ(tank.position.x, body.x);
        EXPECT_EQ(tank.position.z, body.z);
        // Bots are born with a first fire time no later than five seconds from now; the first-shot
        // test below builds its limit on this.
        EXPECT_LE(static_cast<const KEBot &>(tank).nextFireTime, Now() + 5.0);
    }
    EXPECT_EQ(World()->playerArmy, 10);
    EXPECT_EQ(World()->enemyArmy, 10);
    EXPECT_EQ(World()->lastEnemyCount, 10);
}

TEST_F(BattleTest, NewBotsKeepFifteenUnitsApartBodiesAndAll) {
    World()->NewGame(0, 50);  // 50 bots in one band: several first land within 15 units of another
    const std::vector<KETank *> &tanks = World()->tanks;
    for (size_t i = 0; i < tanks.size(); ++i) {
        const KEVector3 body = BodyPosition(tanks[i]->body);  // a moved bot's body moved with it
        EXPECT_EQ(tanks[i]->position.x, body.x);
        EXPECT_EQ(tanks[i]->position.z, body.z);
        // With j below i each pair is compared once, 50 * 49 / 2 = 1225 distances in all.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(KEVector3::Distance(tanks[i]->position, tanks[j]->position), 15.0f) << i << " " << j;
    }
}

TEST_F(BattleTest, FirstShotsComeOnTimeAndTheTurretTurnsOneHundredthOfARadianAStep) {
    World()->NewGame(10, 10);
    std::map<const KEBot *, double> birthTurret, firstShot;
    size_t seen = 0;
    for (int i = 0; i < 1200 && firstShot.size() < 20; ++i) {  // 12 s: 5 s wait and a full turn at most
        std::map<const KEBot *, KEQuaternion> before;
        // The rotations are copied before Step because the step itself turns the turrets; the
        // difference is measured after it.
        for (KETank *tank : World()->tanks) before[static_cast<KEBot *>(tank)] = tank->turretRotation;
        Step();
        for (KEBullet *shell : NewShells(seen)) {
            KEBot *bot = ShooterOf(*shell);
            ASSERT_NE(bot, nullptr);
            // emplace leaves an existing entry alone, so a bot's later shells do not overwrite the
            // time of its first.
            firstShot.emplace(bot, Now());
        }
        for (KETank *tank : World()->tanks) {  // any turn this step is 0.01 rad about +Y
            // New rotation times the inverse of the old leaves just this step's turn, expressed in
            // the outer axes, where +Y is up.
            const KEQuaternion delta = tank->turretRotation * before[static_cast<KEBot *>(tank)].Inverse();
            // A quaternion holds the half angle: its vector part has length sin(a/2) and w is
            // cos(a/2). For a turn of 0.01 these are about 0.005 and 1. fabs is there because q
            // and -q are the same rotation, and a negative w would otherwise give nearly a full
            // circle.
            const float angle = 2.0f * std::atan2(std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z),
                                                  std::fabs(delta.w));
            // A turret that held still this step gives an angle near zero and has no direction to
            // check.
            if (angle < 1e-4f) continue;
            EXPECT_NEAR(angle, 0.01f, 1e-4f);
            // The product keeps its sign when the whole quaternion is negated, which the sign of y
            // alone would not.
            EXPECT_GT(delta.y * delta.w, 0.0f);  // positive sense about +Y
        }
    }
    EXPECT_EQ(firstShot.size(), 20u);
    // Five seconds of waiting, then at most a full circle: 6.283 / 0.01 is about 629 steps of 0.01
    // s, or 6.3 s. The last 0.02 allows two steps of slack.
    for (const auto &shot : firstShot) EXPECT_LE(shot.second, 5.0 + 6.3 + 0.02);
}

TEST_F(BattleTest, ABarrelThatPointsAwayTurnsTheLongWayRound) {
    World()->NewGame(0, 0);
    KEBot *bot = SpawnBot(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, 0.0f), KEQuaternion());
    bot->turretRotation = KEQuaternion();  // barrel along -Z
    // The point lies 0.2 rad to the right of the barrel, while turrets turn only to the left, so
    // the barrel has 6.283 - 0.2 = 6.083 rad to cover.
    bot->aimPoint = KEVector3(100.0f * std::sin(0.2f), 0.0f, -100.0f * std::cos(0.2f));
    // A due time in the past leaves the aim as the only thing holding the shot back.
    bot->nextFireTime = Now() - 1.0;
    int turns = 0;
    // Think is called directly, without Step, so each pass is one decision of the bot. The bound
    // of 700 ends the loop if no shell ever appears.
    while (World()->objects.empty() && turns < 700) {
        bot->Think();
        ++turns;
    }
    // After 599 turns of 0.01 the barrel is 6.083 - 5.99 = 0.093 rad short of the aim; one turn
    // earlier it was 0.103. The bot therefore fires at about a tenth of a radian off and does not
    // wait for an exact match.
    EXPECT_EQ(turns, 599 + 1);  // 599 turns, then the call that fires
    ASSERT_EQ(World()->objects.size(), 1u);
    // Firing sets the next due time between 2 and 8 seconds ahead; 1e-6 absorbs rounding.
    EXPECT_GT(bot->nextFireTime, Now() + 2.0 - 1e-6);
    EXPECT_LE(bot->nextFireTime, Now() + 8.0 + 1e-6);
}

TEST_F(BattleTest, TheFireTimeIsStrict) {
    World()->NewGame(0, 0);
    KEBot *bot = SpawnBot(KE_TEAM_ENEMY, KEVector3(), KEQuaternion());
    bot->turretRotation = KEQuaternion();
    bot->aimPoint = KEVector3(0.0f, 0.0f, -200.0f);  // straight ahead
    // A due time equal to the present does not fire; one a millisecond in the past does. The
    // barrel is already on the target, so time alone decides.
    bot->nextFireTime = Now();
    bot->Think();
    EXPECT_TRUE(World()->objects.empty());
    bot->nextFireTime = Now() - 0.001;
    bot->Think();
    EXPECT_EQ(World()->objects.size(), 1u);
}

TEST_F(BattleTest, ShellsPassThroughTheirOwnArmyAndHitTheEnemyForFifty) {
    World()->NewGame(0, 0);
    // A shooter at z = 100 firing along -Z at a point far beyond, with a friend
    // and then an enemy in the way.
    KEBot *shooter = SpawnBot(KE_TEAM_PLAYER, KEVector3(0.0f, 0.0f, 100.0f), KEQuaternion());
    KEBot *friendly = SpawnBot(KE_TEAM_PLAYER, KEVector3(0.0f, 0.0f, 0.0f), KEQuaternion());
    KEBot *enemy = SpawnBot(KE_TEAM_ENEMY, KEVector3(0.0f, 0.0f, -150.0f), KEQuaternion());
    // A due time this far off keeps the bots from opening fire by themselves while the test steps
    // the world.
    for (KETank *tank : World()->tanks) static_cast<KEBot *>(tank)->nextFireTime = 1e9;
    shooter->turretRotation = KEQuaternion();
    shooter->aimPoint = KEVector3(0.0f, 0.0f, -450.0f);
    shooter->Fire();  // before any physics step: the shell starts where the tank really stands
    ASSERT_EQ(World()->objects.size(), 1u);
    EXPECT_EQ(World()->objects[0]->position.z, 100.0f);
    // The loop ends as soon as the shell is gone; 600 steps are 6 seconds of flight at most.
    for (int i = 0; i < 600 && !World()->objects.empty(); ++i) Step();
    EXPECT_TRUE(World()->objects.empty());
    EXPECT_EQ(friendly->health, 100);
    EXPECT_EQ(shooter->health, 100);
    // One hit takes 50 of the 100 points, so the enemy survives the first shell.
    EXPECT_EQ(enemy->health, 50);

    shooter->Fire();  // the second hit kills
    for (int i = 0; i < 600 && !World()->objects.empty(); ++i) Step();
    Step(2);  // the bot notices its death in its next callback; the update removes it
    EXPECT_EQ(World()->enemyArmy, 0);
    // The shooter and the friend are left.
    EXPECT_EQ(World()->tanks.size(), 2u);
}

TEST_F(BattleTest, ASeededBattlePlaysToItsEndAndShowsTheResult) {
    World()->NewGame(10, 10);
    PlayToTheEnd(100 * 60 * 60);  // an hour of game time at most
    const int player = World()->playerArmy, enemy = World()->enemyArmy;
    ASSERT_TRUE(player == 0 || enemy == 0) << player << " against " << enemy;
    const char *title = nullptr, *prompt = nullptr;
    ASSERT_TRUE(KEHud::ResultLines(player, enemy, &title, &prompt));
    // The player's count is looked at first, so a battle that ends with both armies at zero reads
    // as a loss.
    if (player == 0) {
        EXPECT_STREQ(title, "your army is depleted");
        EXPECT_STREQ(prompt, "press space to start again");
    } else {
        EXPECT_STREQ(title, "your army has won!");
        EXPECT_STREQ(prompt, "press space to move on");
    }
}

TEST_F(BattleTest, SpawnPointsDrawTheirXFirstAndOthersDrawNothing) {
    struct Case { int team; float zMin; bool draws; };
    const Case cases[] = {{KE_TEAM_PLAYER, 350.0f, true}, {KE_TEAM_ENEMY, -450.0f, true}, {2, 0.0f, false}};
    for (const Case &c : cases) {
        SeedRandom(77);
        const KEVector3 p = KEGround::RandomSpawnPoint(c.team);
        // Seeding again with the same number replays the stream, so r1 and r2 are the very
        // fractions the spawn point was made from, in the order they were drawn.
        SeedRandom(77);
        const float r1 = RandomFraction();
        const float r2 = RandomFraction();
        if (!c.draws) {
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.z, 0.0f);
            SeedRandom(77);
            EXPECT_EQ(RandomFraction(), r1);  // the stream was not touched
            continue;
        }
        // A fraction of 0.25 gives x = 1000 * 0.25 - 500 = -250. The comparison is exact because
        // the same float arithmetic is repeated here.
        EXPECT_EQ(p.x, 1000.0f * r1 - 500.0f) << c.team;
        EXPECT_EQ(p.z, c.zMin + 100.0f * r2) << c.team;
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(BattleTest, ASeededBattleRepeats) {
    auto trace = [this]() {
        SeedRandom(99);
        // Fire times are absolute game times, so the clock has to restart along with the random
        // stream for two runs to match.
        KETimer::Instance()->gameTime = 0.0;
        World()->NewGame(10, 10);
        std::vector<float> values;
        for (int i = 0; i < 1500; ++i) {
            Step();
            // Samples at steps 0, 50, 100 and so on up to 1450, which makes 30 samples a run.
            if (i % 50) continue;
            for (const KETank *tank : World()->tanks) {
                values.push_back(tank->position.x);
                values.push_back(tank->turretRotation.y);
                values.push_back(float(tank->health));
            }
            values.push_back(float(World()->objects.size()));
        }
        // The second run must not start with tanks or shells of the first.
        World()->Clear();
        return values;
    };
    const std::vector<float> first = trace();
    const std::vector<float> second = trace();
    // Vector equality compares lengths as well as exact floats, so a tank lost at a different time
    // shows up too.
    EXPECT_EQ(first, second);
}

TEST_F(BattleTest, SpaceAfterALossStartsTenAgainstTen) {
    // Starting from 30 against 4 makes sure that ten a side afterwards cannot be left over from
    // this battle.
    World()->NewGame(30, 4);
    for (KETank *tank : World()->tanks)
        if (tank->team == KE_TEAM_PLAYER) tank->Kill();
    // Killed tanks leave the counts during the step, not inside Kill, so the step has to come
    // before the check.
    Step();
    ASSERT_EQ(World()->playerArmy, 0);
    PressKeys({SDLK_SPACE});
    EXPECT_EQ(World()->enemyArmy, 10);
    EXPECT_EQ(World()->playerArmy, 10);
    EXPECT_EQ(World()->tanks.size(), 20u);
}

TEST_F(BattleTest, SpaceAfterAWinBringsTenMoreEnemiesAgainstTheSurvivors) {
    World()->NewGame(10, 10);
    int killed = 0;
    // The || stops at the first true side, so killed counts player tanks only: all ten enemies
    // die, and the first three of the player's.
    for (KETank *tank : World()->tanks)
        if (tank->team == KE_TEAM_ENEMY || killed++ < 3) tank->Kill();
    Step();
    ASSERT_EQ(World()->enemyArmy, 0);
    ASSERT_EQ(World()->playerArmy, 7);
    PressKeys({SDLK_SPACE});
    // The new enemy force is the last one plus ten, 10 + 10 = 20, while the seven survivors carry
    // over without reinforcement.
    EXPECT_EQ(World()->enemyArmy, 20);
    EXPECT_EQ(World()->playerArmy, 7);
    EXPECT_EQ(World()->ground->enemyCount, 20);
}

TEST_F(BattleTest, SpaceWhileBothArmiesStandStartsNothing) {
    World()->NewGame(10, 10);
    const KEGround *ground = World()->ground;
    PressKeys({SDLK_SPACE});
    // The same ground object and an unchanged number of tanks show that the key left the running
    // battle alone.
    EXPECT_EQ(World()->ground, ground);
    EXPECT_EQ(World()->tanks.size(), 20u);
}
