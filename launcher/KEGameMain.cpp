/*
 * Sets up video, engine and world in that order, joins a host or opens a new battle, then loops
 * for good. Each pass runs the fixed steps that are due and draws one frame, so the number of
 * steps never changes the number of frames.
 */
#include "launcher/KEGameMain.h"

#include <SDL/SDL.h>

#include <cstring>

#include "engine/core/KEEngine.h"
#include "engine/core/KEMainLoop.h"
#include "engine/core/KETicks.h"
#include "engine/input/KEInput.h"
#include "engine/rendering/KEBlankScreen.h"
#include "game/KEGameCommandTarget.h"
#include "game/KEWorld.h"
#include "net/KENetworkManager.h"

namespace {

// One fixed step: the events, the world's input, the engine's services, the
// world update and the input snapshot, in that order.
void RunStep(KEEngine *engine, KEWorld *world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) KEQuit(0);
        engine->input->HandleEvent(&event);
    }
    world->HandleInput();
    engine->Tick();
    world->Update();
    engine->input->EndTick();
}

[[noreturn]] void RunMainLoop() {
    KEEngine *engine = KEEngine::Instance();
    KEWorld *world = KEWorld::Instance();
    KEMainLoop loop;
    for (;;) {
        // With 0 steps due the same world is drawn again; with 3, three updates come before the
        // one frame.
        const int steps = loop.BeginPass(KETicks::Seconds());
        for (int i = 0; i < steps; ++i) RunStep(engine, world);
        engine->CountFrame();
        if (engine->blankScreen->active)
            engine->blankScreen->Render();
        else
            world->Render();
    }
}

}  // namespace

// The count is tested first, so argv[1] is read only when it exists.
bool KEJoinsHost(int argc, char **argv) { return argc == 3 && std::strcmp(argv[1], "-c") == 0; }

void KEGameMain(int argc, char **argv) {
    KEInitVideo();
    KEEngine::Instance()->Init(KEGameCommandTarget::Instance(), new KENetworkManager());
    KEWorld::Instance()->Init();
    KESetVBLSync();
    // A Connect that fails only logs a line; the loop still starts.
    if (KEJoinsHost(argc, argv))
        KENetworkManager::Instance()->Connect(argv[2]);
    else
        KEWorld::Instance()->NewGame(10, 10);
    RunMainLoop();
}
