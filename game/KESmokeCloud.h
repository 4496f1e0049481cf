#ifndef KE_SMOKE_CLOUD_H
#define KE_SMOKE_CLOUD_H

#include <vector>

#include "game/KEEmitter.h"
#include "game/KEParticleSpin.h"

// A burst of 20 dark grey alpha-blended puffs that fly off, grow, brake and
// fade out, each at its own pace. Made with `new`; the effects manager owns it.
class KESmokeCloud : public KEEmitter {
public:
    float size;                          // S: sizes and speeds scale with it
    std::vector<KEParticleSpin> spins;   // spins[i] belongs to particle i

    KESmokeCloud(const KEVector3 &position, float size);
    ~KESmokeCloud() override;

    void Update() override;
    void ResetParticle(int index) override;
    void UpdateQuad(int index) override;

private:
    void Start(int index);               // the cloud's own particle reset
};

#endif
