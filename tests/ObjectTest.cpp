// The object base classes and the tank's pose: network ids, the alive flag,
// placing a body, and the tank's guard against broken poses.
#include <cmath>

#include "BattleFixture.h"
#include "engine/rendering/KEModel.h"
#include "game/KEBarrier.h"
#include "game/KEBot.h"
#include "net/KENetworkManager.h"

class ObjectTest : public BattleFixture {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the base preparation happens only through this
        // call, and it comes before the game that is started on World().
        BattleFixture::SetUp();
        World()->NewGame(0, 0);
    }
};

// Barriers and bots draw from one global counter: an object takes the current value and the
// counter moves on by one. If a gets 5, then b gets 6, c gets 7 and nextNetworkId holds 8.
TEST_F(ObjectTest, ObjectsTakeConsecutiveNetworkIds) {
    KEObject *a = World()->DropBarrier(KEVector3(0.0f, 0.0f, 0.0f));
    KEObject *b = World()->DropBarrier(KEVector3(50.0f, 0.0f, 0.0f));
    KEObject *c = SpawnBot(KE_TEAM_ENEMY, KEVector3(), KEQuaternion());
    EXPECT_EQ(b->networkId, a->networkId + 1);
    EXPECT_EQ(c->networkId, b->networkId + 1);
    EXPECT_EQ(nextNetworkId, c->networkId + 1);
    nextNetworkId = 1;  // as after the network manager has started a connection
    KEObject *d = World()->DropBarrier(KEVector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(d->networkId, 1u);
}

TEST_F(ObjectTest, DeletingOutsideANetworkGameLeavesTheIdMapsAlone) {
    KENetworkManager *network = KENetworkManager::Instance();
    KEObject *barrier = World()->DropBarrier(KEVector3());
    network->objectsById[barrier->networkId] = barrier;
    network->clientObjectsById[barrier->networkId] = barrier;
    // These two conditions pick the path: with a server active the same deletion does erase from
    // objectsById, as the next test shows.
    ASSERT_FALSE(network->IsServerActive());
    ASSERT_FALSE(network->IsClientConnected());
    World()->objects.clear();
    delete barrier;
    EXPECT_EQ(network->objectsById.size(), 1u);
    EXPECT_EQ(network->clientObjectsById.size(), 1u);
    // Both entries now point at a deleted object and must not outlive the test.
    network->objectsById.clear();
    network->clientObjectsById.clear();
}

TEST_F(ObjectTest, WhileAServerRunsADeletedObjectLeavesTheIdToObjectMap) {
    KENetworkManager *network = KENetworkManager::Instance();
    network->gamePort = 0;  // any free port
    KEObject *barrier = World()->DropBarrier(KEVector3());
    network->StartServer(0);
    ASSERT_TRUE(network->IsServerActive());
    network->objectsById[barrier->networkId] = barrier;
    network->clientObjectsById[barrier->networkId] = barrier;
    const uint32_t id = barrier->networkId;
    World()->objects.clear();
    delete barrier;
    EXPECT_EQ(network->objectsById.count(id), 0u);
    EXPECT_EQ(network->clientObjectsById.size(), 1u);  // only a connected client leaves that one
    network->clientObjectsById.clear();
    network->Disconnect();  // clears the battle, too
    EXPECT_FALSE(network->IsServerActive());
}

// Kill clears the alive flag; by the end of the next Step the tank is out of the world's list and
// out of both maps. No server or client is started here, so this removal does not depend on one,
// unlike that of a deleted barrier.
TEST_F(ObjectTest, ADeadTankLeavesBothIdMapsBeforeItIsDeleted) {
    KENetworkManager *network = KENetworkManager::Instance();
    KEBot *bot = SpawnBot(KE_TEAM_ENEMY, KEVector3(), KEQuaternion());
    KEBot *other = SpawnBot(KE_TEAM_ENEMY, KEVector3(100.0f, 0.0f, 0.0f), KEQuaternion());
    bot->nextFireTime = other->nextFireTime = 1e9;
    network->objectsById[bot->networkId] = bot;
    network->clientObjectsById[bot->networkId] = bot;
    network->objectsById[other->networkId] = other;
    bot->Kill();
    bot->Kill();  // a second kill changes nothing
    EXPECT_EQ(bot->alive, 0);
    Step();
    EXPECT_EQ(World()->tanks.size(), 1u);
    // Together these two checks show whose entry went: other is still there, and nothing else is.
    EXPECT_EQ(network->objectsById.count(other->networkId), 1u);
    EXPECT_EQ(network->objectsById.size(), 1u);
    EXPECT_TRUE(network->clientObjectsById.empty());
    network->objectsById.clear();
}

TEST_F(ObjectTest, SetTransformMovesTheBodyAndTurnsItsBox) {
    KEBarrier *barrier = static_cast<KEBarrier *>(World()->DropBarrier(KEVector3()));
    const KEVector3 size = barrier->boundsMax - barrier->boundsMin;
    const KEQuaternion quarter = KEQuaternion::FromAxisAngle(float(M_PI / 2), KEVector3(0.0f, 1.0f, 0.0f));
    barrier->SetTransform(KEVector3(100.0f, 0.0f, -20.0f), quarter);
    KEMatrix m;
    PhysicsBodyGetMatrix(barrier->body, m.m);
    EXPECT_NEAR(m.GetTranslation().x, 100.0f, 1e-4);
    EXPECT_NEAR(m.GetTranslation().z, -20.0f, 1e-4);
    const KEVector3 turned = barrier->boundsMax - barrier->boundsMin;
    EXPECT_NEAR(turned.x, size.z, 0.1);  // x and z swap under a quarter turn
    EXPECT_NEAR(turned.z, size.x, 0.1);
    // The middle of the box is half the sum of its ends, so the box has moved with the body as
    // well as turned.
    EXPECT_NEAR(0.5f * (barrier->boundsMax.x + barrier->boundsMin.x), 100.0f, 0.1);
}

// One broken part spoils the whole pose: with a NaN rotation and x = 10, the tank ends at x = 0
// with the unit rotation, neither at 10 nor at its earlier 40, and the body is put there too.
TEST_F(ObjectTest, ABrokenPoseIsNeverStored) {
    KEBot *bot = SpawnBot(KE_TEAM_PLAYER, KEVector3(40.0f, 0.0f, 400.0f), KEQuaternion());
    struct Case { const char *what; float translation, rotation; };
    const float nan = std::nanf("");
    const Case cases[] = {{"rotation", 10.0f, nan}, {"position", nan, 1.0f}, {"both", nan, nan}};
    for (const Case &c : cases) {
        KEMatrix m;
        // Element 12 is the x translation and element 0 the first diagonal term of the rotation,
        // where 1 means no turn.
        m.m[0] = c.rotation;
        m.m[12] = c.translation;
        testing::internal::CaptureStdout();
        TankTransformCallback(bot->body, m.m);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said.find("Tank rot is NaN") != std::string::npos, std::isnan(c.rotation)) << c.what;
        EXPECT_EQ(said.find("Tank pos is NaN") != std::string::npos, std::isnan(c.translation)) << c.what;
        EXPECT_EQ(bot->position.x, 0.0f) << c.what;
        EXPECT_EQ(bot->orientation.w, 1.0f) << c.what;
        KEMatrix body;
        PhysicsBodyGetMatrix(bot->body, body.m);
        EXPECT_EQ(body.GetTranslation().x, 0.0f) << c.what;
        // Back to x = 40, so the 0 expected in the next case cannot be left over from this one.
        bot->SetTransform(KEVector3(40.0f, 0.0f, 400.0f), KEQuaternion());
    }
    testing::internal::CaptureStdout();
    bot->SetTransform(KEVector3(nan, 0.0f, 0.0f), KEQuaternion(nan, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "so Tank rot is NaN\nso Tank pos is NaN\n");
    EXPECT_EQ(bot->position.x, 0.0f);
}

TEST_F(ObjectTest, TheBoxObjectsOfAModelMoveByTheirPendingForce) {
    KEObject *box = new KEObject(gPreferences.dataDirectory + "models/barrier");
    World()->objects.push_back(box);
    EXPECT_EQ(box->alive, 1);
    // Auto-freeze could put the resting body to sleep before the force acts on it.
    PhysicsBodySetAutoFreeze(box->body, 0);
    box->pendingForce = KEVector3(500.0f, 0.0f, 0.0f);
    Step();
    EXPECT_EQ(box->pendingForce.x, 0.0f);  // handed over once
    // No force is pending any more, so this movement comes from the one push; were the force not
    // cleared, every step would push again.
    Step(10);
    EXPECT_GT(box->position.x, 0.0f);
}
