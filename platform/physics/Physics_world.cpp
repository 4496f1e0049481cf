// Worlds and material groups of the rigid-body kit.

#include "Physics_local.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace physics_kit;

// A moving body's broadphase box reaches this many half-sizes ahead, so a
// shell asks the broadphase for new neighbours about every sixth step.
static const float kPrediction = 8.0f;

namespace physics_kit {

// Group 0 exists from the start, as a table of one pair; PhysicsMaterialGetDefaultGroupId relies
// on that.
MaterialTable::MaterialTable() : count(1), pairs(1) {}

// Adds a row and a column and returns the new group's id, the old count. Growing moves every row:
// from two groups to three, pair (1,1) goes from index 3 to 4, so entries are copied by row and
// column, not as a block. Pointers taken from Pair do not outlive this call.
int MaterialTable::Create() {
    const int n = count + 1;
    std::vector<PairMaterial> grown(static_cast<size_t>(n) * n);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) grown[static_cast<size_t>(i) * n + j] = pairs[static_cast<size_t>(i) * count + j];
    pairs.swap(grown);
    count = n;
    return n - 1;
}

PairMaterial *MaterialTable::Pair(int g0, int g1) {
    if (!Valid(g0) || !Valid(g1)) return nullptr;
    // Settings are symmetric and live only where the row is not above the column: with three
    // groups, (2,1) and (1,2) both give 1 * 3 + 2 = 5.
    return &pairs[static_cast<size_t>(std::min(g0, g1)) * count + std::max(g0, g1)];
}

const PairMaterial *MaterialTable::Pair(int g0, int g1) const {
    return const_cast<MaterialTable *>(this)->Pair(g0, g1);
}

// Asked when the broadphase is about to form a pair, not at every sub-step, so changed flags or
// tags reach existing pairs only when JoinBodies makes the proxies anew.
bool GroupFilter::needBroadphaseCollision(btBroadphaseProxy *p0, btBroadphaseProxy *p1) const {
    // Each proxy carries its body's group and pair tag (see Enter).
    const int tag = p0->m_collisionFilterMask;
    // Bodies sharing a non-zero tag never pair; tag 0 excludes nothing.
    if (tag != 0 && tag == p1->m_collisionFilterMask) return false;
    const PairMaterial *m = world->materials.Pair(p0->m_collisionFilterGroup, p1->m_collisionFilterGroup);
    return m && m->collidable;
}

}  // namespace physics_kit

PhysicsWorld::PhysicsWorld() {
    filter.world = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase.setVelocityPrediction(kPrediction);
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies still waiting to join are freed with the others.
    for (Body *b : joining) bodies.push_back(b);
    joining.clear();
    for (Body *b : bodies) {
        // A dead body may already be waiting in buried; adding it again would have Bury delete it
        // twice.
        if (b->dead) continue;
        b->dead = true;
        // The handle's link is cut before Bury frees the body.
        b->handle->live = nullptr;
        buried.push_back(b);
    }
    // Has to run here, while the broadphase and dispatcher still exist, because Bury takes each
    // proxy out through them.
    Bury();
}

extern "C" {

PhysicsWorldHandle PhysicsWorldCreate(void) { return new PhysicsWorld(); }

void PhysicsWorldDestroy(PhysicsWorldHandle world) {
    // Ignored during a step: a callback must not delete the world whose SubStep is still running.
    if (world && !world->stepping) delete world;
}

void PhysicsWorldSetSolverMode(PhysicsWorldHandle world, int mode) {
    if (world) world->solverMode = mode;
}

void PhysicsWorldSetMinimumFrameRate(PhysicsWorldHandle world, float fps) {
    // Stored as the longest sub-step in seconds; the cap of 1000 keeps it from going below 0.001.
    if (world && std::isfinite(fps) && fps > 0) world->longestStep = 1.0f / std::min(fps, 1000.0f);
}

void PhysicsWorldUpdate(PhysicsWorldHandle world, float dt) {
    // Callbacks run inside a step, and an update called from one would walk and change the same
    // lists, so it is ignored.
    if (!world || world->stepping) return;
    const float lowest = 0.001f, highest = 1.0f / 60.0f;
    if (!(dt >= lowest)) dt = lowest;  // also a NaN
    // Time beyond a sixtieth of a second is dropped, not carried to the next update.
    if (dt > highest) dt = highest;
    // The small addend keeps an exact multiple from costing an extra sub-step. At 300 frames per
    // second and dt of 1/60 the quotient is about 4.998, so n is 4 and five sub-steps of 1/300
    // run; a plain 5.0 would give six.
    const int n = static_cast<int>(std::floor(dt / (world->longestStep + 0.000001f)));
    const float sub = dt / static_cast<float>(n + 1);
    world->stepping = true;
    for (int i = 0; i <= n; ++i) world->SubStep(sub);
    world->stepping = false;
}

int PhysicsWorldGetBodyCount(PhysicsWorldHandle world) { return world ? world->liveBodies : 0; }

PhysicsMaterialGroupId PhysicsMaterialGetDefaultGroupId(PhysicsWorldHandle) { return 0; }

PhysicsMaterialGroupId PhysicsMaterialCreateGroupId(PhysicsWorldHandle world) {
    return world ? world->materials.Create() : 0;
}

void PhysicsMaterialSetDefaultCollidable(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                         PhysicsMaterialGroupId g1, int collidable) {
    PairMaterial *m = world ? world->materials.Pair(g0, g1) : nullptr;
    const int want = collidable != 0;
    // A refilter takes every body out of the broadphase and back in, so it is requested only on a
    // real change. Normalising to 0 or 1 first makes 5 and 1 count as the same.
    if (!m || m->collidable == want) return;
    m->collidable = want;
    world->refilter = true;
}

void PhysicsMaterialSetDefaultSoftness(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                       PhysicsMaterialGroupId g1, float softness) {
    // Solve scales the push-out of overlap by 1 - softness, so 0.25 leaves three quarters of it
    // and 1 none. It is read afresh each sub-step and needs no refilter.
    if (PairMaterial *m = world ? world->materials.Pair(g0, g1) : nullptr) m->softness = softness;
}

void PhysicsMaterialSetDefaultElasticity(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                         PhysicsMaterialGroupId g1, float elasticity) {
    // Counts only for approaches faster than kRestitutionSpeed: at speed 4, an elasticity of 0.5
    // asks for a parting speed of 2.
    if (PairMaterial *m = world ? world->materials.Pair(g0, g1) : nullptr) m->elasticity = elasticity;
}

void PhysicsMaterialSetDefaultFriction(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                       PhysicsMaterialGroupId g1, float staticFriction, float kineticFriction) {
    // Solve picks one of the two per contact and sub-step: the static value while sliding is
    // slower than kStaticSlip, else the kinetic one.
    if (PairMaterial *m = world ? world->materials.Pair(g0, g1) : nullptr) {
        m->staticFriction = staticFriction;
        m->kineticFriction = kineticFriction;
    }
}

void PhysicsMaterialSetCollisionCallback(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                         PhysicsMaterialGroupId g1, void *userData,
                                         PhysicsContactBeginCallback begin, PhysicsContactProcessCallback process,
                                         PhysicsContactEndCallback end) {
    // Null callbacks are allowed: without begin the pair goes on, without process every point is
    // kept. A begin that returns 0 skips the points and end too. Bodies reach begin in the
    // broadphase's order, which need not follow g0 and g1.
    if (PairMaterial *m = world ? world->materials.Pair(g0, g1) : nullptr) {
        m->userData = userData;
        m->begin = begin;
        m->process = process;
        m->end = end;
    }
}

int PhysicsMaterialGetDefaultCollidable(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                        PhysicsMaterialGroupId g1) {
    const PairMaterial *m = world ? world->materials.Pair(g0, g1) : nullptr;
    return m ? m->collidable : 0;
}

void *PhysicsMaterialGetUserData(PhysicsMaterialHandle material) {
    return material && material->settings ? material->settings->userData : nullptr;
}

void PhysicsMaterialGetContactPositionAndNormal(PhysicsMaterialHandle material, float position[3], float normal[3]) {
    // No point is current during begin, so zeros come back; during end the last point handled is
    // still current.
    const PhysicsContact *c = material ? material->current : nullptr;
    for (int i = 0; i < 3; ++i) {
        position[i] = c ? c->position[i] : 0.0f;
        normal[i] = c ? c->normal[i] : 0.0f;
    }
}

float PhysicsMaterialGetContactNormalSpeed(PhysicsMaterialHandle, PhysicsContactHandle contact) {
    // Positive when the bodies close in: body 1 moving at 3 straight toward a resting body 0 gives
    // 3. It is measured before this sub-step's forces are applied.
    return contact ? contact->normalSpeed : 0.0f;
}

float PhysicsMaterialGetContactPenetration(PhysicsMaterialHandle, PhysicsContactHandle contact) {
    // Not negative for a gathered point, as GatherPoints skips those still apart.
    return contact ? contact->depth : 0.0f;
}

}  // extern "C"
