// Collision shapes of the rigid-body kit: boxes, convex hulls, triangle trees.

#include "Physics_local.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <cstring>

namespace {

const float kHullMargin = 0.04f;  // Bullet's usual collision margin

bool Finite(const btVector3 &v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

btVector3 ReadPoint(const float *points, int strideInBytes, int i) {
    float p[3];
    std::memcpy(p, reinterpret_cast<const char *>(points) + static_cast<ptrdiff_t>(i) * strideInBytes, sizeof p);
    return btVector3(p[0], p[1], p[2]);
}

// Places a shape in the body: under a compound when the offset is not null.
PhysicsCollision *Wrap(std::unique_ptr<btCollisionShape> shape, const float *offsetMatrix) {
    auto *c = new PhysicsCollision();
    if (!shape) return c;
    if (!offsetMatrix) {
        c->shape = std::move(shape);
        return c;
    }
    btTransform offset;
    offset.setFromOpenGLMatrix(offsetMatrix);
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(offset, shape.get());
    c->child = std::move(shape);
    c->shape = std::move(compound);
    return c;
}

}  // namespace

extern "C" {

PhysicsCollisionHandle PhysicsCreateBox(PhysicsWorldHandle, float dx, float dy, float dz, const float *offsetMatrix) {
    const bool solid = std::isfinite(dx) && std::isfinite(dy) && std::isfinite(dz) && dx > 0 && dy > 0 && dz > 0;
    std::unique_ptr<btCollisionShape> box;
    if (solid) box = std::make_unique<btBoxShape>(btVector3(dx, dy, dz) * 0.5f);
    return Wrap(std::move(box), offsetMatrix);
}

PhysicsCollisionHandle PhysicsCreateConvexHull(PhysicsWorldHandle, int count, const float *points, int strideInBytes,
                                               const float *offsetMatrix) {
    btAlignedObjectArray<btVector3> cloud;
    if (points && strideInBytes >= static_cast<int>(3 * sizeof(float)))
        for (int i = 0; i < count; ++i) {
            const btVector3 p = ReadPoint(points, strideInBytes, i);
            if (Finite(p)) cloud.push_back(p);
        }
    if (cloud.size() == 0) return Wrap(nullptr, offsetMatrix);
    // Only the corners of the hull matter to the support mapping: a model's
    // faces repeat every shared corner, so reduce the cloud first. The hull is
    // shrunk by the collision margin that Bullet adds back around it, so the
    // shape keeps the size of its points.
    btConvexHullComputer computer;
    float margin = kHullMargin;
    const btScalar shrunk = computer.compute(&cloud[0].x(), sizeof(btVector3), cloud.size(), kHullMargin, 0.25f);
    if (shrunk > 0 && computer.vertices.size() > 0) {
        margin = shrunk;
    } else if (computer.compute(&cloud[0].x(), sizeof(btVector3), cloud.size(), 0, 0) < 0) {
        computer.vertices.resize(0);  // flat or worse: the points as given
    }
    const btAlignedObjectArray<btVector3> &corners = computer.vertices.size() > 0 ? computer.vertices : cloud;
    auto hull = std::make_unique<btConvexHullShape>(&corners[0].x(), corners.size(), sizeof(btVector3));
    hull->setMargin(margin);
    return Wrap(std::move(hull), offsetMatrix);
}

PhysicsCollisionHandle PhysicsCreateTreeCollision(PhysicsWorldHandle, PhysicsTreeCollisionCallback) {
    auto *c = new PhysicsCollision();
    c->tree = true;
    return c;
}

void PhysicsTreeCollisionBeginBuild(PhysicsCollisionHandle tree) {
    if (!tree || !tree->tree || tree->treeBuilt) return;
    tree->mesh = std::make_unique<btTriangleMesh>();
}

void PhysicsTreeCollisionAddFace(PhysicsCollisionHandle tree, int vertexCount, const float *vertices,
                                 int strideInBytes, int) {
    if (!tree || !tree->mesh || tree->treeBuilt || !vertices || strideInBytes < static_cast<int>(3 * sizeof(float)))
        return;
    if (vertexCount < 3) return;
    const btVector3 first = ReadPoint(vertices, strideInBytes, 0);
    for (int i = 2; i < vertexCount; ++i) {
        const btVector3 b = ReadPoint(vertices, strideInBytes, i - 1);
        const btVector3 c = ReadPoint(vertices, strideInBytes, i);
        if (Finite(first) && Finite(b) && Finite(c)) tree->mesh->addTriangle(first, b, c);
    }
}

void PhysicsTreeCollisionEndBuild(PhysicsCollisionHandle tree, int) {
    if (!tree || !tree->mesh || tree->treeBuilt) return;
    tree->treeBuilt = true;
    if (tree->mesh->getNumTriangles() == 0) {
        tree->mesh.reset();
        return;
    }
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->mesh.get(), true, true);
}

void PhysicsReleaseCollision(PhysicsWorldHandle, PhysicsCollisionHandle collision) {
    if (collision && --collision->references <= 0) delete collision;
}

void PhysicsAddCollisionReference(PhysicsCollisionHandle collision) {
    if (collision) ++collision->references;
}

int PhysicsCollisionGetReferenceCount(PhysicsCollisionHandle collision) {
    return collision ? collision->references : 0;
}

int PhysicsCollisionIsEmpty(PhysicsCollisionHandle collision) { return !collision || !collision->shape; }

}  // extern "C"
