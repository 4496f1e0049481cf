#ifndef PHYSICS_LOCAL_H
#define PHYSICS_LOCAL_H

// Inside the rigid-body kit: the records behind the handles of Physics.h.
// Collision detection is Bullet's (broadphase, dispatcher, GJK/EPA, box-box,
// convex-against-triangles); the step, the solver and the callbacks are ours.

#include "Physics.h"

#include <btBulletCollisionCommon.h>

#include <deque>
#include <memory>
#include <vector>

namespace physics_kit {

struct Body;

// What two material groups do when their bodies meet.
struct PairMaterial {
    int collidable = 1;
    float softness = 0.1f;
    float elasticity = 0.4f;
    float staticFriction = 0.9f;
    float kineticFriction = 0.5f;
    void *userData = nullptr;
    PhysicsContactBeginCallback begin = nullptr;
    PhysicsContactProcessCallback process = nullptr;
    PhysicsContactEndCallback end = nullptr;
};

// The square table of pair materials, one entry per unordered group pair.
class MaterialTable {
public:
    MaterialTable();
    int GroupCount() const { return count; }
    int Create();                                  // a new group, collidable with all
    bool Valid(int g) const { return g >= 0 && g < count; }
    PairMaterial *Pair(int g0, int g1);            // null for an unknown group
    const PairMaterial *Pair(int g0, int g1) const;

private:
    int count;
    std::vector<PairMaterial> pairs;               // count x count, kept symmetric
};

// A solved contact point: the two bodies, where, which way, and the
// accumulated impulses of the sub-step's solver.
struct Constraint {
    Body *a;
    Body *b;
    btVector3 rA, rB;          // from each body's origin to the point
    btVector3 normal;          // from b toward a
    btVector3 t1, t2;          // tangents
    float depth;
    float massN, massT1, massT2;
    float target;              // wanted separating speed along the normal
    float friction;
    float accN, accT1, accT2;
    const PairMaterial *material;
};

// The corners of a hull already reduced from one cloud of points, kept by the
// world the hull was made with, so the next hull of the same cloud (every
// shell of one model) costs a comparison and a copy.
struct HullCorners {
    std::vector<float> cloud;    // the finite points as given, x y z each
    std::vector<float> corners;  // the points the hull keeps, x y z each
    float margin = 0;            // the rounding Bullet adds around them
};

// Broadphase filter: only pairs whose groups collide, and whose bodies share
// no pair tag, become pairs at all. Reads the proxies' filter fields (see Enter).
struct GroupFilter : btOverlapFilterCallback {
    PhysicsWorld *world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy *p0, btBroadphaseProxy *p1) const override;
};

Body *Live(PhysicsBodyHandle handle);             // null for null, stale or destroyed
void SetDirty(Body *b);                            // pose changed: box and broadphase

}  // namespace physics_kit

// A shape: a Bullet shape or nothing (a shape that never collides).
struct PhysicsCollision {
    int references = 1;
    bool tree = false;
    bool treeBuilt = false;
    std::unique_ptr<btTriangleMesh> mesh;          // a tree's triangles
    std::unique_ptr<btCollisionShape> child;       // the placed shape under an offset
    std::unique_ptr<btCollisionShape> shape;       // null: never collides (freed first)
};

// One contact point handed to a process callback.
struct PhysicsContact {
    btVector3 position;
    btVector3 normal;          // from the pair's body1 toward its body0
    float normalSpeed;         // positive while approaching
    float depth;
};

// The pair in hand during its begin, process and end calls.
struct PhysicsMaterial {
    const physics_kit::PairMaterial *settings = nullptr;
    physics_kit::Body *body0 = nullptr;
    physics_kit::Body *body1 = nullptr;
    const PhysicsContact *current = nullptr;      // the point last given to process
    std::vector<PhysicsContact> points;
};

// The handle of a body: a small record never freed or reused while its world
// lives; `live` is cleared when the body is destroyed.
struct PhysicsBody {
    PhysicsWorld *world;
    physics_kit::Body *live;
};

namespace physics_kit {

// A body: who it is, what it is made of, how it moves, and where it stands.
struct Body {
    // Its handle, its user's record and callbacks, its group and tag.
    PhysicsBody *handle = nullptr;
    void *userData = nullptr;
    PhysicsForceAndTorqueCallback forceCallback = nullptr;
    PhysicsTransformCallback transformCallback = nullptr;
    int group = 0;
    int pairTag = 0;                               // bodies sharing one other than 0 never meet
    // Its shape, Bullet's view of it (shape and pose) and its broadphase handle.
    PhysicsCollision *shape = nullptr;
    btCollisionObject object;
    btBroadphaseProxy *proxy = nullptr;
    btVector3 aabbMin{0, 0, 0};                    // the shape's box as last taken
    btVector3 aabbMax{0, 0, 0};
    // Its mass.
    float mass = 0;
    float invMass = 0;
    btVector3 inertia{0, 0, 0};
    btVector3 invInertia{0, 0, 0};                 // about the body's own axes
    btMatrix3x3 invInertiaWorld;                   // for the solver, as of inertiaSubStep
    unsigned inertiaSubStep = 0;
    // Its motion.
    btVector3 velocity{0, 0, 0};
    btVector3 omega{0, 0, 0};
    btVector3 damping{0, 0, 0};
    btVector3 force{0, 0, 0};                      // pending, until the next force pass
    btVector3 torque{0, 0, 0};
    bool pushed = false;                           // a force or torque went into its motion this sub-step
    short restSteps = 0;                           // sub-steps at rest, up to the 16 that freeze
    bool autoFreeze = true;
    bool frozen = false;
    // Its place in the world.
    bool joined = false;                           // in the world's body list
    bool inBroadphase = false;
    bool regroup = false;                          // group or tag changed: broadphase pairs redone
    bool dead = false;
    bool dirty = true;                             // pose changed since the box was taken
    bool reported = false;                         // the transform callback has seen this pose
    bool finite = true;                            // pose and box are finite numbers
    bool tree = false;                             // of a triangle tree, so it never moves

    void WorldBox(btVector3 &lo, btVector3 &hi) const;  // the shape's box at the current pose
    // Nothing can move the body in the next integration: no speed, spin,
    // push or rest count, and its transform callback has seen its pose.
    bool Still() const {
        return velocity.isZero() && omega.isZero() && !pushed && damping.isZero() && restSteps == 0 && !autoFreeze &&
               reported;
    }
    bool Movable() const { return invMass > 0 && !frozen && !dead && !tree; }
    void Wake() { frozen = false; restSteps = 0; }
};

// The body behind a broadphase proxy: its client object (see Enter). Bullet
// never reads that pointer here: the kit has no collision world, and the
// pairs are handed to the algorithms with the bodies' own objects.
inline Body *BodyOf(const btBroadphaseProxy *proxy) { return static_cast<Body *>(proxy->m_clientObject); }

}  // namespace physics_kit

struct PhysicsWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btHashedOverlappingPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btDispatcherInfo dispatchInfo;
    physics_kit::GroupFilter filter;
    physics_kit::MaterialTable materials;
    std::deque<PhysicsBody> handles;               // every handle ever given out
    std::vector<physics_kit::Body *> bodies;       // joined bodies, in joining order
    std::vector<physics_kit::Body *> joining;      // made since the last sub-step
    std::vector<physics_kit::Body *> buried;       // destroyed, freed at the sub-step's end
    std::vector<physics_kit::Constraint> constraints;
    std::deque<physics_kit::HullCorners> hulls;    // the clouds last made into hulls, oldest first
    btManifoldArray manifolds;
    PhysicsMaterial pair;
    float longestStep = 1.0f / 60.0f;
    int solverMode = 0;
    unsigned subSteps = 0;                         // sub-steps run so far
    int liveBodies = 0;
    bool stepping = false;
    bool refilter = false;                         // a collidable flag changed
    bool rejoin = false;                           // a joined body changed group or tag, or is left outside

    PhysicsWorld();
    ~PhysicsWorld();
    void SubStep(float dt);
    void Bury();                                   // frees the destroyed bodies

private:
    void JoinBodies();
    void FindContacts();
    void HandlePair(btBroadphasePair &bp);
    void GatherPoints(btBroadphasePair &bp, physics_kit::Body *b0, physics_kit::Body *b1);
    void KeepPoint(const PhysicsContact &c);
    void ApplyForces();
    void Solve(float dt);
    void PushForces(float dt);
    void Integrate(float dt);
    void UpdateBroadphase();
    void Enter(physics_kit::Body *b);
    void Leave(physics_kit::Body *b);
};

#endif
