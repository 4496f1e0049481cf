#ifndef KE_COLLISION_CACHE_H
#define KE_COLLISION_CACHE_H

#include <map>
#include <string>

#include "platform/physics/Physics.h"

// Collision shapes built from models: a convex hull of a model's corners or a
// triangle tree of its faces, built on first request and shared after. Key:
// the model name as passed, then the scale as "%f" unless it is 0, then "t"
// for a tree. The cache holds one reference to each shape it lists. Owned by
// the resource manager.
class KECollisionCache {
public:
    std::map<std::string, PhysicsCollisionHandle> shapes;  // key -> shape (one reference each)
    int builds;   // shapes built by this cache
    int lookups;  // calls of Get

    KECollisionCache() : builds(0), lookups(0) {}

    // The shape of the model name at scale (hull, or tree when tree is
    // non-zero) into *shape, built when absent; 1 when this call built it.
    int Get(PhysicsCollisionHandle *shape, const std::string &name, int tree, float scale);
    // Forgets the entry without releasing it: its reference passes to the
    // caller that got the shape. A missing key does nothing.
    void Remove(const std::string &name, int tree, float scale);
    // Releases the reference of every listed shape, in key order, then empties
    // the list. The counters keep their values.
    void ReleaseAll();

    static std::string Key(const std::string &name, int tree, float scale);
};

// Get on the resource manager's collision-shape cache.
int LoadCollisionShape(PhysicsCollisionHandle *shape, const std::string &name, int tree, float scale);

#endif
