/*
 * Gives every effect its default behaviour: the constructor fills the particles and registers the
 * emitter, Update moves the live ones, and UpdateQuad turns each into a camera-facing square. The
 * effects manager drives the last two; derived effects can override them and share the static
 * helpers for time, view and sprites.
 */
#include "engine/effects/KEEmitter.h"

#include "engine/core/KETimer.h"
#include "engine/effects/KEBillboard.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/maths/KEMath.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"

KEEmitter::KEEmitter(int count, int kind_)
    : liveCount(0), id(0), alive(1), blendSource(GL_SRC_ALPHA),
      blendDestination(GL_ONE_MINUS_SRC_ALPHA), kind(kind_), texture(nullptr) {
    const int n = count > 0 ? count : 0;
    particles.resize(n);
    quads.resize(n);
    quadPointers.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Taken only after quads has its final size, as a later resize could move the elements.
        quadPointers.push_back(&quads[i]);
        // No override can run from this constructor, so an effect with its own reset rule must
        // apply it itself. The particles start at position as it stands now; setting it later does
        // not move them.
        KEEmitter::ResetParticle(i);
    }
    // The manager (made on first use) restarts the numbering when it is made,
    // so it must exist before this emitter's id is taken.
    id = KEResourceManager::Instance()->effectsManager->Register(this);
}

KEEmitter::~KEEmitter() {}

void KEEmitter::ResetParticle(int index) {
    KEParticle &p = particles[index];
    p.alive = 1;
    p.position = position;
    p.life = 1.0f;
    p.color = KEColor(1.0f, 1.0f, 1.0f, 1.0f);
    p.velocity = KEVector3();
    p.size = RandomBetween(1.0f, 10.0f);
}

// Dead particles are skipped, not restarted, and life is not reduced here, so an effect that
// should fade must lower it itself.
void KEEmitter::Update() {
    const float dt = ScaledStep();
    liveCount = 0;
    for (KEParticle &p : particles)
        if (p.alive && Move(p, dt)) ++liveCount;
}

void KEEmitter::UpdateQuad(int index) {
    const KEParticle &p = particles[index];
    if (!p.alive) return;
    const KEBillboard *view = View();
    KEParticleQuad &q = quads[index];
    const float s = p.size;
    const KEVector3 &c = p.position;
    if (view) {
        q.corners[0] = view->Corner(c, -s, -s);
        q.corners[1] = view->Corner(c, s, -s);
        q.corners[2] = view->Corner(c, s, s);
        q.corners[3] = view->Corner(c, -s, s);
    } else {
        for (KEVector3 &corner : q.corners) corner = c;
    }
    // Alpha comes from life; the particle's own color.a is ignored.
    const KEColor shade(p.color.r, p.color.g, p.color.b, p.life);
    for (KEColor &corner : q.colors) corner = shade;
}

KEBillboard *KEEmitter::View() { return KEResourceManager::Instance()->effectsManager->View(); }

// Without a timer the step is 0 and particles stand still; a step of 0.02 at scale 0.5 gives 0.01.
float KEEmitter::ScaledStep() {
    const KETimer *timer = KETimer::Instance();
    if (!timer) return 0.0f;
    return float(timer->GetStep()) * float(timer->GetTimeScale());
}

double KEEmitter::GameTime() {
    const KETimer *timer = KETimer::Instance();
    return timer ? timer->gameTime : 0.0;
}

KETexture *KEEmitter::LoadSprite(const char *name) {
    KETexture *sprite = nullptr;
    LoadTexture(&sprite, gPreferences.dataDirectory + name, 1);
    return sprite;
}
