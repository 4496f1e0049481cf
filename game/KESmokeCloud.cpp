#include "game/KESmokeCloud.h"

#include "engine/KEMath.h"

namespace {

const int kParticles = 20;
const float kLife = 0.8f;
const float kSpinBrake = 0.5f;
const float kDeadLife = 0.001f;

}  // namespace

KESmokeCloud::KESmokeCloud(const KEVector3 &position_, float size_)
    : KEEmitter(kParticles, kEmitterSmokeCloud), size(size_) {
    texture = LoadSprite("textures/exhaust.png");
    position = position_;
    spins.reserve(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        spins.emplace_back();
        Start(i);
    }
}

KESmokeCloud::~KESmokeCloud() {}

void KESmokeCloud::ResetParticle(int index) { Start(index); }

void KESmokeCloud::Start(int index) {
    KEParticle &p = particles[index];
    p.alive = 1;
    p.position = position;
    p.life = kLife;
    const float s0 = RandomBetween(size, 2.0f * size);
    p.size = s0;
    const float grey = RandomBetween(0.0f, 0.1f);
    p.color = KEColor(grey, grey, grey, kLife);
    p.velocity = RandomBurstVelocity(1.4f, size);
    spins[index].Start(s0, RandomBetween(0.0f, 0.2f), 1.5f);
}

void KESmokeCloud::Update() {
    for (int j = 0; j < Count(); ++j) {
        KEParticle &p = particles[j];
        if (!p.alive) continue;
        const float dt = ScaledStep();
        spins[j].Grow(p, dt, kSpinBrake);
        p.life -= (0.1f + 0.3f * RandomFraction()) * dt;
        if (p.life < kDeadLife) p.alive = 0;
    }
    KEEmitter::Update();
    if (liveCount == 0) alive = 0;
}

void KESmokeCloud::UpdateQuad(int index) {
    if (particles[index].alive) spins[index].BuildQuad(particles[index], quads[index]);
}
