/*
 * Ties a game object to its rigid body. The constructors with a name fetch a model, build a box
 * body of the model's size and store the object as the body's user data. After that the pose flows
 * from body to object: the body's force callback hands over the pending force and torque, then
 * reads the pose back. SetTransform goes the other way and writes object and body together.
 */
#include "game/KEObject.h"

#include <cstring>

#include "engine/rendering/KEModel.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEPhysicsWorld.h"
#include "game/KEWorld.h"

namespace {

PhysicsWorldHandle CurrentPhysicsWorld() {
    const KEPhysicsWorld *physics = KEWorld::Instance()->physicsWorld;
    return physics ? physics->world : nullptr;
}

bool IsNonZero(const KEVector3 &v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

}  // namespace

KEObject::KEObject()
    : alive(1), model(nullptr), body(nullptr) {}

KEObject::KEObject(const std::string &modelName) : KEObject() {
    KEResourceManager::Instance()->modelCache->Get(&model, modelName, 1.0f);
    MakeBoxBody(50.0f);
}

KEObject::KEObject(const std::string &name, const KEVector3 &where, const KEQuaternion &rotation)
    : KEObject() {
    // The model has to be loaded before MakeBoxBody, which sizes the box from it, and SetTransform
    // comes last because it writes to the finished body.
    KEResourceManager::Instance()->modelCache->Get(
        &model, gPreferences.dataDirectory + "objects/" + name, 1.0f);
    MakeBoxBody(0.25f);
    PhysicsBodySetAutoFreeze(body, 0);
    PhysicsWorldUnfreezeBody(CurrentPhysicsWorld(), body);
    SetTransform(where, rotation);
}

KEObject::~KEObject() {
    const PhysicsWorldHandle world = CurrentPhysicsWorld();
    // Without a physics world there is nothing to destroy the body in, so the handle is simply
    // dropped.
    if (body && world) PhysicsDestroyBody(world, body);
}

void KEObject::CreateModelBoxBody() {
    const PhysicsWorldHandle world = CurrentPhysicsWorld();
    // Model bounds from (-1, 0, -2) to (1, 3, 2) give a box of 2 by 3 by 4.
    const KEVector3 size = model->boundsMax - model->boundsMin;
    const PhysicsCollisionHandle box = PhysicsCreateBox(world, size.x, size.y, size.z, nullptr);
    body = PhysicsCreateBody(world, box);
    PhysicsReleaseCollision(world, box);
}

void KEObject::MakeBoxBody(float mass) {
    CreateModelBoxBody();
    PhysicsBodySetMassMatrix(body, mass, mass, mass, mass);
    // The user data goes in before the callback is set, since ApplyForceAndTorque finds its object
    // through it.
    ClaimBody();
    PhysicsBodySetForceAndTorqueCallback(body, ApplyForceAndTorque);
}

void KEObject::DrawModel(KEModel *model, const KEVector3 &where, const KEQuaternion &rotation) {
    KEWorld::Instance()->modelDraws.Add(model, where, rotation);
}

void KEObject::Render() { DrawModel(model, position, orientation); }

void KEObject::Kill() { alive = 0; }

void KEObject::SetTransform(const KEVector3 &where, const KEQuaternion &rotation) {
    KEMatrix m = rotation.ToMatrix();
    m.SetTranslation(where);
    position = where;
    orientation = rotation;
    PhysicsBodySetMatrix(body, m.m);
    PhysicsBodyGetAABB(body, &boundsMin.x, &boundsMax.x);
}

void KEObject::ReadPoseFromBody() {
    KEMatrix m;
    PhysicsBodyGetMatrix(body, m.m);
    PhysicsBodyGetAABB(body, &boundsMin.x, &boundsMax.x);
    position = m.GetTranslation();
    // Elements 0 to 10 hold the rotation; the orientation must still be the one read from it.
    const bool same = rotationTaken && std::memcmp(m.m, rotationRead, sizeof rotationRead) == 0 &&
                      std::memcmp(&orientation, &orientationRead, sizeof orientation) == 0;
    // Position and bounds are already fresh at this point; only the quaternion is kept. If
    // SetTransform has stored another orientation since the last read, it differs from
    // orientationRead and the conversion runs again.
    if (same) return;
    orientation = KEQuaternion::FromMatrix(m);
    std::memcpy(rotationRead, m.m, sizeof rotationRead);
    orientationRead = orientation;
    rotationTaken = true;
}

// The user data is an untyped pointer, so it is stored as a KEObject pointer, the same type
// FromBody casts it back to.
void KEObject::ClaimBody() { PhysicsBodySetUserData(body, static_cast<KEObject *>(this)); }

KEObject *KEObject::FromBody(PhysicsBodyHandle body) {
    return static_cast<KEObject *>(PhysicsBodyGetUserData(body));
}

void KEObject::ApplyForceAndTorque(PhysicsBodyHandle body) {
    KEObject *object = FromBody(body);
    if (IsNonZero(object->pendingForce)) {
        PhysicsBodyAddForce(body, &object->pendingForce.x);
        object->pendingForce = KEVector3();
    }
    if (IsNonZero(object->pendingTorque)) {
        PhysicsBodyAddTorque(body, &object->pendingTorque.x);
        object->pendingTorque = KEVector3();
    }
    object->ReadPoseFromBody();
}
