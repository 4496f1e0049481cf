#ifndef KE_TRAIL_H
#define KE_TRAIL_H

#include <cstdint>
#include <vector>

#include "engine/core/KETimerList.h"
#include "engine/effects/KEEmitter.h"
#include "engine/maths/KEColor.h"
#include "engine/maths/KEVector3.h"
#include "game/KELink.h"

class KEBullet;
class KEObject;

// The ribbon behind a flying shell: a point dropped at the shell's tail about
// once a second (real time), each point's colour fading from startColor to
// endColor over pointLifetime. Once the shell is gone the ribbon shrinks from
// its old end and the trail ends. Segment i joins point i to the next newer
// end (point i - 1, or the shell's tail for the front segment i = 0).
//
// The shell is seen through a KELink: KEBullet keeps `KELink<KEObject> link`,
// made from `this` in its constructor (before it makes its trail) and cleared
// in its destructor, so the trail never reads a deleted shell.
class KETrail : public KEEmitter {
public:
    static const int kSegments = 20;     // particles: at most 20 segments drawn

    KELink<KEObject> shell;              // the followed shell; null once it is deleted
    KEVector3 offset;                    // the tail in the shell's frame
    KEColor startColor;                  // a point of age 0, and the shell end
    KEColor endColor;                    // a point whose age is pointLifetime
    float pointLifetime;                 // seconds of game time; 0 or less shows endColor
    float width;                         // the ribbon's full width, world units
    int attached;                        // 1 while the shell exists; never returns to 1
    std::vector<KEVector3> points;       // newest first
    std::vector<float> pointTimes;       // game time each point was added, seconds
    KETimerList::ThrottleHandle throttle;  // the trail's own throttle on the engine's list, open while attached

    // Follows shell->link (no shell: a trail that ends at its first update).
    KETrail(KEBullet *shell, const KEVector3 &offset, KEColor startColor, KEColor endColor,
            float width, float pointLifetime);
    // Follows any object through its link; the shell constructor's form for tests.
    KETrail(const KELink<KEObject> &followed, const KEVector3 &offset, KEColor startColor,
            KEColor endColor, float width, float pointLifetime);
    ~KETrail() override;                 // gives the trail's throttle back

    void Update() override;              // shell check, then one point a second or one removal
    void ResetParticle(int index) final;     // hides segment index (final: a plain store in Update)
    void UpdateQuad(int index) override;     // builds segment index for the current view

private:
    uint32_t shown = 0;                  // bit i: segment i was built since the last hiding

    KEColor ColorAt(int index) const;    // point index's colour by its age
    KEVector3 TailPoint(const KEObject &object) const;
    bool PointDue();                     // the throttle lets a point through
    void CloseThrottle();
};

#endif
