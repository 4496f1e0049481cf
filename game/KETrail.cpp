#include "game/KETrail.h"

#include <cmath>
#include <cstdio>

#include "engine/KEMatrix.h"
#include "engine/KEQuaternion.h"
#include "game/KEBillboard.h"
#include "game/KEBullet.h"

namespace {

const float kDropAfterLifetime = 0.25f;   // seconds a detached point outlives its lifetime
const float kMinimumLength = 1e-6f;       // shorter segments (and edge-on views) draw nothing

// Once a second of real time, per trail name. Until the engine's timer list
// exists the trail drops no points.
bool ThrottleAllows(const char *) { return false; }
void ForgetThrottle(const char *) {}

// The direction from the world origin to the point one unit behind the eye.
bool ViewVector(KEVector3 &out) {
    const float *m = BillboardView();
    if (!m) return false;
    const KEVector3 behind = KEMatrix(m).Inverse().TransformPoint(KEVector3(0.0f, 0.0f, 1.0f));
    const float length = std::sqrt(behind.Dot(behind));
    if (!(length > kMinimumLength)) return false;
    out = behind * (1.0f / length);
    return true;
}

}  // namespace

KETrail::KETrail(KEBullet *bullet, const KEVector3 &offset_, KEColor startColor_,
                 KEColor endColor_, float width_, float pointLifetime_)
    : KEEmitter(kSegments, kEmitterTrail),
      offset(offset_), startColor(startColor_), endColor(endColor_),
      pointLifetime(pointLifetime_), width(width_), attached(bullet ? 1 : 0) {
    if (bullet) shell = bullet->link;
    texture = LoadSprite("textures/trail.png");
    for (int i = 0; i < kSegments; ++i) ResetParticle(i);
}

KETrail::~KETrail() {
    char name[32];
    ThrottleName(name, sizeof name);
    ForgetThrottle(name);
}

void KETrail::ThrottleName(char *out, int size) const {
    std::snprintf(out, size, "TrailUpdate%d", id);
}

KEVector3 KETrail::TailPoint(const KEBullet &bullet) const {
    return bullet.position + KEQuaternion::Rotate(offset, bullet.orientation);
}

void KETrail::ResetParticle(int index) { particles[index].alive = 0; }

void KETrail::Update() {
    if (attached && !shell.Get()) {
        attached = 0;
        char name[32];
        ThrottleName(name, sizeof name);
        ForgetThrottle(name);
    }
    for (int i = 0; i < kSegments; ++i) ResetParticle(i);
    const double now = GameTime();
    if (attached) {
        char name[32];
        ThrottleName(name, sizeof name);
        if (ThrottleAllows(name)) {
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
    KEVector3 view;
    if (!ViewVector(view)) return;
    if (index >= static_cast<int>(points.size()) || index >= kSegments) return;
    const KEVector3 &p = points[index];
    KEVector3 q;
    KEColor qColor;
    if (index > 0) {
        q = points[index - 1];
        qColor = ColorAt(index - 1);
    } else {
        const KEBullet *bullet = attached ? shell.Get() : nullptr;
        if (!bullet) return;
        q = TailPoint(*bullet);
        qColor = startColor;
    }
    const KEVector3 along = q - p;
    const float length = std::sqrt(along.Dot(along));
    if (!(length > kMinimumLength)) return;
    const KEVector3 across = view.Cross(along * (1.0f / length));
    if (!(std::sqrt(across.Dot(across)) > kMinimumLength)) return;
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
