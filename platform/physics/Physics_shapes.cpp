// Collision shapes of the rigid-body kit: boxes, convex hulls, triangle trees.

#include "Physics_local.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <cstring>
#include <vector>

using physics_kit::HullCorners;

namespace {

const float kHullMargin = 0.04f;      // Bullet's usual collision margin
// When the list is full the cloud remembered earliest is dropped, however recently it was matched:
// a 17th distinct cloud pushes out the first.
const size_t kRememberedHulls = 16;   // distinct clouds a world remembers the corners of

bool Finite(const btVector3 &v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The copy through memcpy lets the caller's vertices sit at any byte address, and the widening to
// ptrdiff_t keeps a large index from overflowing int. With a stride of 32, point 3 is read from
// byte 96.
btVector3 ReadPoint(const float *points, int strideInBytes, int i) {
    float p[3];
    std::memcpy(p, reinterpret_cast<const char *>(points) + static_cast<ptrdiff_t>(i) * strideInBytes, sizeof p);
    return btVector3(p[0], p[1], p[2]);
}

// Places a shape in the body: under a compound when the offset is not null.
PhysicsCollision *Wrap(std::unique_ptr<btCollisionShape> shape, const float *offsetMatrix) {
    auto *c = new PhysicsCollision();
    // A failed shape still yields a collision object, only with no shape in it, so callers get a
    // non-null handle that PhysicsCollisionIsEmpty reports as empty.
    if (!shape) return c;
    if (!offsetMatrix) {
        c->shape = std::move(shape);
        return c;
    }
    btTransform offset;
    offset.setFromOpenGLMatrix(offsetMatrix);
    // With a single child a bounding tree inside the compound would gain nothing, hence false; the
    // 1 is the room reserved for children.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(offset, shape.get());
    // The compound keeps only a raw pointer to its child, so the collision object must own the
    // child for as long as the compound is in use.
    c->child = std::move(shape);
    c->shape = std::move(compound);
    return c;
}

// Only the corners of the hull matter to the support mapping: a model's faces
// repeat every shared corner, so the cloud is reduced first. The hull is
// shrunk by the collision margin that Bullet adds back around it, so the shape
// keeps the size of its points.
void Reduce(HullCorners &hull, std::vector<float> cloud) {
    // The cloud must hold at least one point, since the address of points[0] is taken below;
    // PhysicsCreateConvexHull returns early on an empty one.
    btAlignedObjectArray<btVector3> points;
    points.reserve(static_cast<int>(cloud.size() / 3));
    for (size_t i = 0; i + 2 < cloud.size(); i += 3) points.push_back(btVector3(cloud[i], cloud[i + 1], cloud[i + 2]));
    btConvexHullComputer computer;
    hull.margin = kHullMargin;
    // The shrink is also limited to a quarter of the distance from the hull's centre to its
    // nearest face, so small hulls do not collapse. A cube of half-size 0.08 shrinks by 0.02, not
    // 0.04: its corners move in to 0.06 and a margin of 0.02 brings the faces back to 0.08.
    const btScalar shrunk = computer.compute(&points[0].x(), sizeof(btVector3), points.size(), kHullMargin, 0.25f);
    if (shrunk > 0 && computer.vertices.size() > 0) {
        hull.margin = shrunk;
    } else if (computer.compute(&points[0].x(), sizeof(btVector3), points.size(), 0, 0) < 0) {
        computer.vertices.resize(0);  // flat or worse: the points as given
    }
    const btAlignedObjectArray<btVector3> &corners = computer.vertices.size() > 0 ? computer.vertices : points;
    hull.corners.clear();
    for (int i = 0; i < corners.size(); ++i) hull.corners.insert(hull.corners.end(), {corners[i].x(), corners[i].y(), corners[i].z()});
    // The cloud is kept as given, not reduced, because RememberedHull compares new requests
    // against it.
    hull.cloud = std::move(cloud);
}

// The hull of cloud from the world's memory, reduced and remembered when new.
const HullCorners &RememberedHull(PhysicsWorld &world, std::vector<float> cloud) {
    // The match is exact, value by value and in order, so the same points listed differently count
    // as a new cloud. The caller drops non-finite points first; a NaN never equals itself and
    // would defeat the match.
    for (const HullCorners &hull : world.hulls)
        if (hull.cloud == cloud) return hull;
    if (world.hulls.size() >= kRememberedHulls) world.hulls.pop_front();
    world.hulls.emplace_back();
    Reduce(world.hulls.back(), std::move(cloud));
    // The reference holds only until a later call drops this entry, so use it at once and do not
    // store it.
    return world.hulls.back();
}

}  // namespace

extern "C" {

PhysicsCollisionHandle PhysicsCreateBox(PhysicsWorldHandle, float dx, float dy, float dz, const float *offsetMatrix) {
    const bool solid = std::isfinite(dx) && std::isfinite(dy) && std::isfinite(dz) && dx > 0 && dy > 0 && dz > 0;
    std::unique_ptr<btCollisionShape> box;
    // btBoxShape wants half-sizes: a 2 by 4 by 6 box is passed as 1, 2, 3.
    if (solid) box = std::make_unique<btBoxShape>(btVector3(dx, dy, dz) * 0.5f);
    return Wrap(std::move(box), offsetMatrix);
}

PhysicsCollisionHandle PhysicsCreateConvexHull(PhysicsWorldHandle world, int count, const float *points,
                                               int strideInBytes, const float *offsetMatrix) {
    std::vector<float> cloud;
    // A stride shorter than three floats, zero included, leaves the cloud empty, as does a count
    // of zero or less; the result is then an empty collision rather than null.
    if (points && strideInBytes >= static_cast<int>(3 * sizeof(float)))
        for (int i = 0; i < count; ++i) {
            const btVector3 p = ReadPoint(points, strideInBytes, i);
            if (Finite(p)) cloud.insert(cloud.end(), {p.x(), p.y(), p.z()});
        }
    if (cloud.empty()) return Wrap(nullptr, offsetMatrix);
    HullCorners fresh;
    const HullCorners *hull = &fresh;
    // With a world, equal clouds share one reduction; without one the result lives in fresh, which
    // lasts until this function returns.
    if (world) hull = &RememberedHull(*world, std::move(cloud));
    else Reduce(fresh, std::move(cloud));
    const int corners = static_cast<int>(hull->corners.size() / 3);
    // The shape copies the corners, so it does not depend on the remembered hull, which may be
    // dropped later.
    auto shape = std::make_unique<btConvexHullShape>(hull->corners.data(), corners, static_cast<int>(3 * sizeof(float)));
    // This must be the margin Reduce settled on, or the shape would not add back what was shrunk
    // off.
    shape->setMargin(hull->margin);
    return Wrap(std::move(shape), offsetMatrix);
}

// Makes an empty tree to be filled by BeginBuild, AddFace for each face, then EndBuild. It has no
// shape until EndBuild, and the callback is not used.
PhysicsCollisionHandle PhysicsCreateTreeCollision(PhysicsWorldHandle, PhysicsTreeCollisionCallback) {
    auto *c = new PhysicsCollision();
    c->tree = true;
    return c;
}

void PhysicsTreeCollisionBeginBuild(PhysicsCollisionHandle tree) {
    if (!tree || !tree->tree || tree->treeBuilt) return;
    // Beginning again before EndBuild throws away the faces added so far.
    tree->mesh = std::make_unique<btTriangleMesh>();
}

void PhysicsTreeCollisionAddFace(PhysicsCollisionHandle tree, int vertexCount, const float *vertices,
                                 int strideInBytes, int) {
    if (!tree || !tree->mesh || tree->treeBuilt || !vertices || strideInBytes < static_cast<int>(3 * sizeof(float)))
        return;
    if (vertexCount < 3) return;
    const btVector3 first = ReadPoint(vertices, strideInBytes, 0);
    // The face is split into a fan around its first vertex: five vertices give the triangles
    // 0-1-2, 0-2-3 and 0-3-4. That covers convex faces; a triangle with a non-finite corner is
    // left out alone, the rest stay.
    for (int i = 2; i < vertexCount; ++i) {
        const btVector3 b = ReadPoint(vertices, strideInBytes, i - 1);
        const btVector3 c = ReadPoint(vertices, strideInBytes, i);
        if (Finite(first) && Finite(b) && Finite(c)) tree->mesh->addTriangle(first, b, c);
    }
}

void PhysicsTreeCollisionEndBuild(PhysicsCollisionHandle tree, int) {
    if (!tree || !tree->mesh || tree->treeBuilt) return;
    // Set even when no triangle was kept, so a tree is built once and later build calls do
    // nothing.
    tree->treeBuilt = true;
    if (tree->mesh->getNumTriangles() == 0) {
        tree->mesh.reset();
        return;
    }
    // The shape reads its triangles from the mesh through a pointer, so the mesh has to stay in
    // the tree object after the build. The flags ask for compressed bounds and for the hierarchy
    // to be built now.
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->mesh.get(), true, true);
}

// Gives up one reference and deletes the object with the last. Bury releases a body's shape
// through here, so a collision in use must hold a reference for that body.
void PhysicsReleaseCollision(PhysicsWorldHandle, PhysicsCollisionHandle collision) {
    if (collision && --collision->references <= 0) delete collision;
}

void PhysicsAddCollisionReference(PhysicsCollisionHandle collision) {
    if (collision) ++collision->references;
}

int PhysicsCollisionGetReferenceCount(PhysicsCollisionHandle collision) {
    return collision ? collision->references : 0;
}

// True for null, for a box or hull with unusable input, and for a tree without a finished,
// non-empty build. Enter keeps bodies with such a collision out of the broadphase.
int PhysicsCollisionIsEmpty(PhysicsCollisionHandle collision) { return !collision || !collision->shape; }

}  // extern "C"
