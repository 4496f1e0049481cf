#ifndef KE_EXPLOSION_H
#define KE_EXPLOSION_H

#include "game/KEBurst.h"

// A burst of 20 additive orange sprites that fly off, grow, brake and darken
// to black; gone after 134 steps. Made with `new`; the effects manager owns it.
class KEExplosion : public KEBurst {
public:
    KEExplosion(const KEVector3 &position, float size);
    ~KEExplosion() override;

    void Update() override;              // grow, turn, brake and fade every live particle

protected:
    KEColor StartColor() override;       // (0.8, 0.4, 0.2)
};

#endif
