#ifndef KE_BURST_H
#define KE_BURST_H

#include <vector>

#include "engine/effects/KEEmitter.h"
#include "engine/effects/KEParticleSpin.h"

// The common design of explosions and smoke clouds: every particle starts at
// the effect's position with a random size and velocity, flies off, grows in
// proportion to its starting size, turns its camera-facing sprite, is braked
// hard in every step once it has reached its size limit, and dies when its
// fade runs out; the effect ends with its last particle. Particles are never
// reborn. The two effects differ in figures, starting colour and fade.
class KEBurst : public KEEmitter {
public:
    static const int kParticles = 20;

    // What sets one burst apart; sizes are times S, rates per second.
    struct Figures {
        float sizeMin, sizeMax;          // starting size between these, times S
        float speedFactor;               // velocity components up to factor x 20 S
        float spinMax;                   // starting spin rate between 0 and this
        float growthPerSize;             // growth rate, times the starting size
        float spinBrake;                 // spin rate factor per step past the size limit
    };

    float size;                          // S: sizes and speeds scale with it
    std::vector<KEParticleSpin> spins;   // spins[i] belongs to particle i

    ~KEBurst() override;

    void ResetParticle(int index) override;
    void UpdateQuad(int index) override;

protected:
    // The emitter of kind with the effect's figures; the subclass then sets
    // its texture and blend factors and calls StartAll.
    KEBurst(int kind, const KEVector3 &position, float size, const Figures &figures);
    void StartAll();                     // starts every particle with the effect's own rules

    virtual KEColor StartColor() = 0;    // a particle's colour at birth (alpha = its life)

    // One world step, the subclass's Update: every live particle in index
    // order grows, turns and brakes, fades by fade(particle, dt) (true when it
    // dies) and then follows the base rule; the effect ends with its last
    // particle. One loop, the fade inlined: no call per particle.
    template <class Fade>
    void Advance(Fade fade) {
        const float dt = ScaledStep();
        const int n = Count();
        KEParticle *p = particles.data();
        KEParticleSpin *spin = spins.data();
        liveCount = 0;
        for (int j = 0; j < n; ++j) {
            if (!p[j].alive) continue;
            spin[j].Grow(p[j], dt, figures.spinBrake);
            if (fade(p[j], dt))
                p[j].alive = 0;
            else if (Move(p[j], dt))
                ++liveCount;
        }
        if (liveCount == 0) alive = 0;
    }

private:
    const Figures figures;
    void Start(int index);
};

#endif
