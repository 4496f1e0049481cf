/*
 * Starts the game and drives it until quit. KEGameMain sets up video, engine and world in turn,
 * opens a battle or joins a host, then enters a loop that never returns. Each pass runs the due
 * fixed steps, counts the frame and draws once, the blank screen taking the world's place while
 * active. The services that Tick and RunStep use are null until Init has made them.
 */
#include "engine/KEEngine.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/KEBlankScreen.h"
#include "engine/KEConsole.h"
#include "engine/KEErrorReporter.h"
#include "engine/KEFrameCounter.h"
#include "engine/KEInput.h"
#include "engine/KEMainLoop.h"
#include "engine/KEMath.h"
#include "engine/KETicks.h"
#include "engine/KETimer.h"
#include "engine/KETimerList.h"
#include "game/KEWorld.h"
#include "net/KENetworkManager.h"

KEEngine::KEEngine()
    : polygonMode(0), paused(0), framesLastSecond(0), timer(nullptr), console(nullptr),
      errorReporter(nullptr), blankScreen(nullptr), input(nullptr), timerList(nullptr),
      networkManager(nullptr) {}

// Built on the first call and never deleted, so the pointer stays valid even while exit runs
// static destructors.
KEEngine *KEEngine::Instance() {
    static KEEngine *engine = new KEEngine();
    return engine;
}

void KEEngine::Init() {
    SeedRandom(unsigned(time(nullptr)));
    paused = 0;
    polygonMode = GL_FILL;
    timer = new KETimer();
    console = new KEConsole();
    errorReporter = new KEErrorReporter();
    blankScreen = new KEBlankScreen();
    input = new KEInput();
    timerList = new KETimerList();
    networkManager = new KENetworkManager();
}

void KEEngine::Tick() {
    timer->Update();
    errorReporter->Report();
    timerList->Update();
    networkManager->Update();
}

void KEEngine::CountFrame() {
    static KEFrameCounter counter;
    const int frames = counter.Count(KETicks::Seconds());
    // A negative result leaves the previous figure in place.
    if (frames >= 0) framesLastSecond = frames;
}

namespace {

// Sanitized builds look for leaks before SDL_Quit rather than at exit: SDL_Quit
// unloads the GL driver, whose own allocations would then show as leaks of no
// known library. What the game still holds is reachable and no leak.
void CheckForLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace

void KEQuit(int status) {
    // Null before Init has made it, so quitting that early skips the disconnect. An active
    // connection is closed before SDL shuts down.
    const KENetworkManager *network = KEEngine::Instance()->networkManager;
    if (network && network->active) KEEngine::Instance()->networkManager->Disconnect();
    CheckForLeaks();
    SDL_Quit();
    std::exit(status);
}

namespace {

// One fixed step: the events, the world's input, the engine's services, the
// world update and the input snapshot, in that order.
void RunStep(KEEngine *engine, KEWorld *world) {
    SDL_Event event;
    // Drains the whole queue, so the world's input runs after all waiting events are recorded. A
    // quit event ends the process here, in the middle of the step.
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
        // With 3 steps due, the world updates three times but is drawn once; with 0, it is drawn
        // again without an update.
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

// argc counts the program name, so "-c" and a host make 3. Any other argument list, such as "-c"
// alone, starts a local battle.
bool KEJoinsHost(int argc, char **argv) { return argc == 3 && std::strcmp(argv[1], "-c") == 0; }

void KEGameMain(int argc, char **argv) {
    KEInitVideo();
    KEEngine::Instance()->Init();
    KEWorld::Instance()->Init();
    KESetVBLSync();
    if (KEJoinsHost(argc, argv))
        KENetworkManager::Instance()->Connect(argv[2]);
    else
        KEWorld::Instance()->NewGame(10, 10);
    RunMainLoop();
}
