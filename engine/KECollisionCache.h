#ifndef KE_COLLISION_CACHE_H
#define KE_COLLISION_CACHE_H

// Stand-in for the collision-shape cache until physics is built.
class KECollisionCache {
public:
    void ReleaseAll() {}  // drops the cache's references to every shape
};

#endif
