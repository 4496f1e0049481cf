#ifndef KE_EFFECTS_FIXTURE_H
#define KE_EFFECTS_FIXTURE_H

// Effects without a window: the engine clock at the battle's step of 0.01 s,
// a tick source the test drives, a fresh effects manager (ids from 1), a
// seeded random stream and the world camera looking straight down from
// (0, 600, 0) with -z at the top, as KECamera::Apply leaves it.

#include <cstdint>
#include <cstdlib>

#include "engine/core/KEEngine.h"
#include "engine/core/KETimer.h"
#include "engine/core/KETimerList.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/maths/KEMath.h"
#include "engine/rendering/KECamera.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEWorld.h"
#include "tests/lib/FakeTicks.h"

class EffectsFixture {
public:
    FakeTicks ticks{5000};   // milliseconds; installed while the fixture lives
    KECamera camera;

    explicit EffectsFixture(unsigned seed = 1) {
        KEEngine *engine = KEEngine::Instance();
        if (!engine->timer) engine->timer = new KETimer();
        if (!engine->timerList) engine->timerList = new KETimerList();
        engine->timer->step = 0.01;
        engine->timer->timeScale = 1.0;
        engine->timer->gameTime = 0.0;
        engine->timerList->throttles.clear();
        KEResourceManager::Instance()->Reset();
        SeedRandom(seed);
        LookDown(camera);
        KEWorld::Instance()->camera = &camera;
    }

    ~EffectsFixture() {
        Effects()->Clear();
        KEWorld::Instance()->camera = nullptr;
    }

    static KEEffectsManager *Effects() { return KEResourceManager::Instance()->effectsManager; }
    static KETimer *Timer() { return KETimer::Instance(); }

    // The modelview of gluLookAt((0, 600, 0), (0, 599, 0), (0, 0, -1)).
    static void LookDown(KECamera &view) {
        static const float m[16] = {1, 0, 0, 0,  0, 0, 1, 0,  0, -1, 0, 0,  0, 0, -600, 1};
        for (int i = 0; i < 16; ++i) view.modelview[i] = m[i];
    }
};

#endif
