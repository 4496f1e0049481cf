#include "game/KETrail.h"

#include <cmath>

#include "engine/KEEngine.h"
#include "engine/KELog.h"
#include "engine/KEMatrix.h"
#include "engine/KEQuaternion.h"
#include "engine/KETimerList.h"
#include "game/KEBillboard.h"
#include "game/KEBullet.h"

namespace {

const float kDropAfterLifetime = 0.25f;   // seconds a detached point outlives its lifetime
const float kMinimumLength = 1e-6f;       // shorter segments (and edge-on views) draw nothing

const uint32_t kPointInterval = 1000;     // milliseconds of real time between points

// The engine's throttle of that name: true about once a second, false at the first call.
bool ThrottleAllows(const std::string &name) {
    KETimerList *timers = KEEngine::Instance()->timerList;
    return timers && timers->Throttle(kPointInterval, name, 0) == 1;
}

// Removes the throttle's entry, so an ended trail leaves nothing behind.
void ForgetThrottle(const std::string &name) {
    KETimerList *timers = KEEngine::Instance()->timerList;
    if (timers) timers->throttles.erase(name);
}

// The direction from the world origin to the point one unit behind the eye.
bool ViewVector(KEVector3 &out) {
    const float *m = BillboardView();
    if (!m) return false;
    const KEVector3 behind = KEMatrix(m).Inverse().TransformPoint(KEVector3(0.0f, 0.0f, 1.0f));
    if (!(std::sqrt(behind.Dot(behind)) > kMinimumLength)) return false;
    out = behind.Normalize();
    return true;
}

}  // namespace

KETrail::KETrail(KEBullet *bullet, const KEVector3 &offset_, KEColor startColor_,
                 KEColor endColor_, float width_, float pointLifetime_)
    : KETrail(bullet ? bullet->link : KELink<KEObject>(), offset_, startColor_, endColor_,
              width_, pointLifetime_) {}

KETrail::KETrail(const KELink<KEObject> &followed, const KEVector3 &offset_,
                 KEColor startColor_, KEColor endColor_, float width_, float pointLifetime_)
    : KEEmitter(kSegments, kEmitterTrail),
      shell(followed), offset(offset_), startColor(startColor_), endColor(endColor_),
      pointLifetime(pointLifetime_), width(width_), attached(1),
      throttleName(KEFormat("TrailUpdate%d", id)) {
    texture = LoadSprite("textures/trail.png");
    for (int i = 0; i < kSegments; ++i) ResetParticle(i);
    // A shell flies for about ten seconds: room for its points from the start,
    // so a flying trail allocates nothing.
    points.reserve(kSegments);
    pointTimes.reserve(kSegments);
}

KETrail::~KETrail() { ForgetThrottle(throttleName); }

KEVector3 KETrail::TailPoint(const KEObject &object) const {
    return object.position + KEQuaternion::Rotate(offset, object.orientation);
}

void KETrail::ResetParticle(int index) { particles[index].alive = 0; }

void KETrail::Update() {
    if (attached && !shell.Get()) {
        attached = 0;
        ForgetThrottle(throttleName);
    }
    for (int i = 0; i < kSegments; ++i) ResetParticle(i);
    const double now = GameTime();
    if (attached) {
        if (ThrottleAllows(throttleName)) {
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
    KEVector3 view;
    if (!ViewVector(view)) return;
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
    KEParticleQuad &quad = quads[index];
    quad.corners[0] = p - w;
    quad.corners[1] = p + w;
    quad.corners[2] = q + w;
    quad.corners[3] = q - w;
    quad.colors[0] = quad.colors[1] = pColor;
    quad.colors[2] = quad.colors[3] = qColor;
}
