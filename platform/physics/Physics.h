#ifndef PHYSICS_H
#define PHYSICS_H

// The rigid-body kit: worlds of bodies with box, convex-hull and triangle-tree
// shapes, material groups whose pairs decide what collides, and the game's
// callbacks. C-style and self-contained: matrices are 16 floats in OpenGL
// column order (element 4c + r is row r, column c; the translation sits in
// elements 12 to 14), vectors are 3 floats (x, y, z). No gravity, no linear
// damping. Everything runs on the calling thread.
//
// One PhysicsWorldUpdate runs equal sub-steps; each sub-step, in this order:
//   1. bodies made since the previous sub-step join the world;
//   2. contacts, one pair of overlapping bounding boxes at a time, for every
//      collidable pair of groups whose bodies do not share a pair tag (the
//      broadphase never pairs the others), in the broadphase's order: begin
//      (0 = ignore the pair this sub-step), process once per contact point
//      (0 = drop that point), end once;
//   3. the force-and-torque callback of every body that is not frozen;
//   4. every body's pending force and torque go into its motion and are
//      cleared (so a force added in a transform callback acts in the next
//      sub-step, on every body alike);
//   5. the kept contacts are solved, the bodies integrated, and the transform
//      callback of each integrated body is called with its new matrix (a body
//      that nothing moves, whose callback has already seen its pose, is left
//      out: no speed, spin, force, torque or damping, auto-freeze off);
//   6. bodies destroyed during the sub-step are freed.
// A body made inside a callback takes part from the next sub-step on. A body
// destroyed inside a callback leaves at once (no further callbacks) and is
// freed at the end of the sub-step. A body handle is never reused while its
// world lives, so a stale handle never names a new body: calls on it do
// nothing and getters give zeros (each handle costs 16 bytes until then).

#include <stddef.h>

typedef struct PhysicsWorld *PhysicsWorldHandle;         // a world: bodies, materials, state
typedef struct PhysicsBody *PhysicsBodyHandle;           // a rigid body; null is no body
typedef struct PhysicsCollision *PhysicsCollisionHandle; // a shape, reference counted
typedef struct PhysicsMaterial *PhysicsMaterialHandle;   // the pair in hand, in contact callbacks
typedef struct PhysicsContact *PhysicsContactHandle;     // one contact point, in process callbacks
typedef int PhysicsMaterialGroupId;                      // a material group of one world

// Called once per sub-step for each body that is not frozen; add forces here.
typedef void (*PhysicsForceAndTorqueCallback)(PhysicsBodyHandle body);
// Called after each sub-step's integration with the body's new matrix.
typedef void (*PhysicsTransformCallback)(PhysicsBodyHandle body, const float matrix[16]);
// First call for a pair of overlapping bodies; 0 ignores the pair this sub-step.
typedef int (*PhysicsContactBeginCallback)(PhysicsMaterialHandle material, PhysicsBodyHandle body0,
                                           PhysicsBodyHandle body1);
// Once per contact point of a begun pair; 0 drops the point (it is not solved).
typedef int (*PhysicsContactProcessCallback)(PhysicsMaterialHandle material, PhysicsContactHandle contact);
// Once per begun pair, after its process calls (also when there was no point).
typedef void (*PhysicsContactEndCallback)(PhysicsMaterialHandle material);
// Per-face hook of a triangle tree; reserved: this kit calls none, pass null.
typedef void (*PhysicsTreeCollisionCallback)(PhysicsBodyHandle body, int faceAttribute);

#ifdef __cplusplus
extern "C" {
#endif

// ---- World ----------------------------------------------------------------
PhysicsWorldHandle PhysicsWorldCreate(void);                      // an empty world, default group 0
void PhysicsWorldDestroy(PhysicsWorldHandle world);               // with its bodies; shapes outlive it; not in a callback
void PhysicsWorldSetSolverMode(PhysicsWorldHandle world, int mode);  // kept for callers: there is one solver
void PhysicsWorldSetMinimumFrameRate(PhysicsWorldHandle world, float fps);  // longest sub-step 1/fps s (default 60)
// Advances by dt seconds, clamped to [0.001, 1/60], in n + 1 equal sub-steps,
// n = floor(dt / (longest sub-step + 0.000001)). Ignored inside a callback.
void PhysicsWorldUpdate(PhysicsWorldHandle world, float dt);
void PhysicsWorldUnfreezeBody(PhysicsWorldHandle world, PhysicsBodyHandle body);  // wakes a frozen body
int PhysicsWorldGetBodyCount(PhysicsWorldHandle world);           // live bodies, joined or waiting to join

// ---- Material groups and pairs -----------------------------------------------
// A new group collides with every group; its pairs get the kit's own values:
// softness 0.1, elasticity 0.4, static friction 0.9, kinetic friction 0.5.
PhysicsMaterialGroupId PhysicsMaterialGetDefaultGroupId(PhysicsWorldHandle world);  // the group of new bodies
PhysicsMaterialGroupId PhysicsMaterialCreateGroupId(PhysicsWorldHandle world);
void PhysicsMaterialSetDefaultCollidable(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                         PhysicsMaterialGroupId g1, int collidable);
void PhysicsMaterialSetDefaultSoftness(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                       PhysicsMaterialGroupId g1, float softness);  // 0..1: share of overlap left
void PhysicsMaterialSetDefaultElasticity(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                         PhysicsMaterialGroupId g1, float elasticity);  // restitution 0..1
void PhysicsMaterialSetDefaultFriction(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                       PhysicsMaterialGroupId g1, float staticFriction, float kineticFriction);
// Callbacks of the pair (g0, g1); any may be null (no begin: every pair counts;
// no process: every point is kept). userData comes back from GetUserData.
void PhysicsMaterialSetCollisionCallback(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                         PhysicsMaterialGroupId g1, void *userData,
                                         PhysicsContactBeginCallback begin, PhysicsContactProcessCallback process,
                                         PhysicsContactEndCallback end);
int PhysicsMaterialGetDefaultCollidable(PhysicsWorldHandle world, PhysicsMaterialGroupId g0,
                                        PhysicsMaterialGroupId g1);  // 1 when the pair collides

// In contact callbacks only:
void *PhysicsMaterialGetUserData(PhysicsMaterialHandle material);   // the pair's user data
// Position and normal of the contact point in hand (the last one passed to
// process; zeros before the first). The normal is a unit vector pointing from
// the begin call's body1 toward its body0.
void PhysicsMaterialGetContactPositionAndNormal(PhysicsMaterialHandle material, float position[3],
                                                float normal[3]);
// The bodies' speed toward each other along the normal at the point, taken
// before the sub-step's forces: positive while approaching.
float PhysicsMaterialGetContactNormalSpeed(PhysicsMaterialHandle material, PhysicsContactHandle contact);
float PhysicsMaterialGetContactPenetration(PhysicsMaterialHandle material, PhysicsContactHandle contact);  // depth >= 0

// ---- Collision shapes -----------------------------------------------------------
// Every Create gives a shape holding one reference for its creator; a body
// holds its own. Shapes belong to no world and may outlive the one named.
// offsetMatrix (16 floats, or null for the identity) places the shape in the
// body. A box with an extent that is not positive, a hull of no usable point
// and a tree of no face are valid shapes that never collide. A hull keeps the
// size of its points with its corners rounded by a 0.04 margin, and its box
// may reach up to 0.04 further; non-finite points are left out. The world named
// remembers the corners of the last 16 point clouds made into hulls, so a new
// hull of the same points (one per shell, say) skips the reduction; a null
// world reduces every time.
PhysicsCollisionHandle PhysicsCreateBox(PhysicsWorldHandle world, float dx, float dy, float dz,
                                        const float *offsetMatrix);  // full extents, centred
PhysicsCollisionHandle PhysicsCreateConvexHull(PhysicsWorldHandle world, int count, const float *points,
                                               int strideInBytes, const float *offsetMatrix);  // point cloud
// Triangle tree for static scenery: BeginBuild, AddFace per polygon, EndBuild.
// A body of a tree never moves. Finish the build before making bodies of it.
PhysicsCollisionHandle PhysicsCreateTreeCollision(PhysicsWorldHandle world, PhysicsTreeCollisionCallback callback);
void PhysicsTreeCollisionBeginBuild(PhysicsCollisionHandle tree);
void PhysicsTreeCollisionAddFace(PhysicsCollisionHandle tree, int vertexCount, const float *vertices,
                                 int strideInBytes, int faceAttribute);  // a convex polygon, fanned
void PhysicsTreeCollisionEndBuild(PhysicsCollisionHandle tree, int optimize);
void PhysicsReleaseCollision(PhysicsWorldHandle world, PhysicsCollisionHandle collision);  // drops one reference
void PhysicsAddCollisionReference(PhysicsCollisionHandle collision);    // takes one more reference
int PhysicsCollisionGetReferenceCount(PhysicsCollisionHandle collision);
int PhysicsCollisionIsEmpty(PhysicsCollisionHandle collision);          // 1 for a shape that never collides

// ---- Bodies -----------------------------------------------------------------------
// A new body: identity matrix, mass 0 (it never moves), default group, awake,
// auto-freeze on, no callbacks. It joins the world at the next sub-step.
PhysicsBodyHandle PhysicsCreateBody(PhysicsWorldHandle world, PhysicsCollisionHandle collision);
void PhysicsDestroyBody(PhysicsWorldHandle world, PhysicsBodyHandle body);  // drops its shape reference
int PhysicsBodyIsValid(PhysicsBodyHandle body);                     // 0 once destroyed
PhysicsCollisionHandle PhysicsBodyGetCollision(PhysicsBodyHandle body);

void PhysicsBodySetUserData(PhysicsBodyHandle body, void *userData);
void *PhysicsBodyGetUserData(PhysicsBodyHandle body);
void PhysicsBodySetMatrix(PhysicsBodyHandle body, const float matrix[16]);  // rigid: rotation and translation
void PhysicsBodyGetMatrix(PhysicsBodyHandle body, float matrix[16]);
// World box of the shape; the one the broadphase took while the body has not
// moved since.
void PhysicsBodyGetAABB(PhysicsBodyHandle body, float boxMin[3], float boxMax[3]);
// Mass 0 makes the body immovable; inertia is about the body's own x, y, z axes.
void PhysicsBodySetMassMatrix(PhysicsBodyHandle body, float mass, float ixx, float iyy, float izz);
void PhysicsBodyGetMassMatrix(PhysicsBodyHandle body, float *mass, float *ixx, float *iyy, float *izz);
void PhysicsBodySetMaterialGroupId(PhysicsBodyHandle body, PhysicsMaterialGroupId group);
PhysicsMaterialGroupId PhysicsBodyGetMaterialGroupId(PhysicsBodyHandle body);
// Two bodies with the same pair tag other than 0 never meet, whatever their
// groups: the broadphase never makes them a pair, so there is no callback.
// 0, the default, leaves the body to its group alone. A tag set on a body
// that has joined counts from the next sub-step.
void PhysicsBodySetPairTag(PhysicsBodyHandle body, int tag);
int PhysicsBodyGetPairTag(PhysicsBodyHandle body);

void PhysicsBodySetForceAndTorqueCallback(PhysicsBodyHandle body, PhysicsForceAndTorqueCallback callback);
void PhysicsBodySetTransformCallback(PhysicsBodyHandle body, PhysicsTransformCallback callback);
// Forces and torques in world axes, acting once, at the next force pass: in
// the current sub-step when added in a contact or force-and-torque callback,
// in the next one when added in a transform callback or between updates.
void PhysicsBodyAddForce(PhysicsBodyHandle body, const float force[3]);
void PhysicsBodyAddTorque(PhysicsBodyHandle body, const float torque[3]);
void PhysicsBodySetForce(PhysicsBodyHandle body, const float force[3]);   // replaces the pending force
void PhysicsBodySetTorque(PhysicsBodyHandle body, const float torque[3]);
void PhysicsBodyGetForce(PhysicsBodyHandle body, float force[3]);         // pending force, not yet in the motion
void PhysicsBodySetVelocity(PhysicsBodyHandle body, const float velocity[3]);  // units per second, world axes
void PhysicsBodyGetVelocity(PhysicsBodyHandle body, float velocity[3]);
void PhysicsBodySetOmega(PhysicsBodyHandle body, const float omega[3]);   // radians per second, world axes
void PhysicsBodyGetOmega(PhysicsBodyHandle body, float omega[3]);
// Angular damping per body axis, as the share of spin lost per second (default 0).
void PhysicsBodySetDampingVector(PhysicsBodyHandle body, const float damping[3]);

// Auto-freeze on: a body at rest (speed and spin under 0.1 and no force for
// 16 sub-steps) freezes: no callbacks, no motion, until woken by
// PhysicsWorldUnfreezeBody, a new velocity, matrix or force, or a kept contact
// with a moving body.
void PhysicsBodySetAutoFreeze(PhysicsBodyHandle body, int autoFreeze);
int PhysicsBodyGetAutoFreeze(PhysicsBodyHandle body);
int PhysicsBodyGetFrozen(PhysicsBodyHandle body);                    // 1 while frozen

#ifdef __cplusplus
}
#endif

#endif
