/*
 * Runs a short flash made of two growing squares that darken until they vanish. The constructor
 * starts both particles, Update grows and darkens them and ends the emitter when none is left, and
 * UpdateQuad turns each live particle into corners and colours.
 */
#include "game/KERingBlast.h"

#include "engine/maths/KEMath.h"

namespace {

// One particle for each plane: UpdateQuad chooses the plane by index, so a third particle would be
// another flat square.
const int kParticles = 2;
const float kLife = 0.6f;
const float kDeadRed = 0.001f;

}  // namespace

KERingBlast::KERingBlast(const KEVector3 &position_, float size_, KEColor color_)
    : KEEmitter(kParticles, kEmitterRingBlast), size(size_), color(color_) {
    // With both factors at GL_ONE, blending ignores alpha, so the fade has to work on the rgb
    // values.
    blendSource = GL_ONE;
    blendDestination = GL_ONE;
    texture = LoadSprite("textures/ringblast.png");
    // Start copies the emitter's position into the particle, so it is set before the loop.
    position = position_;
    for (int i = 0; i < kParticles; ++i) Start(i);
}

KERingBlast::~KERingBlast() {}

void KERingBlast::ResetParticle(int index) { Start(index); }

void KERingBlast::Start(int index) {
    KEParticle &p = particles[index];
    p.alive = 1;
    p.position = position;
    p.life = kLife;
    p.color = KEColor(color.r, color.g, color.b, kLife);
    p.size = 0.0f;
}

void KERingBlast::Update() {
    const float dt = ScaledStep();
    liveCount = 0;
    for (KEParticle &p : particles) {
        if (!p.alive) continue;
        p.size += 100.0f * size * dt;
        // Drawn once per particle and step and taken from all three channels alike. If
        // RandomFraction runs from 0 to 1, a red of 1 lasts about 0.83 to 1.25 s of scaled time;
        // red alone decides when the particle dies.
        const float fade = (0.8f + 0.4f * RandomFraction()) * dt;
        p.color.r -= fade;
        p.color.g -= fade;
        p.color.b -= fade;
        if (p.color.r < kDeadRed)
            p.alive = 0;
        else if (Move(p, dt))   // then the base rule, in the same pass
            ++liveCount;
    }
    if (liveCount == 0) alive = 0;
}

void KERingBlast::UpdateQuad(int index) {
    if (index < 0 || index >= kParticles || !particles[index].alive) return;
    const KEParticle &p = particles[index];
    const KEVector3 &c = p.position;
    const float s = p.size;
    KEVector3 *corner = quads[index].corners;
    if (index == 0) {  // upright, in the x-y plane
        corner[0] = KEVector3(c.x - s, c.y - s, c.z);
        corner[1] = KEVector3(c.x + s, c.y - s, c.z);
        corner[2] = KEVector3(c.x + s, c.y + s, c.z);
        corner[3] = KEVector3(c.x - s, c.y + s, c.z);
    } else {           // flat, in the x-z plane
        corner[0] = KEVector3(c.x - s, c.y, c.z - s);
        corner[1] = KEVector3(c.x + s, c.y, c.z - s);
        corner[2] = KEVector3(c.x + s, c.y, c.z + s);
        corner[3] = KEVector3(c.x - s, c.y, c.z + s);
    }
    const KEColor shade(p.color.r, p.color.g, p.color.b, p.life);
    for (KEColor &c4 : quads[index].colors) c4 = shade;
}
