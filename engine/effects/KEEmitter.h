#ifndef KE_EMITTER_H
#define KE_EMITTER_H

#include <GL/gl.h>
#include <vector>

#include "engine/effects/KEParticle.h"
#include "engine/effects/KEParticleQuad.h"
#include "engine/maths/KEVector3.h"

class KEBillboard;
class KETexture;

// The kind number each effect records; it takes no part in drawing.
enum KEEmitterKind {
    kEmitterExplosion = 1,
    kEmitterRingBlast = 2,
    kEmitterSmokeCloud = 4,
    kEmitterTrail = 5,
};

// Base of every particle effect: a fixed number of particles, one quad per
// particle. Effects are made with `new` and kept by nobody: the constructor
// hands the emitter to the effects manager, which updates, draws and deletes
// it. Particle i, quad i and quadPointers[i] belong together; the count never
// changes, so the pointers stay valid for the emitter's life.
class KEEmitter {
public:
    int liveCount;                               // particles alive after the last Update (trail: drawable segments)
    int id;                                      // 1, 2, ... in order of construction within one manager's life
    int alive;                                   // 0: the manager deletes the emitter at its next update
    GLenum blendSource;                          // GL_SRC_ALPHA unless the effect sets another
    GLenum blendDestination;                     // GL_ONE_MINUS_SRC_ALPHA unless the effect sets another
    int kind;                                    // KEEmitterKind
    KEVector3 position;                          // the effect's origin
    KETexture *texture;                          // owned by the texture cache; null draws untextured
    std::vector<KEParticle> particles;
    std::vector<KEParticleQuad> quads;
    std::vector<KEParticleQuad *> quadPointers;  // quadPointers[i] == &quads[i]

    KEEmitter(int count, int kind);              // count particles, reset by the base rule; registers itself
    virtual ~KEEmitter();                        // only the effects manager deletes emitters
    KEEmitter(const KEEmitter &) = delete;
    KEEmitter &operator=(const KEEmitter &) = delete;

    virtual void Update();                       // one world step: moves live particles, counts them
    virtual void ResetParticle(int index);       // (re)starts a particle
    virtual void UpdateQuad(int index);          // rebuilds a quad for the current view; once a frame

    int Count() const { return static_cast<int>(particles.size()); }

    static double GameTime();                    // the engine clock's game time, seconds (0 without a clock)

protected:
    static float ScaledStep();                   // the fixed step times the time scale, seconds
    static KETexture *LoadSprite(const char *name);  // "textures/..." under the data directory, flipped
    static KEBillboard *View();                  // the effects manager's view of the camera; null without one

    // The base rule for one live particle over dt: a spent one (life or size
    // not above 0) dies; any other moves by its velocity. True when it lives on.
    static bool Move(KEParticle &particle, float dt) {
        if (particle.life <= 0.0f || particle.size <= 0.0f) {
            particle.alive = 0;
            return false;
        }
        particle.position += particle.velocity * dt;
        return true;
    }
};

#endif
