// The step of the rigid-body kit. Each sub-step reads top to bottom: join the
// new bodies, find and report contacts pair by pair, call the force-and-torque
// callbacks, put every body's force and torque into its motion, solve the kept
// contacts, integrate and report the new poses, then free what was destroyed
// on the way.

#include "Physics_local.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

using namespace physics_kit;

namespace {

const int kSolverIterations = 10;
const float kRestitutionSpeed = 1.0f;     // slower approaches do not bounce
const float kAllowedPenetration = 0.01f;  // overlap left alone by the push-out
const float kPushOut = 0.2f;              // share of the overlap pushed out per sub-step
const float kRestSpeed2 = 0.01f;          // squared speed (and spin) of a body at rest
const int kRestStepsToFreeze = 16;
const float kStaticSlip = 0.1f;           // below this sliding speed static friction holds

bool Finite(const btVector3 &v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool Overlap(const Body *a, const Body *b) {
    return a->aabbMin.x() <= b->aabbMax.x() && b->aabbMin.x() <= a->aabbMax.x() &&
           a->aabbMin.y() <= b->aabbMax.y() && b->aabbMin.y() <= a->aabbMax.y() &&
           a->aabbMin.z() <= b->aabbMax.z() && b->aabbMin.z() <= a->aabbMax.z();
}

btVector3 PointVelocity(const Body *b, const btVector3 &point) {
    const btVector3 r = point - b->object.getWorldTransform().getOrigin();
    return b->velocity + b->omega.cross(r);
}

// The body's inverse inertia in world axes, worked out once per sub-step.
const btMatrix3x3 &InverseInertia(Body *b, unsigned subStep) {
    if (b->inertiaSubStep != subStep) {
        const btMatrix3x3 &r = b->object.getWorldTransform().getBasis();
        b->invInertiaWorld = r.scaled(b->invInertia) * r.transpose();
        b->inertiaSubStep = subStep;
    }
    return b->invInertiaWorld;
}

// What the solver sees of a body: nothing moves what cannot move.
float InvMass(const Body *b) { return b->Movable() ? b->invMass : 0.0f; }

// Force and torque into the motion of a body that can move.
void Push(Body *b, float dt, unsigned subStep) {
    if (!b->Movable()) return;
    if (!b->force.isZero()) b->velocity += b->force * (b->invMass * dt);
    if (!b->torque.isZero()) b->omega += InverseInertia(b, subStep) * b->torque * dt;
}

void ApplyImpulse(Body *b, const btVector3 &r, const btVector3 &impulse) {
    if (!b->Movable()) return;
    b->velocity += impulse * b->invMass;
    b->omega += b->invInertiaWorld * r.cross(impulse);
}

float EffectiveMass(const Constraint &c, const btVector3 &dir) {
    float k = InvMass(c.a) + InvMass(c.b);
    if (c.a->Movable()) k += dir.dot((c.a->invInertiaWorld * c.rA.cross(dir)).cross(c.rA));
    if (c.b->Movable()) k += dir.dot((c.b->invInertiaWorld * c.rB.cross(dir)).cross(c.rB));
    return k > 0 ? 1.0f / k : 0.0f;
}

btVector3 RelativeVelocity(const Constraint &c) {
    const btVector3 point = c.a->object.getWorldTransform().getOrigin() + c.rA;
    return PointVelocity(c.a, point) - PointVelocity(c.b, point);
}

// One pass of the sequential impulses of a contact: friction, then the normal.
void Relax(Constraint &c) {
    const btVector3 *tangents[2] = {&c.t1, &c.t2};
    float *accumulated[2] = {&c.accT1, &c.accT2};
    const float masses[2] = {c.massT1, c.massT2};
    for (int i = 0; i < 2; ++i) {
        const float limit = c.friction * c.accN;
        const float vt = RelativeVelocity(c).dot(*tangents[i]);
        const float next = btClamped(*accumulated[i] - masses[i] * vt, -limit, limit);
        const btVector3 p = *tangents[i] * (next - *accumulated[i]);
        *accumulated[i] = next;
        ApplyImpulse(c.a, c.rA, p);
        ApplyImpulse(c.b, c.rB, -p);
    }
    const float vn = RelativeVelocity(c).dot(c.normal);
    const float next = std::max(c.accN + c.massN * (c.target - vn), 0.0f);
    const btVector3 p = c.normal * (next - c.accN);
    c.accN = next;
    ApplyImpulse(c.a, c.rA, p);
    ApplyImpulse(c.b, c.rB, -p);
}

}  // namespace

void PhysicsWorld::SubStep(float dt) {
    JoinBodies();
    FindContacts();
    ApplyForces();
    PushForces(dt);
    Solve(dt);
    Integrate(dt);
    Bury();
}

// ---- 1. Joining ---------------------------------------------------------------

void PhysicsWorld::Enter(Body *b) {
    if (!b->shape->shape || b->inBroadphase) return;
    b->WorldBox(b->aabbMin, b->aabbMax);
    b->finite = Finite(b->aabbMin) && Finite(b->aabbMax);
    if (!b->finite) {
        rejoin = true;  // tried again at every sub-step's joining
        return;
    }
    // Straight into the broadphase: the kit walks its own body list, so
    // Bullet's collision world and its object list are not needed. The
    // proxy's client is the body itself; its filter fields, which our filter
    // reads, carry the body's group and pair tag as they are now (a new group
    // or tag makes a new proxy).
    b->proxy = broadphase.createProxy(b->aabbMin, b->aabbMax, b->object.getCollisionShape()->getShapeType(),
                                      b, b->group, b->pairTag, &dispatcher);
    b->object.setBroadphaseHandle(b->proxy);
    b->inBroadphase = true;
    b->dirty = false;
}

void PhysicsWorld::Leave(Body *b) {
    if (!b->inBroadphase) return;
    // Removing the proxy's pairs frees their algorithms on the way.
    broadphase.destroyProxy(b->proxy, &dispatcher);
    b->object.setBroadphaseHandle(nullptr);
    b->proxy = nullptr;
    b->inBroadphase = false;
}

void PhysicsWorld::JoinBodies() {
    // The list a step walks never grows under it: bodies made in callbacks
    // wait in `joining` until here.
    const size_t joined = bodies.size();
    for (Body *b : joining) {
        b->joined = true;
        bodies.push_back(b);
    }
    joining.clear();
    const bool all = refilter;
    // Only the new bodies have anything to do unless a body changed group or tag,
    // the collidable flags changed or a body was left outside the broadphase.
    const size_t from = all || rejoin ? 0 : joined;
    refilter = false;
    rejoin = false;
    for (size_t i = from; i < bodies.size(); ++i) {
        Body *b = bodies[i];
        if (b->regroup || all) {
            // New group, tag or collidable flags: let the broadphase pair it afresh.
            b->regroup = false;
            Leave(b);
        }
        if (!b->inBroadphase) Enter(b);
    }
}

// ---- 2. Contacts ----------------------------------------------------------------

void PhysicsWorld::UpdateBroadphase() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (Body *b : bodies) {
        if (!b->dirty) continue;
        b->dirty = false;
        b->WorldBox(b->aabbMin, b->aabbMax);
        b->finite = Finite(b->aabbMin) && Finite(b->aabbMax);
        if (!b->finite && b->inBroadphase) {
            Leave(b);  // back in once its pose is sound again
            rejoin = true;
        } else if (b->finite && !b->inBroadphase) {
            Enter(b);
        } else if (b->inBroadphase) {
            broadphase.setAabb(b->proxy, b->aabbMin - threshold, b->aabbMax + threshold, &dispatcher);
        }
    }
}

void PhysicsWorld::FindContacts() {
    UpdateBroadphase();
    broadphase.calculateOverlappingPairs(&dispatcher);
    constraints.clear();
    // Callbacks change no pair: bodies made or destroyed in them join or
    // leave the broadphase only between sub-steps.
    btBroadphasePairArray &pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) HandlePair(pairs[i]);
}

void PhysicsWorld::HandlePair(btBroadphasePair &bp) {
    // The broadphase keeps a pair a while after its boxes part: such a pair
    // goes no further.
    Body *b0 = BodyOf(bp.m_pProxy0);
    Body *b1 = BodyOf(bp.m_pProxy1);
    if (b0->dead || b1->dead || !b0->finite || !b1->finite || !Overlap(b0, b1)) return;
    const PairMaterial *m = materials.Pair(b0->group, b1->group);
    if (!m || !m->collidable) return;
    pair.settings = m;
    pair.body0 = b0;
    pair.body1 = b1;
    pair.current = nullptr;
    pair.points.clear();
    if (m->begin && !m->begin(&pair, b0->handle, b1->handle)) return;
    GatherPoints(bp, b0, b1);
    for (PhysicsContact &c : pair.points) {
        pair.current = &c;
        if (!m->process || m->process(&pair, &c)) KeepPoint(c);
    }
    if (m->end) m->end(&pair);
    pair.settings = nullptr;
}

void PhysicsWorld::GatherPoints(btBroadphasePair &bp, Body *b0, Body *b1) {
    const btCollisionObjectWrapper w0(nullptr, b0->object.getCollisionShape(), &b0->object,
                                      b0->object.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, b1->object.getCollisionShape(), &b1->object,
                                      b1->object.getWorldTransform(), -1, -1);
    if (!bp.m_algorithm) bp.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!bp.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    bp.m_algorithm->processCollision(&w0, &w1, dispatchInfo, &result);
    manifolds.resize(0);
    bp.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold *manifold = manifolds[i];
        // A stored point lies on the manifold's body 0 and its normal points
        // from the manifold's body 1 toward body 0.
        const btScalar sign = manifold->getBody0() == &b0->object ? 1.0f : -1.0f;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint &p = manifold->getContactPoint(j);
            if (p.getDistance() > 0) continue;  // near but not touching
            PhysicsContact c;
            c.position = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            c.normal = p.m_normalWorldOnB * sign;
            c.depth = -p.getDistance();
            c.normalSpeed = (PointVelocity(b1, c.position) - PointVelocity(b0, c.position)).dot(c.normal);
            pair.points.push_back(c);
        }
    }
}

void PhysicsWorld::KeepPoint(const PhysicsContact &c) {
    Body *a = pair.body0, *b = pair.body1;
    // A kept contact with a moving body wakes a frozen one.
    if (a->frozen && b->Movable()) a->Wake();
    if (b->frozen && a->Movable()) b->Wake();
    Constraint k{};
    k.a = a;
    k.b = b;
    k.rA = c.position - a->object.getWorldTransform().getOrigin();
    k.rB = c.position - b->object.getWorldTransform().getOrigin();
    k.normal = c.normal;
    k.depth = c.depth;
    k.material = pair.settings;
    constraints.push_back(k);
}

// ---- 3. Forces --------------------------------------------------------------------

void PhysicsWorld::ApplyForces() {
    for (Body *b : bodies)
        if (!b->dead && !b->frozen && b->forceCallback) b->forceCallback(b->handle);
}

// ---- 4. Force pass ----------------------------------------------------------------

// Every body's force and torque go into its motion, and are cleared there: a
// force added later in the sub-step (in a transform callback) waits for the
// next sub-step's pass, whichever body it is on and wherever that body stands
// in the list.
void PhysicsWorld::PushForces(float dt) {
    ++subSteps;
    for (Body *b : bodies) {
        b->pushed = !b->force.isZero() || !b->torque.isZero();
        if (!b->pushed) continue;
        Push(b, dt, subSteps);
        b->force.setZero();
        b->torque.setZero();
    }
}

// ---- 5. Solve and integrate ---------------------------------------------------------

void PhysicsWorld::Solve(float dt) {
    for (Constraint &c : constraints) {
        if (c.a->dead || c.b->dead) {
            c.massN = c.massT1 = c.massT2 = 0;
            continue;
        }
        InverseInertia(c.a, subSteps);
        InverseInertia(c.b, subSteps);
        btPlaneSpace1(c.normal, c.t1, c.t2);
        c.massN = EffectiveMass(c, c.normal);
        c.massT1 = EffectiveMass(c, c.t1);
        c.massT2 = EffectiveMass(c, c.t2);
        const btVector3 v = RelativeVelocity(c);
        const float vn = v.dot(c.normal);
        const float slip = (v - c.normal * vn).length();
        const PairMaterial &m = *c.material;
        c.friction = slip < kStaticSlip ? m.staticFriction : m.kineticFriction;
        const float bounce = vn < -kRestitutionSpeed ? -m.elasticity * vn : 0.0f;
        const float push = (1.0f - m.softness) * kPushOut * std::max(c.depth - kAllowedPenetration, 0.0f) / dt;
        c.target = std::max(bounce, push);
    }
    for (int i = 0; i < kSolverIterations; ++i)
        for (Constraint &c : constraints)
            if (c.massN > 0) Relax(c);
}

void PhysicsWorld::Integrate(float dt) {
    for (Body *b : bodies) {
        if (!b->Movable() || b->Still()) continue;  // a tank standing where it stood
        btTransform &t = b->object.getWorldTransform();
        if (!b->damping.isZero()) {
            const btMatrix3x3 &r = t.getBasis();
            btVector3 local = r.transpose() * b->omega;
            for (int k = 0; k < 3; ++k) local[k] *= std::max(0.0f, 1.0f - b->damping[k] * dt);
            b->omega = r * local;
        }
        if (!b->omega.isZero()) {
            btTransform next;
            btTransformUtil::integrateTransform(t, b->velocity, b->omega, dt, next);
            t = next;
            b->dirty = true;
        } else if (!b->velocity.isZero()) {
            // No spin: the rotation stays as it is, unrounded; the origin
            // moves as integrateTransform would move it.
            t.setOrigin(t.getOrigin() + b->velocity * dt);
            b->dirty = true;
        }
        const bool resting = b->velocity.length2() < kRestSpeed2 && b->omega.length2() < kRestSpeed2 && !b->pushed;
        b->restSteps = (resting && b->autoFreeze) ? b->restSteps + 1 : 0;
        if (b->restSteps >= kRestStepsToFreeze) {
            b->frozen = true;
            b->velocity.setZero();
            b->omega.setZero();
        }
        b->reported = true;  // before the call: a callback that places the body is heard next time
        if (b->transformCallback && !b->dead) {
            float m[16];
            t.getOpenGLMatrix(m);
            b->transformCallback(b->handle, m);
        }
    }
}

// ---- 6. Burial ----------------------------------------------------------------------

void PhysicsWorld::Bury() {
    if (buried.empty()) return;
    auto gone = [](const Body *b) { return b->dead; };
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), gone), bodies.end());
    joining.erase(std::remove_if(joining.begin(), joining.end(), gone), joining.end());
    for (Body *b : buried) {
        Leave(b);
        PhysicsReleaseCollision(this, b->shape);
        delete b;
    }
    buried.clear();
}
