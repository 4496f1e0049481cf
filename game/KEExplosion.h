#ifndef KE_EXPLOSION_H
#define KE_EXPLOSION_H

#include <vector>

#include "game/KEEmitter.h"
#include "game/KEParticleSpin.h"

// A burst of 20 additive orange sprites that fly off, grow, brake and darken
// to black; gone after 134 steps. Made with `new`; the effects manager owns it.
class KEExplosion : public KEEmitter {
public:
    float size;                          // S: sizes and speeds scale with it
    std::vector<KEParticleSpin> spins;   // spins[i] belongs to particle i

    KEExplosion(const KEVector3 &position, float size);
    ~KEExplosion() override;

    void Update() override;
    void ResetParticle(int index) override;
    void UpdateQuad(int index) override;

private:
    void Start(int index);               // the explosion's own particle reset
};

#endif
