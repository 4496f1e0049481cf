#include "game/KETrail.h"

#include <cmath>

#include "engine/core/KEEngine.h"
#include "engine/core/KETimerList.h"
#include "engine/effects/KEBillboard.h"
#include "engine/maths/KEQuaternion.h"
#include "game/KEBullet.h"

namespace {

const float kDropAfterLifetime = 0.25f;   // seconds a detached point outlives its lifetime
const float kMinimumLength = 1e-6f;       // shorter segments (and edge-on views) draw nothing

const uint32_t kPointInterval = 1000;     // milliseconds of real time between points

static_assert(KETrail::kSegments <= 32, "one bit of KETrail::shown per segment");

}  // namespace

KETrail::KETrail(KEBullet *bullet, const KEVector3 &offset_, KEColor startColor_,
                 KEColor endColor_, float width_, float pointLifetime_)
    : KETrail(bullet ? bullet->link : KELink<KEObject>(), offset_, startColor_, endColor_,
              width_, pointLifetime_) {}

KETrail::KETrail(const KELink<KEObject> &followed, const KEVector3 &offset_,
                 KEColor startColor_, KEColor endColor_, float width_, float pointLifetime_)
    : KEEmitter(kSegments, kEmitterTrail),
      shell(followed), offset(offset_), startColor(startColor_), endColor(endColor_),
      pointLifetime(pointLifetime_), width(width_), attached(1) {
    texture = LoadSprite("textures/trail.png");
    for (int i = 0; i < kSegments; ++i) ResetParticle(i);
    // A shell flies for about ten seconds: room for its points from the start,
    // so a flying trail allocates nothing.
    points.reserve(kSegments);
    pointTimes.reserve(kSegments);
}

KETrail::~KETrail() { CloseThrottle(); }

// The first call opens the trail's throttle, whose first answer is no: the
// first point comes more than a second of real time after the first update.
bool KETrail::PointDue() {
    KETimerList *timers = KEEngine::Instance()->timerList;
    if (!timers) return false;
    if (!timers->IsOpen(throttle)) throttle = timers->OpenThrottle();
    return timers->Throttle(kPointInterval, throttle, 0) == 1;
}

// An ended trail leaves nothing behind on the engine's list.
void KETrail::CloseThrottle() {
    KETimerList *timers = KEEngine::Instance()->timerList;
    if (timers) timers->CloseThrottle(throttle);
    throttle = KETimerList::ThrottleHandle();
}

KEVector3 KETrail::TailPoint(const KEObject &object) const {
    return object.position + KEQuaternion::Rotate(offset, object.orientation);
}

void KETrail::ResetParticle(int index) {
    particles[index].alive = 0;
    shown &= ~(1u << index);
}

void KETrail::Update() {
    if (attached && !shell.Get()) {
        attached = 0;
        CloseThrottle();
    }
    // Every segment starts hidden; only those built since are still shown, so
    // only those are touched (none in a battle that is not drawn). Hiding all
    // twenty each step instead makes the battle step 7 per cent longer at 500
    // tanks a side and 25 at 1000, the effects update 6 to 8 (interleaved,
    // one core).
    for (uint32_t left = shown; left; left &= left - 1) ResetParticle(__builtin_ctz(left));
    const double now = GameTime();
    if (attached) {
        if (PointDue()) {
            points.insert(points.begin(), TailPoint(*shell.Get()));
            pointTimes.insert(pointTimes.begin(), static_cast<float>(now));
        }
        liveCount = static_cast<int>(points.size());
        return;
    }
    if (!points.empty() && now - pointTimes.back() > pointLifetime + kDropAfterLifetime) {
        points.pop_back();
        pointTimes.pop_back();
    }
    liveCount = points.empty() ? 0 : static_cast<int>(points.size()) - 1;
    if (liveCount == 0) alive = 0;
}

KEColor KETrail::ColorAt(int index) const {
    if (!(pointLifetime > 0.0f)) return endColor;
    const float t = static_cast<float>((GameTime() - pointTimes[index]) / pointLifetime);
    return LerpColor(startColor, endColor, t);
}

void KETrail::UpdateQuad(int index) {
    if (index >= static_cast<int>(points.size()) || index >= kSegments) return;
    KEBillboard *billboard = View();
    KEVector3 view;
    if (!billboard || !billboard->EyeDirection(view)) return;
    const KEVector3 &p = points[index];
    KEVector3 q;
    KEColor qColor;
    if (index > 0) {
        q = points[index - 1];
        qColor = ColorAt(index - 1);
    } else {
        const KEObject *followed = attached ? shell.Get() : nullptr;
        if (!followed) return;
        q = TailPoint(*followed);
        qColor = startColor;
    }
    const KEVector3 along = q - p;
    if (!(std::sqrt(along.Dot(along)) > kMinimumLength)) return;  // no direction: nothing drawn
    const KEVector3 across = view.Cross(along.Normalize());
    if (!(std::sqrt(across.Dot(across)) > kMinimumLength)) return;  // seen edge-on: no width
    const KEVector3 w = across * (0.5f * width);
    const KEColor pColor = ColorAt(index);
    particles[index].alive = 1;
    shown |= 1u << index;
    KEParticleQuad &quad = quads[index];
    quad.corners[0] = p - w;
    quad.corners[1] = p + w;
    quad.corners[2] = q + w;
    quad.corners[3] = q - w;
    quad.colors[0] = quad.colors[1] = pColor;
    quad.colors[2] = quad.colors[3] = qColor;
}
