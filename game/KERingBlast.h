#ifndef KE_RING_BLAST_H
#define KE_RING_BLAST_H

#include "engine/effects/KEEmitter.h"
#include "engine/maths/KEColor.h"

// Two crossed squares of the ring texture, one upright (x-y plane) and one
// flat (x-z plane), growing from the position and fading by colour under
// additive blending. Made with `new`; the effects manager owns it.
class KERingBlast : public KEEmitter {
public:
    float size;      // S: the squares' half-size grows by 100 S per second
    KEColor color;   // rgb of both squares; its alpha is not used (quads carry 0.6)

    KERingBlast(const KEVector3 &position, float size, KEColor color);
    ~KERingBlast() override;

    void Update() override;
    void ResetParticle(int index) override;
    void UpdateQuad(int index) override;

private:
    void Start(int index);   // the ring blast's own particle reset
};

#endif
