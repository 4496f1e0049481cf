/*
 * Gives the common burst its explosion figures, colour and additive blending, and fades it by
 * darkening.
 */
#include "game/KEExplosion.h"

#include "engine/maths/KEMath.h"

namespace {

const KEBurst::Figures kFigures = {0.8f, 3.5f, 1.5f, 1.0f, 2.5f, 0.8f};

}  // namespace

KEExplosion::KEExplosion(const KEVector3 &position_, float size_)
    : KEBurst(kEmitterExplosion, position_, size_, kFigures) {
    blendSource = GL_ONE;
    blendDestination = GL_ONE;
    texture = LoadSprite(RandomRange(0, 1) == 0 ? "textures/explosion.png"
                                                : "textures/explosion2.png");
    // Called here and not in KEBurst's constructor, where StartColor would still be pure virtual.
    StartAll();
}

KEExplosion::~KEExplosion() {}

KEColor KEExplosion::StartColor() { return KEColor(0.8f, 0.4f, 0.2f, 1.0f); }

// Darkens by colour; the particle dies when its red runs out.
void KEExplosion::Update() {
    Advance([](KEParticle &p, float dt) {
        p.color.r -= 0.6f * dt;
        p.color.g -= 0.3f * dt;
        p.color.b -= 0.2f * dt;
        // Red 0.8 at 0.6 per second lasts about 1.33 s, as does green; blue is used up after 1 s.
        return p.color.r < 0.001f;
    });
}
