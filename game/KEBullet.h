#ifndef KE_BULLET_H
#define KE_BULLET_H

#include "game/KELink.h"
#include "game/KEObject.h"

// Stand-in for the shell until the battle is built: what its trail reads.
class KEBullet : public KEObject {
public:
    KELink<KEObject> link;       // made from this; cleared by the destructor; the trail watches it

    KEBullet() : link(this) {}
    ~KEBullet() override { link.Clear(); }
};

#endif
