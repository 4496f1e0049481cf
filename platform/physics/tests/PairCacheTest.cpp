// The kit's pair cache against Bullet's own: the same adds, removals and
// removals of every pair of a proxy leave the same pairs in the same order,
// which is the order the contact walk meets them in.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Physics_local.h"

namespace {

// Proxies of bodies, as the broadphase makes them for the kit (the body is
// the client, its pair tag the filter mask: three tags, 0 among them), for
// both caches.
struct Proxies {
    std::vector<physics_kit::Body> bodies;
    std::vector<btBroadphaseProxy> proxies;

    explicit Proxies(int n) : bodies(n) {
        proxies.reserve(n);
        for (int i = 0; i < n; ++i) {
            proxies.emplace_back(btVector3(0, 0, 0), btVector3(1, 1, 1), &bodies[i], 1, i % 3);
            proxies.back().m_uniqueId = i + 2;
        }
    }
};

// Every pair of the kit's cache carries whether its bodies share a tag.
void ExpectTagMarks(const physics_kit::PairCache &cache) {
    const btBroadphasePairArray &pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        ASSERT_EQ(physics_kit::PairCache::SameTag(pairs[i].m_pProxy0, pairs[i].m_pProxy1),
                  physics_kit::PairCache::Tagged(pairs[i]))
            << "pair " << i;
}

std::vector<std::pair<int, int>> Order(const btHashedOverlappingPairCache &cache) {
    std::vector<std::pair<int, int>> order;
    const btBroadphasePairArray &pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) order.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return order;
}

TEST(PairCache, KeepsThePairsInBulletsOrderThroughAddsAndRemovals) {
    struct Case { int proxies, operations; unsigned seed; };
    const Case cases[] = {{4, 200, 1}, {30, 3000, 2}, {200, 20000, 3}};
    for (const Case &c : cases) {
        Proxies mine(c.proxies), theirs(c.proxies);
        physics_kit::PairCache kit;
        btHashedOverlappingPairCache bullet;
        std::mt19937 random(c.seed);
        std::uniform_int_distribution<int> pick(0, c.proxies - 1), what(0, 99);
        for (int op = 0; op < c.operations; ++op) {
            const int a = pick(random), b = pick(random), kind = what(random);
            if (kind < 70 && a != b) {
                kit.addOverlappingPair(&mine.proxies[a], &mine.proxies[b]);
                bullet.addOverlappingPair(&theirs.proxies[a], &theirs.proxies[b]);
            } else if (kind < 90) {
                kit.removeOverlappingPair(&mine.proxies[a], &mine.proxies[b], nullptr);
                bullet.removeOverlappingPair(&theirs.proxies[a], &theirs.proxies[b], nullptr);
            } else {
                kit.removeOverlappingPairsContainingProxy(&mine.proxies[a], nullptr);
                bullet.removeOverlappingPairsContainingProxy(&theirs.proxies[a], nullptr);
            }
            ASSERT_EQ(Order(bullet), Order(kit)) << c.proxies << " proxies, operation " << op;
            ExpectTagMarks(kit);
        }
        size_t partners = 0;
        for (const physics_kit::Body &body : mine.bodies) partners += body.partners.size();
        EXPECT_EQ(2u * static_cast<size_t>(kit.getNumOverlappingPairs()), partners) << c.proxies << " proxies";
    }
}

}  // namespace
