#include "game/KEBarrier.h"

#include <GL/gl.h>

#include "engine/core/KEEventTimer.h"
#include "engine/core/KETimer.h"
#include "engine/rendering/KEModel.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEPhysicsWorld.h"
#include "game/KEWorld.h"

namespace {

const double kStandingLife = 4.0;  // game seconds before the fade starts
const double kFadeLength = 1.0;    // game seconds of fading

double Now() { return KETimer::Instance()->gameTime; }

}  // namespace

KEBarrier::KEBarrier(const KEVector3 &where) : expiryTime(0.0) {
    position = where;
    KEResourceManager::Instance()->modelCache->Get(
        &model, gPreferences.dataDirectory + "models/barrier", 1.0f);

    CreateModelBoxBody();
    const KEPhysicsWorld *physics = KEWorld::Instance()->physicsWorld;
    SetTransform(where, KEQuaternion());
    PhysicsBodySetMassMatrix(body, 500.0f, 500.0f, 500.0f, 500.0f);
    PhysicsBodySetMaterialGroupId(body, physics->barrierGroup);
    PhysicsBodySetAutoFreeze(body, 0);
    PhysicsWorldUnfreezeBody(physics->world, body);
    ClaimBody();
    PhysicsBodySetForceAndTorqueCallback(body, BarrierForceAndTorque);
    expiryTime = Now() + kStandingLife;
}

KEBarrier::~KEBarrier() = default;  // a fade timer still held goes with fadeTimer

void KEBarrier::Render() {
    // Its fade blends over what was drawn before it: that is drawn first, and
    // the barrier at once, in its own colour.
    KEWorld::Instance()->modelDraws.Flush();
    glColor4f(color.r, color.g, color.b, color.a);
    KEModelBatch::DrawNow(model, position, KEQuaternion());  // where it was placed, never turned
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // the frame's other models are drawn in white
}

void KEBarrier::Think() {
    if (!alive) return;  // faded: one fade timer per barrier, never a second
    if (fadeTimer) {
        // The check calls BarrierFade, the last time with the timer inactive;
        // only once it has returned is the timer freed, here and only here.
        if (!fadeTimer->Check()) fadeTimer.reset();
        return;
    }
    if (Now() > expiryTime) {
        fadeTimer.reset(new KEEventTimer());
        fadeTimer->Start(kFadeLength, 1, 1, BarrierFade, this);
    }
}

void BarrierForceAndTorque(PhysicsBodyHandle body) {
    static_cast<KEBarrier *>(KEObject::FromBody(body))->Think();
}

void BarrierFade(KEEventTimer *timer) {
    KEBarrier *barrier = static_cast<KEBarrier *>(timer->userData);
    barrier->color.a = 1.0f - float((Now() - timer->startTime) / timer->period);
    if (!timer->active) barrier->Kill();
}
