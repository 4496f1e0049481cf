// Bodies of the rigid-body kit: creation, destruction and their settings.

#include "Physics_local.h"

#include <cmath>

using namespace physics_kit;

namespace physics_kit {

// Finds the body behind a handle for all the functions here that take one. The handle record
// outlives its Body, and PhysicsDestroyBody clears `live` at once, so a null or stale handle gives
// null here: setters then return without effect, and getters fall back to zeros, null or the
// identity matrix.
Body *Live(PhysicsBodyHandle handle) { return handle ? handle->live : nullptr; }

void Body::WorldBox(btVector3 &lo, btVector3 &hi) const {
    const btTransform &t = object.getWorldTransform();
    const btCollisionShape *s = shape->shape.get();
    // A shape that never collides still needs a box, so it gets one of zero size at the body's
    // origin.
    if (!s) lo = hi = t.getOrigin();
    else s->getAabb(t, lo, hi);
}

// Clearing `reported` makes Still() false, so a body without speed or force still gets its
// transform callback for the new pose.
void SetDirty(Body *b) {
    b->dirty = true;
    b->reported = false;
    b->Wake();
}

}  // namespace physics_kit

namespace {

btVector3 Vec(const float v[3]) { return btVector3(v[0], v[1], v[2]); }

void Put(const btVector3 &v, float out[3]) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

void PutZero(float out[3]) { out[0] = out[1] = out[2] = 0.0f; }

// Inverse of a mass or an inertia: 0 (immovable) for anything not positive.
float Inverse(float v) { return (std::isfinite(v) && v > 0) ? 1.0f / v : 0.0f; }

// One vector field of a live body into out; zero for a stale handle.
void GetVector(PhysicsBodyHandle body, btVector3 Body::*field, float out[3]) {
    Body *b = Live(body);
    b ? Put(b->*field, out) : PutZero(out);
}

// Sets one vector field of a live body; wake: a frozen body moves again.
void SetVector(PhysicsBodyHandle body, btVector3 Body::*field, const float v[3], bool wake) {
    Body *b = Live(body);
    if (!b) return;
    b->*field = Vec(v);
    if (wake) b->Wake();
}

// Adds to the force or torque of a live body; a sum other than zero wakes it.
void AddVector(PhysicsBodyHandle body, btVector3 Body::*field, const float v[3]) {
    Body *b = Live(body);
    if (!b) return;
    b->*field += Vec(v);
    // The test is on the sum, not on the vector added: a zero force on a body with nothing pending
    // leaves it frozen, so a caller may add zeros every sub-step without keeping it awake.
    if (!(b->*field).isZero()) b->Wake();
}

}  // namespace

extern "C" {

PhysicsBodyHandle PhysicsCreateBody(PhysicsWorldHandle world, PhysicsCollisionHandle collision) {
    if (!world) return nullptr;
    Body *b = new Body();
    // Either branch leaves the body owning exactly one reference: Create returns a shape already
    // holding one, while a caller's shape gets one more. The zero-sized box stands in for null, so
    // `shape` can be dereferenced without a check, as in WorldBox.
    if (!collision) collision = PhysicsCreateBox(world, 0, 0, 0, nullptr);
    else PhysicsAddCollisionReference(collision);
    b->shape = collision;
    b->tree = collision->tree;  // a shape is a tree or not from its making on
    b->object.setUserPointer(b);
    // Bullet's object holds a bare pointer; the body's reference is what keeps the shape alive
    // behind it.
    if (collision->shape) b->object.setCollisionShape(collision->shape.get());
    // The address of this element becomes the public handle. A deque's push_back never moves
    // existing elements, so earlier handles stay valid; a vector would break them when it grows.
    world->handles.push_back(PhysicsBody{world, b});
    b->handle = &world->handles.back();
    world->joining.push_back(b);
    ++world->liveBodies;
    return b->handle;
}

void PhysicsDestroyBody(PhysicsWorldHandle, PhysicsBodyHandle body) {
    Body *b = Live(body);
    if (!b) return;
    PhysicsWorld *world = body->world;
    // Cleared before anything else, so a second destroy of the same handle stops at the check
    // above and the body is neither counted down nor buried twice.
    body->live = nullptr;
    // For code that holds the Body itself rather than its handle: Movable() is false from now on.
    b->dead = true;
    --world->liveBodies;
    world->buried.push_back(b);
    // Inside a sub-step the memory must stay, since the step may still hold pointers to the body.
    if (!world->stepping) world->Bury();
}

int PhysicsBodyIsValid(PhysicsBodyHandle body) { return Live(body) != nullptr; }

PhysicsCollisionHandle PhysicsBodyGetCollision(PhysicsBodyHandle body) {
    Body *b = Live(body);
    // No reference is added for the caller; one who keeps the shape longer than the body must take
    // its own.
    return b ? b->shape : nullptr;
}

void PhysicsBodySetUserData(PhysicsBodyHandle body, void *userData) {
    if (Body *b = Live(body)) b->userData = userData;
}

void *PhysicsBodyGetUserData(PhysicsBodyHandle body) {
    Body *b = Live(body);
    return b ? b->userData : nullptr;
}

void PhysicsBodySetMatrix(PhysicsBodyHandle body, const float matrix[16]) {
    Body *b = Live(body);
    if (!b) return;
    // Velocity, spin and pending forces are left alone, so a moving body carries on from the new
    // pose.
    b->object.getWorldTransform().setFromOpenGLMatrix(matrix);
    SetDirty(b);
}

void PhysicsBodyGetMatrix(PhysicsBodyHandle body, float matrix[16]) {
    Body *b = Live(body);
    btTransform t = b ? b->object.getWorldTransform() : btTransform::getIdentity();
    t.getOpenGLMatrix(matrix);
}

void PhysicsBodyGetAABB(PhysicsBodyHandle body, float boxMin[3], float boxMax[3]) {
    Body *b = Live(body);
    if (!b) {
        PutZero(boxMin);
        PutZero(boxMax);
        return;
    }
    if (!b->dirty) {  // the box taken at this very pose
        Put(b->aabbMin, boxMin);
        Put(b->aabbMax, boxMax);
        return;
    }
    // Computed for the caller only. `dirty` stays set, because the broadphase has yet to take the
    // new pose.
    btVector3 lo, hi;
    b->WorldBox(lo, hi);
    Put(lo, boxMin);
    Put(hi, boxMax);
}

void PhysicsBodySetMassMatrix(PhysicsBodyHandle body, float mass, float ixx, float iyy, float izz) {
    Body *b = Live(body);
    if (!b) return;
    // The values are kept as given for PhysicsBodyGetMassMatrix, while the inverses drive the
    // motion. Mass 4 gives 0.25; inertia (2, 0, 8) gives (0.5, 0, 0.125), so the body cannot be
    // spun up about its y axis. Mass 0 gives 0, which makes Movable() false.
    b->mass = mass;
    b->invMass = Inverse(mass);
    b->inertia = btVector3(ixx, iyy, izz);
    b->invInertia = btVector3(Inverse(ixx), Inverse(iyy), Inverse(izz));
    b->Wake();
}

void PhysicsBodyGetMassMatrix(PhysicsBodyHandle body, float *mass, float *ixx, float *iyy, float *izz) {
    Body *b = Live(body);
    // Each output may be null when the caller does not want it.
    if (mass) *mass = b ? b->mass : 0.0f;
    if (ixx) *ixx = b ? b->inertia.x() : 0.0f;
    if (iyy) *iyy = b ? b->inertia.y() : 0.0f;
    if (izz) *izz = b ? b->inertia.z() : 0.0f;
}

void PhysicsBodySetMaterialGroupId(PhysicsBodyHandle body, PhysicsMaterialGroupId group) {
    Body *b = Live(body);
    // Setting the same group again costs nothing, and an id outside 0 to count - 1 leaves the old
    // group in place.
    if (!b || group == b->group || !body->world->materials.Valid(group)) return;
    b->group = group;
    // `regroup` marks which body needs its pairs redone; `rejoin` tells the world that there is
    // such a body among the joined ones.
    b->regroup = true;
    if (b->joined) body->world->rejoin = true;  // a joining body is seen to anyway
}

PhysicsMaterialGroupId PhysicsBodyGetMaterialGroupId(PhysicsBodyHandle body) {
    Body *b = Live(body);
    return b ? b->group : 0;
}

void PhysicsBodySetForceAndTorqueCallback(PhysicsBodyHandle body, PhysicsForceAndTorqueCallback callback) {
    if (Body *b = Live(body)) b->forceCallback = callback;
}

void PhysicsBodySetTransformCallback(PhysicsBodyHandle body, PhysicsTransformCallback callback) {
    if (Body *b = Live(body)) {
        b->transformCallback = callback;
        b->reported = false;  // a new callback hears the pose at the next integration
    }
}

void PhysicsBodySetPairTag(PhysicsBodyHandle body, int tag) {
    Body *b = Live(body);
    if (!b || tag == b->pairTag) return;
    b->pairTag = tag;
    b->regroup = true;  // paired afresh, as for a new group
    if (b->joined) body->world->rejoin = true;
}

int PhysicsBodyGetPairTag(PhysicsBodyHandle body) {
    Body *b = Live(body);
    return b ? b->pairTag : 0;
}

void PhysicsBodyAddForce(PhysicsBodyHandle body, const float force[3]) { AddVector(body, &Body::force, force); }

void PhysicsBodyAddTorque(PhysicsBodyHandle body, const float torque[3]) { AddVector(body, &Body::torque, torque); }

void PhysicsBodySetForce(PhysicsBodyHandle body, const float force[3]) {
    SetVector(body, &Body::force, force, false);
}

void PhysicsBodySetTorque(PhysicsBodyHandle body, const float torque[3]) {
    SetVector(body, &Body::torque, torque, false);
}

void PhysicsBodyGetForce(PhysicsBodyHandle body, float force[3]) { GetVector(body, &Body::force, force); }

void PhysicsBodySetVelocity(PhysicsBodyHandle body, const float velocity[3]) {
    // Wakes the body whatever the value, even for a zero velocity, unlike AddVector.
    SetVector(body, &Body::velocity, velocity, true);
}

void PhysicsBodyGetVelocity(PhysicsBodyHandle body, float velocity[3]) {
    GetVector(body, &Body::velocity, velocity);
}

void PhysicsBodySetOmega(PhysicsBodyHandle body, const float omega[3]) { SetVector(body, &Body::omega, omega, true); }

void PhysicsBodyGetOmega(PhysicsBodyHandle body, float omega[3]) { GetVector(body, &Body::omega, omega); }

void PhysicsBodySetDampingVector(PhysicsBodyHandle body, const float damping[3]) {
    SetVector(body, &Body::damping, damping, false);
}

void PhysicsBodySetAutoFreeze(PhysicsBodyHandle body, int autoFreeze) {
    if (Body *b = Live(body)) {
        b->autoFreeze = autoFreeze != 0;
        // The count towards freezing starts again from 0; a body already frozen stays so until
        // something wakes it.
        b->restSteps = 0;
    }
}

int PhysicsBodyGetAutoFreeze(PhysicsBodyHandle body) {
    Body *b = Live(body);
    return b ? b->autoFreeze : 0;
}

int PhysicsBodyGetFrozen(PhysicsBodyHandle body) {
    Body *b = Live(body);
    return b ? b->frozen : 0;
}

void PhysicsWorldUnfreezeBody(PhysicsWorldHandle, PhysicsBodyHandle body) {
    // Wake also clears the rest count, so the body gets a full 16 sub-steps before it can freeze
    // again.
    if (Body *b = Live(body)) b->Wake();
}

}  // extern "C"
