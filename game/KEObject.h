#ifndef KE_OBJECT_H
#define KE_OBJECT_H

#include "engine/KEQuaternion.h"
#include "engine/KEVector3.h"

// Stand-in for the game object base until the battle is built: the pose a
// trail reads.
class KEObject {
public:
    int alive = 1;
    KEVector3 position;          // world units
    KEQuaternion orientation;    // local to world

    virtual ~KEObject() {}
};

#endif
