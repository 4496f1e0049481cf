#include "game/KEBurst.h"

#include "engine/maths/KEMath.h"

namespace {

const float kLife = 0.8f;   // at birth; the quads' alpha

}  // namespace

KEBurst::KEBurst(int kind_, const KEVector3 &position_, float size_, const Figures &figures_)
    : KEEmitter(kParticles, kind_), size(size_), spins(kParticles), figures(figures_) {
    // The emitter has started every particle by the base rule: StartAll
    // starts them again, but those draws belong to the stream.
    position = position_;
}

KEBurst::~KEBurst() {}

// Start calls the pure virtual StartColor, so this must run from the subclass's constructor and
// not from KEBurst's, where the subclass part does not exist yet.
void KEBurst::StartAll() {
    for (KEParticleSpin &spin : spins) spin = KEParticleSpin();
    for (int i = 0; i < kParticles; ++i) Start(i);
}

void KEBurst::ResetParticle(int index) { Start(index); }

void KEBurst::Start(int index) {
    KEParticle &p = particles[index];
    p.alive = 1;
    p.position = position;
    p.life = kLife;
    // With size 5 and factors 0.5 to 1, the starting size falls between 2.5 and 5.
    const float s0 = RandomBetween(figures.sizeMin * size, figures.sizeMax * size);
    p.size = s0;
    p.color = StartColor();
    p.color.a = kLife;
    p.velocity = RandomBurstVelocity(figures.speedFactor, size);
    spins[index].Start(s0, RandomBetween(0.0f, figures.spinMax), figures.growthPerSize);
}

void KEBurst::UpdateQuad(int index) {
    if (particles[index].alive) spins[index].BuildQuad(particles[index], quads[index], View());
}
