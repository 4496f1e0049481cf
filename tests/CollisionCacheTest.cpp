// The collision-shape cache: keys by name, scale and kind; counts; what it
// releases and what it hands over.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEResourceManager.h"

namespace {

// A model file of one tetrahedron in a folder of its own, and a fresh cache.
class CollisionCache : public ::testing::Test {
protected:
    std::string dir, tetra;
    // GoogleTest builds a new fixture object for each test, so the counts start afresh every time.
    KECollisionCache cache;

    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ke-shapes-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        // Model names are passed without their extension; only the file on disk carries .obj.
        tetra = dir + "/tetra";
        FILE *f = std::fopen((tetra + ".obj").c_str(), "w");
        ASSERT_NE(nullptr, f);
        // Three edges of 100 units run along the axes from the origin, so the expected bounds are
        // easy to work out by hand.
        std::fputs("v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nf 1 2 3\nf 1 2 4\nf 1 3 4\nf 2 3 4\n", f);
        std::fclose(f);
        KEResourceManager::Instance()->Reset();  // no model cached from another test
    }
    void TearDown() override {
        cache.ReleaseAll();
        // rmdir removes only an empty folder, so the file goes first.
        std::remove((tetra + ".obj").c_str());
        rmdir(dir.c_str());
    }
};

TEST_F(CollisionCache, KeysAreNameThenScaleUnlessZeroThenTForATree) {
    struct Case { int tree; float scale; const char *suffix; };
    // The scale is written with six decimals and left out when it is 0, so a tree at scale 0 is
    // just the name followed by t.
    const Case cases[] = {{0, 1.0f, "1.000000"}, {1, 1.0f, "1.000000t"}, {0, 0.0f, ""}, {1, 0.0f, "t"},
                          {0, 2.5f, "2.500000"}};
    for (const Case &c : cases) EXPECT_EQ("models/tank" + std::string(c.suffix),
                                          KECollisionCache::Key("models/tank", c.tree, c.scale));
}

TEST_F(CollisionCache, TheSameRequestTwiceBuildsOnceAndGivesTheSameShape) {
    PhysicsCollisionHandle first = nullptr, second = nullptr;
    // Get returns 1 when it had to build the shape and 0 when it found it under its key. Lookups
    // counts both calls, builds only the first.
    EXPECT_EQ(1, cache.Get(&first, tetra, 0, 1.0f));
    EXPECT_EQ(0, cache.Get(&second, tetra, 0, 1.0f));
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, cache.builds);
    EXPECT_EQ(2, cache.lookups);
    EXPECT_EQ(1, PhysicsCollisionGetReferenceCount(first));  // the cache's one
    EXPECT_FALSE(PhysicsCollisionIsEmpty(first));
}

TEST_F(CollisionCache, HullAndTreeOfOneModelAreTwoShapesUnderTwoKeys) {
    PhysicsCollisionHandle hull = nullptr, tree = nullptr;
    EXPECT_EQ(1, cache.Get(&hull, tetra, 0, 1.0f));
    EXPECT_EQ(1, cache.Get(&tree, tetra, 1, 1.0f));
    EXPECT_NE(hull, tree);
    // The hull and the tree differ in their key by the final t alone; without it the second
    // request would be given the hull.
    ASSERT_EQ(2u, cache.shapes.size());
    EXPECT_EQ(1u, cache.shapes.count(tetra + "1.000000"));
    EXPECT_EQ(1u, cache.shapes.count(tetra + "1.000000t"));
    EXPECT_FALSE(PhysicsCollisionIsEmpty(tree));
}

TEST_F(CollisionCache, RemoveHandsTheShapeOverAndTheNextGetBuildsAnew) {
    PhysicsCollisionHandle taken = nullptr, fresh = nullptr;
    cache.Get(&taken, tetra, 0, 1.0f);
    // Remove forgets the entry without releasing the shape, so the cache's single reference passes
    // to the caller.
    cache.Remove(tetra, 0, 1.0f);
    cache.Remove(tetra, 0, 1.0f);  // a missing key: nothing
    EXPECT_TRUE(cache.shapes.empty());
    EXPECT_EQ(1, PhysicsCollisionGetReferenceCount(taken));  // now the taker's
    EXPECT_EQ(1, cache.Get(&fresh, tetra, 0, 1.0f));
    EXPECT_NE(taken, fresh);
    EXPECT_EQ(2, cache.builds);
    EXPECT_FALSE(PhysicsCollisionIsEmpty(taken));  // still valid
    // ReleaseAll no longer reaches a shape that was taken out, so the taker has to release it.
    PhysicsReleaseCollision(nullptr, taken);
}

TEST_F(CollisionCache, ReleaseAllEmptiesTheCacheKeepsTheCountsAndSparesShapesInUse) {
    PhysicsWorldHandle world = PhysicsWorldCreate();
    PhysicsCollisionHandle shape = nullptr;
    cache.Get(&shape, tetra, 0, 1.0f);
    // A null output pointer is accepted: the shape is still built, counted and kept.
    cache.Get(nullptr, tetra, 1, 1.0f);
    // The body takes a reference of its own beside the cache's, making two. ReleaseAll drops one,
    // and the shape lives on with the body.
    PhysicsBodyHandle body = PhysicsCreateBody(world, shape);
    cache.ReleaseAll();
    EXPECT_TRUE(cache.shapes.empty());
    EXPECT_EQ(2, cache.builds);
    EXPECT_EQ(2, cache.lookups);
    EXPECT_EQ(1, PhysicsCollisionGetReferenceCount(shape));  // the body's own
    EXPECT_EQ(shape, PhysicsBodyGetCollision(body));
    // The emptied cache no longer knows the shape, even though the body still uses it, so this
    // builds another.
    EXPECT_EQ(1, cache.Get(nullptr, tetra, 0, 1.0f));
    PhysicsWorldDestroy(world);
}

TEST_F(CollisionCache, AModelThatFailedToLoadGivesAShapeThatNeverCollides) {
    PhysicsCollisionHandle hull = nullptr, tree = nullptr;
    // A missing model still counts as a build and yields a real handle, so callers get an empty
    // shape and not a null one.
    EXPECT_EQ(1, cache.Get(&hull, dir + "/missing", 0, 1.0f));
    EXPECT_EQ(1, cache.Get(&tree, dir + "/missing", 1, 1.0f));
    ASSERT_NE(nullptr, hull);
    ASSERT_NE(nullptr, tree);
    EXPECT_TRUE(PhysicsCollisionIsEmpty(hull));
    EXPECT_TRUE(PhysicsCollisionIsEmpty(tree));
}

TEST_F(CollisionCache, TheHullHasTheModelsScaledSize) {
    PhysicsWorldHandle world = PhysicsWorldCreate();
    PhysicsCollisionHandle shape = nullptr;
    cache.Get(&shape, tetra, 0, 2.0f);  // 100 units at scale 2 x 0.01: 2, turned about y
    PhysicsBodyHandle body = PhysicsCreateBody(world, shape);
    float lo[3], hi[3];
    PhysicsBodyGetAABB(body, lo, hi);
    const float rounding = 0.1f;  // the hull's sharp corners are rounded by its thin margin
    // The model is turned half a circle about y, which flips x and z and leaves y alone: the
    // corner at x = 100 lands at -2, the one at y = 100 at +2.
    EXPECT_NEAR(-2.0f, lo[0], rounding);
    EXPECT_NEAR(0.0f, hi[0], rounding);
    EXPECT_NEAR(2.0f, hi[1], rounding);
    EXPECT_NEAR(-2.0f, lo[2], rounding);
    PhysicsWorldDestroy(world);
}

TEST_F(CollisionCache, LoadCollisionShapeUsesTheResourceManagersCache) {
    PhysicsCollisionHandle shape = nullptr;
    // This cache belongs to the shared resource manager, not to the fixture, so TearDown does not
    // empty it and the test does so itself.
    KECollisionCache &shared = *KEResourceManager::Instance()->collisionCache;
    EXPECT_EQ(1, LoadCollisionShape(&shape, tetra, 0, 1.0f));
    // Indexing a map with a missing key inserts a null handle, so a shape stored under another key
    // would fail the comparison here.
    EXPECT_EQ(shape, shared.shapes[tetra + "1.000000"]);
    shared.ReleaseAll();
}

}  // namespace
