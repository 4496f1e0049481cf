#ifndef KE_SMOKE_CLOUD_H
#define KE_SMOKE_CLOUD_H

#include "game/KEBurst.h"

// A burst of 20 dark grey alpha-blended puffs that fly off, grow, brake and
// fade out, each at its own pace. Made with `new`; the effects manager owns it.
class KESmokeCloud : public KEBurst {
public:
    KESmokeCloud(const KEVector3 &position, float size);
    ~KESmokeCloud() override;

    void Update() override;              // grow, turn, brake and fade every live particle

protected:
    KEColor StartColor() override;       // one grey from 0 to 0.1
};

#endif
