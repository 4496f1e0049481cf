#include "game/KESmokeCloud.h"

#include "engine/maths/KEMath.h"

namespace {

const KEBurst::Figures kFigures = {1.0f, 2.0f, 1.4f, 0.2f, 1.5f, 0.5f};

}  // namespace

KESmokeCloud::KESmokeCloud(const KEVector3 &position_, float size_)
    : KEBurst(kEmitterSmokeCloud, position_, size_, kFigures) {
    texture = LoadSprite("textures/exhaust.png");
    StartAll();
}

KESmokeCloud::~KESmokeCloud() {}

KEColor KESmokeCloud::StartColor() {
    const float grey = RandomBetween(0.0f, 0.1f);
    return KEColor(grey, grey, grey, 1.0f);
}

// Life runs down at a rate of its own each step; the particle dies when it is out.
void KESmokeCloud::Update() {
    Advance([](KEParticle &p, float dt) {
        p.life -= (0.1f + 0.3f * RandomFraction()) * dt;
        return p.life < 0.001f;
    });
}
