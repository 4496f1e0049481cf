#ifndef KE_TESTS_HEADLESS_BATTLE_H
#define KE_TESTS_HEADLESS_BATTLE_H

// A battle run in-process without a window: the engine's services on a fake
// millisecond clock, the game's data from the build, the random stream
// seeded, and one step = 10 ms of ticks, the clock's update and the world
// update. Shared by the battle tests and the battle benchmark.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/KEEngine.h"
#include "engine/core/KETicks.h"
#include "engine/core/KETimer.h"
#include "engine/input/KEInput.h"
#include "engine/maths/KEMath.h"
#include "engine/rendering/KECamera.h"
#include "engine/resources/KEPreferences.h"
#include "game/KEGameCommandTarget.h"
#include "game/KEPhysicsWorld.h"
#include "game/KEWorld.h"
#include "net/KENetworkManager.h"
#include "tests/lib/InputEvents.h"

namespace ketest {

class HeadlessBattle {
public:
    static uint32_t &Ticks() {
        static uint32_t ticks = 1000;
        return ticks;
    }
    static uint32_t FakeTicks() { return Ticks(); }

    // The engine on the fake clock, no battle, the clock at game time 0 with
    // steps of exactly 0.01 s, the random stream seeded.
    static void Start(unsigned seed) {
        KETicks::SetSource(FakeTicks);
        gPreferences.dataDirectory = std::string(KE_BUILD_DATA) + "/";
        gPreferences.logOutput = 0;
        KEEngine *engine = KEEngine::Instance();
        if (!engine->timer) engine->Init(KEGameCommandTarget::Instance(), new KENetworkManager());
        engine->timer->step = 0.01;
        World()->Clear();
        ClearInput();
        Settle();
        KETimer::Instance()->gameTime = 0.0;
        SeedRandom(seed);
    }

    static KEWorld *World() { return KEWorld::Instance(); }
    static KEInput &Input() { return *KEEngine::Instance()->input; }
    static double Now() { return KETimer::Instance()->gameTime; }
    static PhysicsWorldHandle Physics() { return World()->physicsWorld->world; }

    // Ticks of 10 ms until the clock's mean interval is exactly one step.
    static void Settle() {
        for (int i = 0; i < KETimer::kIntervalCount; ++i) Tick();
    }
    static void Tick() {
        Ticks() += 10;
        KETimer::Instance()->Update();
    }
    // One game step: the clock, then the world.
    static void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Tick();
            World()->Update();
        }
    }

    // No key or button held, and no event of this step.
    static void ClearInput() {
        KEInput &input = Input();
        for (int k = 0; k < KEInput::kKeyCount; ++k) input.keyDown[k] = 0;
        for (int b = 0; b < KEInput::kButtonCount; ++b) input.buttonState[b] = 0;
        input.EndTick();
    }
    // One step of world input with these keys going down in this order (held
    // this step), released in the next.
    static void PressKeys(std::initializer_list<int> keys) {
        KEInput &input = Input();
        for (int key : keys) Feed(input, {KeyDown(key)});
        World()->HandleInput();
        input.EndTick();
        for (int key : keys) Feed(input, {KeyUp(key)});
        input.EndTick();
    }
    // One step of world input with these events.
    static void StepWith(const std::vector<SDL_Event> &events) {
        Feed(Input(), events);
        World()->HandleInput();
        Input().EndTick();
    }
    // A left click pressed in one step of world input, released in the next.
    static void Click() {
        StepWith({ButtonDown(SDL_BUTTON_LEFT)});
        Feed(Input(), {ButtonUp(SDL_BUTTON_LEFT)});
        Input().EndTick();
    }

    // The view the camera's Apply would read back for its eye, computed here
    // without GL: gluLookAt straight down with -z up, the 85-degree perspective
    // (near 1, far 3000) of a width x height window.
    static void SetTopDownView(KECamera &camera, int width = 800, int height = 600) {
        const KEVector3 &e = camera.eye;
        double *m = camera.modelviewDouble;
        for (int i = 0; i < 16; ++i) m[i] = 0.0;
        // side (1, 0, 0), up (0, 0, -1), back (0, 1, 0)
        m[0] = 1.0; m[9] = -1.0; m[6] = 1.0; m[15] = 1.0;
        m[12] = -e.x; m[13] = e.z; m[14] = -e.y;
        double *p = camera.projectionDouble;
        for (int i = 0; i < 16; ++i) p[i] = 0.0;
        const double f = 1.0 / std::tan(85.0 * M_PI / 360.0), n = 1.0, far = 3000.0;
        p[0] = f / (double(width) / height); p[5] = f;
        p[10] = (far + n) / (n - far); p[11] = -1.0; p[14] = 2.0 * far * n / (n - far);
        for (int i = 0; i < 16; ++i) {
            camera.modelview[i] = float(m[i]);
            camera.projection[i] = float(p[i]);
        }
        camera.viewport[0] = camera.viewport[1] = 0;
        camera.viewport[2] = width;
        camera.viewport[3] = height;
    }
};

}  // namespace ketest

#endif
