#include "game/KEExplosion.h"

#include "engine/KEMath.h"

namespace {

const int kParticles = 20;
const float kLife = 0.8f;
const float kSpinBrake = 0.8f;
const float kDeadRed = 0.001f;

}  // namespace

KEExplosion::KEExplosion(const KEVector3 &position_, float size_)
    : KEEmitter(kParticles, kEmitterExplosion), size(size_) {
    blendSource = GL_ONE;
    blendDestination = GL_ONE;
    texture = LoadSprite(RandomRange(0, 1) == 0 ? "textures/explosion.png"
                                                : "textures/explosion2.png");
    position = position_;
    spins.reserve(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        spins.emplace_back();
        Start(i);
    }
}

KEExplosion::~KEExplosion() {}

void KEExplosion::ResetParticle(int index) { Start(index); }

void KEExplosion::Start(int index) {
    KEParticle &p = particles[index];
    p.alive = 1;
    p.position = position;
    p.life = kLife;
    const float s0 = RandomBetween(0.8f * size, 3.5f * size);
    p.size = s0;
    p.color = KEColor(0.8f, 0.4f, 0.2f, kLife);
    p.velocity = RandomBurstVelocity(1.5f, size);
    spins[index].Start(s0, RandomFraction(), 2.5f);
}

void KEExplosion::Update() {
    for (int j = 0; j < Count(); ++j) {
        KEParticle &p = particles[j];
        if (!p.alive) continue;
        const float dt = ScaledStep();
        spins[j].Grow(p, dt, kSpinBrake);
        p.color.r -= 0.6f * dt;
        p.color.g -= 0.3f * dt;
        p.color.b -= 0.2f * dt;
        if (p.color.r < kDeadRed) p.alive = 0;
    }
    KEEmitter::Update();
    if (liveCount == 0) alive = 0;
}

void KEExplosion::UpdateQuad(int index) {
    if (particles[index].alive) spins[index].BuildQuad(particles[index], quads[index]);
}
