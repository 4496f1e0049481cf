#include "engine/resources/KECollisionCache.h"

#include <vector>

#include "engine/core/KEEngine.h"
#include "engine/core/KELog.h"
#include "engine/core/KEScene.h"
#include "engine/rendering/KEModel.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEResourceManager.h"

namespace {

// The battle's physics world, or null between battles (shapes belong to no
// world, so they may be made and released then too).
PhysicsWorldHandle CurrentWorld() {
    const KEScene *scene = KEEngine::Instance()->scene;
    return scene ? scene->ScenePhysics() : nullptr;
}

// The three corners of a face, or false when an index names no position.
bool Corners(const KEModel &model, const KEModel::Face &face, float out[9]) {
    for (int c = 0; c < 3; ++c) {
        const int i = face.vertices[c] - 1;
        if (i < 0 || i >= static_cast<int>(model.positions.size())) return false;
        const KEVector3 &p = model.positions[static_cast<size_t>(i)];
        out[3 * c] = p.x;
        out[3 * c + 1] = p.y;
        out[3 * c + 2] = p.z;
    }
    return true;
}

// A convex hull of every face's corners, shared corners repeated. A model
// with no faces gives a hull of no points: a shape that never collides.
PhysicsCollisionHandle BuildHull(PhysicsWorldHandle world, const KEModel &model) {
    std::vector<float> points;
    points.reserve(model.faces.size() * 9);
    float corners[9];
    for (const KEModel::Face &face : model.faces)
        if (Corners(model, face, corners)) points.insert(points.end(), corners, corners + 9);
    const int count = static_cast<int>(points.size() / 3);
    return PhysicsCreateConvexHull(world, count, points.empty() ? nullptr : points.data(), 12, nullptr);
}

PhysicsCollisionHandle BuildTree(PhysicsWorldHandle world, const KEModel &model) {
    PhysicsCollisionHandle tree = PhysicsCreateTreeCollision(world, nullptr);
    PhysicsTreeCollisionBeginBuild(tree);
    float corners[9];
    for (const KEModel::Face &face : model.faces)
        if (Corners(model, face, corners)) PhysicsTreeCollisionAddFace(tree, 3, corners, 12, 1);
    PhysicsTreeCollisionEndBuild(tree, 1);
    return tree;
}

}  // namespace

std::string KECollisionCache::Key(const std::string &name, int tree, float scale) {
    std::string key = name;
    if (scale != 0.0f) key += KEFormat("%f", double(scale));
    if (tree) key += "t";
    return key;
}

int KECollisionCache::Get(PhysicsCollisionHandle *shape, const std::string &name, int tree, float scale) {
    const std::string key = Key(name, tree, scale);
    ++lookups;
    int result = 0;
    auto found = shapes.find(key);
    if (found == shapes.end()) {
        ++builds;
        KEModel *model = nullptr;
        KEResourceManager::Instance()->modelCache->Get(&model, name, scale);
        const PhysicsWorldHandle world = CurrentWorld();
        found = shapes.emplace(key, tree ? BuildTree(world, *model) : BuildHull(world, *model)).first;
        result = 1;
    }
    if (shape) *shape = found->second;
    return result;
}

void KECollisionCache::Remove(const std::string &name, int tree, float scale) {
    shapes.erase(Key(name, tree, scale));
}

void KECollisionCache::ReleaseAll() {
    const PhysicsWorldHandle world = CurrentWorld();
    for (auto &entry : shapes) PhysicsReleaseCollision(world, entry.second);
    shapes.clear();
}

int LoadCollisionShape(PhysicsCollisionHandle *shape, const std::string &name, int tree, float scale) {
    return KEResourceManager::Instance()->collisionCache->Get(shape, name, tree, scale);
}
