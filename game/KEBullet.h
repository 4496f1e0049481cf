#ifndef KE_BULLET_H
#define KE_BULLET_H

#include "engine/KEQuaternion.h"
#include "engine/KEVector3.h"
#include "game/KELink.h"

// Stand-in for the shell until the battle is built: what its trail reads.
class KEBullet {
public:
    KEVector3 position;          // world units
    KEQuaternion orientation;    // flies along its own -z
    KELink<KEBullet> link;       // made from this; cleared by the destructor

    KEBullet() : link(this) {}
    ~KEBullet() { link.Clear(); }
};

#endif
